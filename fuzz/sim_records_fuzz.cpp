// sim-report's reading of a study file: the input as JSON lines, read and checked as sim-report
// does (names the simulator knows, numbers in range), merged, summed and printed as the table.
#include <sstream>

#include "FuzzKit.h"
#include "SimResults.h"
#include "game/sandbox/AutopilotStrategies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    std::istringstream in{std::string(fuzzkit::Text(data, size))};
    std::vector<sim::Record> records;
    std::vector<std::string> refused;
    int bad = 0;
    sim::ReadCheckedRecords(in, records, bad, refused,
                            [](const std::string& name) { return MatchSandbox::StrategyByName(name).has_value(); });
    const sim::Summary summary = sim::Summarize(records);
    (void)sim::SummaryTable(summary);
    return 0;
}
