// snooze-tool check-data [config-dir]: the balance files as the game reads them.
#include <iostream>
#include <memory>

#include "ToolCommand.h"
#include "engine/platform/DataFolders.h"
#include "game/config/DataCheck.h"

namespace {

// The parser fills the folder string after this function has returned, so the string lives in a
// shared_ptr that the returned closure also holds. An omitted config-dir leaves it empty, which
// selects the shipped Config folder when the command runs.
tool::Run SetUpCheckData(CLI::App& cmd) {
    auto folder = std::make_shared<std::string>();
    cmd.add_option("config-dir", *folder, "the folder of the balance files (default: the shipped Config folder)");
    return [folder] {
        const std::filesystem::path dir =
            folder->empty() ? eng::DataFolders::Shipped() / "Config" : std::filesystem::path(*folder);
        return config_check::CheckData(dir, std::cout);
    };
}

// Passes just the address of SetUpCheckData; the option is added once that function is called with
// a CLI::App.
tool::ToolCommand reg{"check-data",
                      "reads the six balance files with the game's parser: rows per table, then every bad line",
                      &SetUpCheckData};

}  // namespace
