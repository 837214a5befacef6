// snooze-tool profile <file>: a profile file as the game reads it, written back as the game writes it.
#include <iostream>
#include <memory>

#include "ToolCommand.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileJson.h"

namespace {

// Parses the file's text into profile data and serialises that again, so stdout shows what
// survives both steps. A failure in reading or parsing goes to stderr and returns 1 with nothing
// on stdout.
int RunProfile(const std::string& file) {
    std::string why;
    auto text = profile_file::ReadWholeFile(file, &why);
    if (!text) {
        std::cerr << "profile: cannot read " << file << ": " << why << '\n';
        return 1;
    }
    auto read = profile_json::Read(*text);
    // Only an Ok result gets past here, since the write below dereferences read.data.
    if (read.status != profile_json::ReadResult::Status::Ok) {
        std::cerr << "profile: the game would not use " << file << ": " << read.error << '\n';
        return 1;
    }
    std::cout << profile_json::Write(*read.data) << '\n';
    return 0;
}

tool::Run SetUpProfile(CLI::App& cmd) {
    // The option keeps a reference to this string and fills it during parsing, after this function
    // has returned; the closure's shared copy keeps it alive.
    auto file = std::make_shared<std::string>();
    cmd.add_option("file", *file, "the profile file to read")->required();
    return [file] { return RunProfile(*file); };
}

tool::ToolCommand reg{"profile", "reads a profile file with the game's reader and prints it as the game saves it",
                      &SetUpProfile};

}  // namespace
