// snooze-numbergen: writes the number textures (Texture2DS/<amount>.svg) for
// every bed and generator production amount in the main balance table.
//   snooze-numbergen <AllData.csv> <output folder>
// A missing table is not an error: the tool warns and writes nothing.
#include "NumberGen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snooze-numbergen <AllData.csv> <output folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path csv = argv[1];
    const fs::path dir = argv[2];
    std::ifstream in(csv, std::ios::binary);
    if (!in) {
        std::printf("snooze-numbergen: warning: %s not found, no number textures written\n", csv.string().c_str());
        return 0;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const numbergen::Amounts amounts = numbergen::readAmounts(text.str());
    if (amounts.stoppedAtLine)
        std::printf("snooze-numbergen: warning: %s line %d is malformed; the rows after it are ignored\n",
                    csv.string().c_str(), amounts.stoppedAtLine);

    std::error_code ec;
    fs::create_directories(dir, ec);
    // Drop textures of amounts the table no longer has.
    static const std::regex numberFile(R"(-?[0-9]+\.svg)");
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), numberFile)) {
            const std::string stem = entry.path().stem().string();
            auto v = numbergen::parseInt(stem);
            if (!v || !amounts.values.count(*v)) fs::remove(entry.path(), ec);
        }
    int failures = 0;
    for (int32_t v : amounts.values) {
        const fs::path out = dir / (std::to_string(v) + ".svg");
        std::ofstream f(out, std::ios::binary);
        f << numbergen::numberSvg(v);
        if (!f) {
            std::fprintf(stderr, "snooze-numbergen: cannot write %s\n", out.string().c_str());
            ++failures;
        }
    }
    std::printf("snooze-numbergen: %zu number textures from %d bed and %d generator rows\n", amounts.values.size(),
                amounts.chairRows, amounts.cassetteRows);
    return failures ? 1 : 0;
}
