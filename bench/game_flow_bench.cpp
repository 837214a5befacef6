// The whole game's speed figures, with the shipped assets:
//   StartToLoadingScreen   the game's process from its start through the loading screen's first
//                          frame to its exit (snooze-siege --headless for one frame): wall ms, a
//                          bound on start -> first frame (target 300 ms)
//   StartingTickToMatch    matchmaking's starting tick to the end of the match's first frame: the
//                          frame the tick opens the match in (rivals, player, round clock) and the
//                          next one (their first steps, drawn off-screen): wall ms (target 200 ms)
//   DemoPeakMemory         peak resident memory of a whole demo run, loading -> menu ->
//                          matchmaking -> match -> game over -> menu (target 120 MB)
//   ScreenChangeFrames     the same demo run with its frame-time log (drawn off-screen in
//                          software): the longest frame after the first (target 100 ms), the
//                          longest of the frames that open a screen, and the match's frames
//                          once it has started (the build sheet and tips over it included):
//                          median, p99 and longest (target 33 ms)
//   SandboxMatchSpeed      snooze-tool sandbox --headless, a normal match (five rivals) on the
//                          building autopilot for 120 s of clock, seeded: times real time
//                          (target 300x), the process's whole run
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMain.h"
#include "game/config/ConfigTools.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/ui/match/GamePanel.h"
#include "game/ui/menu/LoadMainPanel.h"
#include "game/ui/menu/MatePanel.h"
#include "game/world/DataCenter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using benchrun::Clock;
using benchrun::kDt;

