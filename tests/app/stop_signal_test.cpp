// A headless run answers SIGTERM and SIGINT at the next frame: the game stops, saves as on a
// normal end, and exits 128 + the signal. (SDL took the signals for a quit event no headless
// loop ever read, so a stuck run could not be stopped but by SIGKILL.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(StopSignal, AHeadlessRunStopsAtTheNextFrameAndSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path data = fs::temp_directory_path() / ("snooze-stop-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::execl(SNOOZE_GAME_PATH, SNOOZE_GAME_PATH, "--headless", "--demo", "--seconds", "3000",
                    static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(out[1]);
        // Its first event line: the frames are running.
        FILE* lines = ::fdopen(out[0], "r");
        char line[512];
        ASSERT_NE(std::fgets(line, sizeof line, lines), nullptr);
        ::kill(child, sig);
        while (std::fgets(line, sizeof line, lines)) {
        }
        std::fclose(lines);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        EXPECT_TRUE(fs::exists(data / "snooze-siege" / "MyData" / "UserData.json")) << "saved on the way out";
        fs::remove_all(data);
    }
}

}  // namespace
