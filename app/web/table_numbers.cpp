// snooze-table-numbers FILE...: every field of the given CSV tables as the game reads numbers
// from it, one line per field: "<file>:<line>:<field> int=<n|-> decimal=<hex float|->".
// Built for the desktop and for the browser (run on Node): the browser tests compare the two,
// so both builds must read every table number alike.
#include <cstdio>
#include <optional>
#include <string>

#include "engine/platform/WholeFile.h"
#include "game/config/CsvTables.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: snooze-table-numbers FILE...\n");
        return 2;
    }
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        const std::optional<std::string> text = eng::ReadWholeFile(argv[a]);
        if (!text) {
            std::fprintf(stderr, "snooze-table-numbers: cannot read %s\n", argv[a]);
            status = 1;
            continue;
        }
        const std::string& all = *text;
        const auto lines = csv::SplitLines(all);
        for (size_t l = 0; l < lines.size(); ++l) {
            const auto fields = csv::SplitFields(lines[l]);
            for (size_t f = 0; f < fields.size(); ++f) {
                const auto whole = csv::ParseInt(fields[f]);
                const auto decimal = csv::ParseDecimal(fields[f]);
                std::printf("%s:%zu:%zu int=", argv[a], l + 1, f + 1);
                if (whole) std::printf("%d", *whole);
                else std::printf("-");
                if (decimal) std::printf(" decimal=%a\n", static_cast<double>(*decimal));
                else std::printf(" decimal=-\n");
            }
        }
    }
    return status;
}
