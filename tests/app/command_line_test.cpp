// The command lines of snooze-siege and every snooze-tool command, typed as a user types them:
// help and version, bad values and unknown options refused with exit 2 and a message naming them.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kit/ToolRun.h"

namespace {

using testkit::RunGame;
using testkit::RunTool;
using testkit::ToolRun;

// One row of a table: the arguments, the expected exit status, and text looked for anywhere in the
// output, so a fragment of a message is enough.
struct Case {
    const char* args;
    int status;
    const char* says;  // a piece of what it prints
};

// Taking the runner as a function pointer lets one loop serve both the game and the tool. The
// dummy drivers let SDL start without a display or sound device. The checks are EXPECT, so a
// failing row prints its arguments and output and the rows after it still run.
void ExpectAll(ToolRun (*run)(const std::string&, const std::string&), const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const ToolRun r = run(c.args, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

// The bad values cover separate refusals: 'x' is no number, -3 is one but lies below the range,
// and nan has its own row because C number parsing accepts it and ordering comparisons with it are
// false, so a test for too low or too high would not catch it. A lone --seconds lacks its value.
TEST(GameCommandLine, HelpVersionAndBadArguments) {
    ExpectAll(RunGame, {
                           {"--help", 0, "--seconds FLOAT:0..86400"},
                           {"-h", 0, "--screenshot"},
                           {"--version", 0, "snooze-siege 0.1"},
                           {"--seconds x", 2, "snooze-siege: --seconds: 'x' is not a number"},
                           {"--seconds -3", 2, "--seconds: -3 is out of range (0..86400)"},
                           {"--seconds nan", 2, "'nan' is not a number"},
                           {"--seconds", 2, "--seconds"},
                           {"--bogus", 2, "--bogus"},
                           {"extra", 2, "extra"},
                       });
}

// The process id in the folder name keeps test processes that run side by side apart.
TEST(GameCommandLine, HeadlessRunStopsAtTheGivenGameTime) {
    // The profile and the log go to a folder of the test's own.
    const auto home = std::filesystem::temp_directory_path() / fmt::format("snooze-cli-home-{}", ::getpid());
    std::filesystem::create_directories(home);
    const ToolRun r = RunGame("--headless --seconds 0.5",
                              fmt::format("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='{}' "
                                          "SNOOZE_ASSETS_DIR='{}'",
                                          home.string(), SNOOZE_TEST_ASSETS));
    // These stay EXPECT rather than ASSERT: an ASSERT would return on failure and skip the removal
    // of the folder below.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("headless run ended after 0.5"), std::string::npos) << r.out;
    std::filesystem::remove_all(home);
}

TEST(ToolCommandLine, EveryCommandExplainsItself) {
    const ToolRun list = RunTool("help");
    // Ends the test on failure, since the loop below searches this output for each command.
    ASSERT_EQ(list.status, 0) << list.out;
    for (const char* command :
         {"check-data", "check-map", "contact-sheet", "demo", "map-shot", "path", "preview", "profile", "sandbox"}) {
        // The two spaces before and the one after ask for the name as an entry of the list; "path"
        // inside a longer word does not count.
        EXPECT_NE(list.out.find(fmt::format("  {} ", command)), std::string::npos) << command << "\n" << list.out;
        for (const char* ask : {"--help", "-h"}) {
            const ToolRun r = RunTool(fmt::format("{} {}", command, ask));
            EXPECT_EQ(r.status, 0) << command << ask << "\n" << r.out;
            // The command's name in the usage line shows that its own help came up and not the
            // general one.
            EXPECT_NE(r.out.find(fmt::format("Usage: snooze-tool {}", command)), std::string::npos) << r.out;
        }
    }
    const ToolRun sandbox = RunTool("help sandbox");
    EXPECT_EQ(sandbox.status, 0);
    EXPECT_NE(sandbox.out.find("--autopilot"), std::string::npos) << sandbox.out;
}

// Only the first row expects success. The two oversized --frames values differ: 2147483647 still
// fits a 32-bit int, so the range message is expected, while 99999999999999999999 exceeds even 64
// bits and its row asks just for the option's name. For --screenshot-at, `1` alone is one value
// short, while `soon a.png` has both but the first is no number. The rows that say "is required"
// leave out a positional argument.
TEST(ToolCommandLine, BadArgumentsAreNamedAndExitWithTwo) {
    ExpectAll(RunTool,
              {
                  {"--version", 0, "snooze-tool 0.1"},
                  {"", 2, "a command is needed"},
                  {"bogus", 2, "unknown command 'bogus'"},
                  {"help bogus", 2, "unknown command 'bogus'"},
                  {"sandbox --bogus", 2, "snooze-tool sandbox: The following argument was not expected: --bogus"},
                  {"sandbox --seconds x", 2, "--seconds: 'x' is not a number"},
                  {"sandbox --seconds -3", 2, "--seconds: -3 is out of range"},
                  {"sandbox --screenshot-at 1", 2, "--screenshot-at"},
                  {"sandbox --screenshot-at soon a.png", 2, "--screenshot-at: 'soon' is not a number"},
                  {"demo --frames 2147483647", 2, "--frames: 2147483647 is out of range (1..1000000)"},
                  {"demo --frames 99999999999999999999", 2, "--frames"},
                  {"demo --frames 0", 2, "--frames: 0 is out of range"},
                  {"preview P out.png --frames 2147483647", 2, "--frames"},
                  {"preview P out.png --tap 10", 2, "--tap"},
                  {"preview P out.png --tap inf 10", 2, "--tap: 'inf' is not a number"},
                  {"preview P out.png --drag 1 2 3", 2, "--drag"},
                  {"preview P out.png --ortho 0", 2, "--ortho: 0 is out of range"},
                  {"preview P", 2, "out is required"},
                  {"contact-sheet Img out.png --cols 0", 2, "--cols: 0 is out of range"},
                  {"contact-sheet Img out.png --cell 100000", 2, "--cell: 100000 is out of range"},
                  {"contact-sheet Img out.png --per-page -1", 2, "--per-page"},
                  {"contact-sheet Img out.png --page x", 2, "--page: 'x' is not a whole number"},
                  {"map-shot Planetxt out.png --ppu 200", 2, "--ppu: 200 is out of range (4..128)"},
                  {"check-map", 2, "map is required"},
                  {"check-map Planetxt --hard", 2, "--hard"},
                  {"check-data a b", 2, "not expected: b"},
                  {"profile", 2, "file is required"},
              });
}

}  // namespace
