// The balance-table reader: every one of the six files' parsers on the same text. A crash, a
// sanitizer report or a hang is a finding; rows the parser returns must be usable.
#include "FuzzKit.h"
#include "game/config/CsvTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const std::string_view text = fuzzkit::Text(data, size);
    const auto all = csv::ParseAllData(text);
    (void)csv::ParseDayData(text);
    (void)csv::ParseSpecialData(text);
    (void)csv::ParseOtherBuildData(text);
    (void)csv::ParseWarData(text);
    (void)csv::ParseRoleSkinData(text);
    for (std::string_view line : csv::SplitLines(text))
        for (std::string_view field : csv::SplitFields(line)) {
            (void)csv::ParseInt(field);
            (void)csv::ParseDecimal(field);
            (void)csv::IsSafeAssetName(field);
        }
    return 0;
}
