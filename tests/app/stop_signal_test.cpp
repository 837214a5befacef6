// A headless run answers SIGTERM and SIGINT at the next frame: the game stops, saves as on a
// normal end, and exits 128 + the signal. (SDL took the signals for a quit event no headless
// loop ever read, so a stuck run could not be stopped but by SIGKILL.) The tools that play a
// match do the same, and never print a record of a match cut short.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Stopped {
    int status = 0;
    std::string after;  // what it printed once the signal was sent
};

// Starts `argv` with its profile under `data`, waits for its first line of output (the frames
// are running), sends `sig` and reads it to the end.
Stopped RunAndStop(const std::vector<const char*>& argv, const fs::path& data, int sig) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::vector<char*> args;
        for (const char* a : argv) args.push_back(const_cast<char*>(a));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        _exit(127);
    }
    ::close(out[1]);
    Stopped s;
    FILE* lines = ::fdopen(out[0], "r");
    char line[512];
    EXPECT_NE(std::fgets(line, sizeof line, lines), nullptr);
    ::kill(child, sig);
    while (std::fgets(line, sizeof line, lines)) s.after += line;
    std::fclose(lines);
    EXPECT_EQ(::waitpid(child, &s.status, 0), child);
    return s;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path data = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
}

TEST(StopSignal, AHeadlessRunStopsAtTheNextFrameAndSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path data = FreshFolder("snooze-stop");
        const Stopped s = RunAndStop({SNOOZE_GAME_PATH, "--headless", "--demo", "--seconds", "3000"}, data, sig);
        ASSERT_TRUE(WIFEXITED(s.status)) << "killed by signal " << WTERMSIG(s.status);
        EXPECT_EQ(WEXITSTATUS(s.status), 128 + sig);
        EXPECT_TRUE(fs::exists(data / "snooze-siege" / "MyData" / "UserData.json")) << "saved on the way out";
        fs::remove_all(data);
    }
}

TEST(StopSignal, TheToolsThatPlayAMatchStopAndSaySo) {
    const std::vector<std::vector<const char*>> runs = {
        {SNOOZE_TOOL_PATH, "sandbox", "--headless", "--seconds", "3000"},
        {SNOOZE_TOOL_PATH, "sim-match", "--events", "--max-seconds", "3000"},
    };
    for (const auto& argv : runs)
        for (int sig : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(argv[1]) + " " + strsignal(sig));
            const fs::path data = FreshFolder("snooze-stop-tool");
            const Stopped s = RunAndStop(argv, data, sig);
            ASSERT_TRUE(WIFEXITED(s.status)) << "killed by signal " << WTERMSIG(s.status);
            EXPECT_EQ(WEXITSTATUS(s.status), 128 + sig) << s.after;
            EXPECT_NE(s.after.find("stopped by signal"), std::string::npos) << s.after;
            EXPECT_EQ(s.after.find("\"seed\""), std::string::npos) << "no record of a match cut short";
            fs::remove_all(data);
        }
}

}  // namespace
