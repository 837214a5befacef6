// snooze-tool check-data [config-dir]: the balance files as the game reads them.
#include <iostream>

#include "ToolCommand.h"
#include "engine/platform/DataFolders.h"
#include "game/config/DataCheck.h"

namespace {

int RunCheckData(const tool::Args& args) {
    if (args.size() > 1) {
        std::cerr << "usage: snooze-tool check-data [config-dir]\n";
        return 2;
    }
    // A folder given as an argument is used exactly as written; "Config" is appended only to the
    // shipped data folder, the default.
    std::filesystem::path folder = args.empty() ? eng::DataFolders::Shipped() / "Config" : std::filesystem::path(args[0]);
    return config_check::CheckData(folder, std::cout);
}

// Constructing this object enters the command in the table before main looks it up.
tool::ToolCommand reg{"check-data", "[config-dir]",
                      "reads the six balance files with the game's parser: rows per table, then every bad line",
                      &RunCheckData};

}  // namespace