fs::path OwnDataFolder() {
    const fs::path p = fs::temp_directory_path() / ("snooze-bench-flow-" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
}

// Runs `program` with `args`; its data in a folder of the benchmark's own. Returns the exit status
// and, in `peakKb`, the child's peak resident memory.
int Run(const std::string& program, const std::vector<std::string>& args, long& peakKb) {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "XDG_DATA_HOME=" + OwnDataFolder().string(),
                                    std::string("SNOOZE_ASSETS_DIR=") + SNOOZE_BENCH_ASSETS};
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string game = program;
    argv.push_back(game.data());
    std::vector<std::string> own = args;
    for (auto& a : own) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return -1;
    peakKb = use.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunGame(const std::vector<std::string>& args, long& peakKb) { return Run(SNOOZE_BENCH_GAME, args, peakKb); }

void StartToLoadingScreen(benchmark::State& state) {
    std::vector<double> ms;
    long peak = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int status = RunGame({"--headless", "--seconds", "0.016"}, peak);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (status != 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(StartToLoadingScreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void StartingTickToMatch(benchmark::State& state) {
    benchrun::FreshRun();
    eng::DataFolders::SetPersistent(OwnDataFolder());
    TimeManager::Ins().UseGameClock();
    eng::Scene scene;
    // what is measured is a frame's whole work, drawing included, so every frame is drawn
    eng::InstallRenderer(scene, eng::RenderDevice::CreateOffscreen())->skipUnchangedFrames = false;
    eng::InstallUi(scene);
    if (!eng::Instantiate(GameMain::kMainScene)) {
        state.SkipWithError("no main scene");
        return;
    }
    // The panels of an earlier run in this process (a repetition) went with its scene: the
    // panel manager starts again on this scene's canvas, as a new start of the game does.
    UiManager::Ins().ResetForTests();
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (!ConfigTools::Ins().isReady && Clock::now() < until) scene.Step(kDt);
    UiManager& ui = UiManager::Ins();
    // As the loading screen leaves them: the match's panels made and hidden, the main menu's choice.
    LoadMainPanel::PrepareMatchPanels();
    DataCenter::Ins().SelectRoleIndex = 1;
    std::vector<double> ms;
    for (auto _ : state) {
        eng::Random::Seed(benchrun::kMatchSeed);  // every search draws the same rivals
        DataCenter::Ins().SelectPattern = "Planetxt";
        ui.OpenUI(PanelName::MatePanel);
        auto* mate = dynamic_cast<MatePanel*>(ui.uidic[PanelName::MatePanel].get());
        if (!mate) {
            state.SkipWithError("no matchmaking screen");
            return;
        }
        mate->OnReady();
        // Six ticks of matchmaking, a second of game time each; a search that stops ticking
        // ends the run instead of holding it.
        for (int i = 0; i < 8 * 60 && mate->Timer() < 6; ++i) scene.Step(kDt);
        if (mate->Timer() < 6) {
            state.SkipWithError("matchmaking stopped ticking");
            return;
        }
        auto* panel = dynamic_cast<GamePanel*>(ui.LoadUiBase(PanelName::GamePanel));
        // Frame by frame until the one whose tick opens the match; then the match's first frame.
        Clock::time_point t0;
        for (int i = 0; i < 120 && !(panel && panel->IsStart()); ++i) {
            t0 = Clock::now();
            scene.Step(kDt);
        }
        if (!panel || !panel->IsStart()) {
            state.SkipWithError("the match did not start");
            return;
        }
        scene.Step(kDt);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
        state.PauseTiming();
        panel->OnStopButton();  // back to the menu, for the next search
        for (int i = 0; i < 5; ++i) scene.Step(kDt);
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    TimeManager::Ins().ResetForTests();
}
BENCHMARK(StartingTickToMatch)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void DemoPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        long peakKb = 0;
        if (RunGame({"--headless", "--demo"}, peakKb) != 0) {
            state.SkipWithError("the demo did not get back to the menu");
            return;
        }
        state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    }
}
BENCHMARK(DemoPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

struct LoggedFrame {
    double workMs;
    std::string screen;
};

// The frames of a --frame-log file ("<game t> <frame ms> <work ms> <screen>").
std::vector<LoggedFrame> ReadFrameLog(const fs::path& file) {
    std::vector<LoggedFrame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        double t = 0, frameMs = 0;
        LoggedFrame f;
        if (fields >> t >> frameMs >> f.workMs >> f.screen) frames.push_back(f);
    }
    return frames;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void ScreenChangeFrames(benchmark::State& state) {
    const fs::path log = OwnDataFolder() / "frames.txt";
    for (auto _ : state) {
        long peak = 0;
        if (RunGame({"--headless", "--demo", "--frame-log", log.string()}, peak) != 0) {
            state.SkipWithError("the demo did not get back to the menu");
            return;
        }
    }
    const std::vector<LoggedFrame> frames = ReadFrameLog(log);
    if (frames.size() < 2) {
        state.SkipWithError("no frame log");
        return;
    }
    double longest = 0, entering = 0;
    std::vector<double> match;
    bool inMatch = false;
    for (size_t i = 1; i < frames.size(); ++i) {  // the first frame loads the loading screen
        const LoggedFrame& f = frames[i];
        longest = std::max(longest, f.workMs);
        // A screen opens in the frame that names it first, and shows in the one after.
        const bool opens = f.screen != frames[i - 1].screen || (i >= 2 && frames[i - 1].screen != frames[i - 2].screen);
        if (opens) entering = std::max(entering, f.workMs);
        // The build sheet and the tips are drawn over the match, which goes on under them.
        const bool overMatch = f.screen == "GamePanel" || f.screen == "ClickTipsPanel" || f.screen == "TryTipsPanel";
        if (opens && f.screen == "GamePanel") inMatch = true;
        else if (!overMatch) inMatch = false;
        else if (inMatch && !opens) match.push_back(f.workMs);
    }
    state.counters["longest_ms"] = longest;
    state.counters["entering_max_ms"] = entering;
    state.counters["match_median_ms"] = Quantile(match, 0.5);
    state.counters["match_p99_ms"] = Quantile(match, 0.99);
    state.counters["match_max_ms"] = match.empty() ? 0 : *std::max_element(match.begin(), match.end());
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(ScreenChangeFrames)->Iterations(1)->Unit(benchmark::kSecond);

void SandboxMatchSpeed(benchmark::State& state) {
    constexpr double kClockSeconds = 120;
    std::vector<double> times;
    for (auto _ : state) {
        long peak = 0;
        const auto t0 = Clock::now();
        const int status = Run(SNOOZE_BENCH_TOOL,
                               {"sandbox", "--headless", "--autopilot", "builder", "--seconds",
                                std::to_string(kClockSeconds), "--seed", std::to_string(benchrun::kMatchSeed)},
                               peak);
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        if (status != 0) {
            state.SkipWithError("the sandbox did not play its match");
            return;
        }
        times.push_back(kClockSeconds / took);
        state.SetIterationTime(took);
    }
    state.counters["x_real_time"] = Quantile(times, 0.5);
    state.counters["slowest_x_real_time"] = *std::min_element(times.begin(), times.end());
}
BENCHMARK(SandboxMatchSpeed)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
