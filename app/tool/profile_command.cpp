// snooze-tool profile <file>: a profile file as the game reads it, written back as the game writes it.
#include <iostream>

#include "ToolCommand.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileJson.h"

namespace {

int RunProfile(const tool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: snooze-tool profile <file>\n";
        return 2;
    }
    auto text = profile_file::ReadWholeFile(args[0]);
    if (!text) {
        std::cerr << "profile: cannot read " << args[0] << '\n';
        return 1;
    }
    auto read = profile_json::Read(*text);
    if (read.status != profile_json::ReadResult::Status::Ok) {
        std::cerr << "profile: the game would not use " << args[0] << ": " << read.error << '\n';
        return 1;
    }
    std::cout << profile_json::Write(*read.data) << '\n';
    return 0;
}

tool::ToolCommand reg{"profile", "<file>", "reads a profile file with the game's reader and prints it as the game saves it",
                      &RunProfile};

}  // namespace
