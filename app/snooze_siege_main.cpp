// snooze-siege: the game. Opens a window when there is a display, else plays the headless demo.
//   snooze-siege [--headless] [--seconds N] [--screenshot out.png] [--script FILE]
//                [--demo [--endless] [--strategy NAME]] [--screenshot-at T FILE ...]
// Every panel the game opens prints "<t> screen <PanelName>" and every event of a match prints
// the sandbox's event lines ("<t> wave 1 3", "<t> gameover lost", ...), t in seconds of game
// time since the start. --script plays an input script (engine/input/README.md, plus the
// sandbox's "tap-world" lines) from the first frame. --demo plays through by itself as a player
// would, by taps on the screen: the loading screen, the daily reward, the main menu's start
// (with --endless after choosing endless mode), matchmaking's ready, the match on the autopilot
// (the strategy NAME), the plain reward; it ends once the main menu is back (status 1 when it
// is not back within --seconds). --frame-log FILE writes every frame's wall time with the screen
// shown (the longest frames at screen changes). --window WxH opens a window of that size (a big one
// shows the pictures at more than one pixel each). `snooze-siege --help` explains every option.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/PictureRasters.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMain.h"
#include "game/GameModules.h"
#include "game/config/DataCheck.h"
#include "game/core/TimeManager.h"
#include "game/core/UiManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchReporter.h"
#include "game/sandbox/MenuPilot.h"
#include "game/sandbox/WorldTaps.h"

namespace {

constexpr double kMaxRunSeconds = 24 * 60 * 60;
constexpr double kHeadlessSeconds = 5;     // a headless run without the demo
constexpr double kDemoSeconds = 30 * 60;   // the demo's bound when none is given
constexpr double kAfterDemoSeconds = 0.5;  // the main menu stays this long before the end

struct RunOptions {
    eng::AppConfig config;
    std::string screenshot;  // saved from the last frame before exit
    std::string scriptFile;
    bool demo = false;
    bool endless = false;
    std::string strategy = "builder";
    std::vector<std::pair<double, std::string>> shots;  // game time, PNG file
    std::string frameLog;                               // one line per frame: its times and screen
    bool drawEveryFrame = false;                        // also the frames that look like the last
    std::string windowSize;                             // "WIDTHxHEIGHT", or empty for the default
    bool stretchedPictures = false;                     // no rasters at the size pictures are shown
};

// "1440x2560" as a window size; nothing for anything else.
std::optional<std::pair<int, int>> WindowSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return std::nullopt;
    if (w < 100 || h < 100 || w > 8192 || h > 8192) return std::nullopt;
    return std::pair{w, h};
}

// The frame-time log (--frame-log): one line a frame, "<game t> <frame ms> <work ms> <screen>":
// the wall time since the frame before began (what a player sees), the part of it the frame
// worked (the rest waited for its turn), and the latest screen opened.
class FrameLog {
public:
    bool Open(const std::string& file) {
        out_.open(file);
        if (out_) out_ << "# game_t frame_ms work_ms screen\n";
        return static_cast<bool>(out_);
    }
    void Screen(PanelName name) { screen_ = std::string(PanelNameText(name)); }
    /// At the end: the pictures from SVG drawn on the screen and how many were shown stretched
    /// (more than 1.1 output pixels a texel) from their loaded texels, and from what was drawn
    /// once their rasters were in; those still stretched are named. Also printed.
    void Pictures() {
        if (!out_) return;
        const auto drawn = eng::PictureRasters::Get().DrawnPictures();
        int larger = 0, stretched = 0;
        std::string names;
        for (const auto& d : drawn) {
            larger += d.maxUnrasterised > 1.1f ? 1 : 0;
            if (d.maxSettled <= 1.1f) continue;
            ++stretched;
            names += fmt::format(" {} ({:.2f}x)", d.name.empty() ? "?" : d.name, d.maxSettled);
        }
        const std::string line = fmt::format(
            "pictures: {} from SVG drawn, {} larger than 1.1x their loaded texels, {} stretched "
            "over 1.1x once their rasters were in{}",
            drawn.size(), larger, stretched, names);
        out_ << "# " << line << "\n";
        std::printf("snooze-siege: %s\n", line.c_str());
    }
    void Frame(double t, double workSeconds) {
        if (!out_) return;
        const auto now = std::chrono::steady_clock::now();
        const double frameMs = started_ ? std::chrono::duration<double, std::milli>(now - last_).count() : 0;
        started_ = true;
        last_ = now;
        out_ << fmt::format("{:.3f} {:.2f} {:.2f} {}\n", t, frameMs, workSeconds * 1000, screen_);
    }

private:
    std::ofstream out_;
    std::string screen_ = "-";
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    return (x && *x) || (w && *w);
}

void Say(double t, const std::string& line) {
    std::printf("%.2f %s\n", t, line.c_str());
    std::fflush(stdout);
}

// The input script with its world taps taken out; nullopt (and a line) when unreadable.
std::optional<eng::InputScript> ReadScript(const std::string& file, std::vector<MatchSandbox::WorldTap>& taps) {
    std::optional<std::string> text = eng::ReadWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "snooze-siege: cannot read the script %s\n", file.c_str());
        return std::nullopt;
    }
    return eng::InputScript::Parse(MatchSandbox::TakeWorldTaps(*text, taps));
}

// The game, from the main scene (its root carries GameMain, which does the rest), with the
// run's own object beside it: the event lines, the script's world taps, the demo's hands.
int RunGame(eng::App& app, eng::Renderer& renderer, const RunOptions& o) {
    std::vector<MatchSandbox::WorldTap> worldTaps;
    std::optional<eng::InputScript> script;
    if (!o.scriptFile.empty() && !(script = ReadScript(o.scriptFile, worldTaps))) return 1;

    eng::InstallUi(app.scene());
    eng::Input& input = eng::Input::Of(app.scene());
    input.Attach(app);
    // Headless frames run many times faster than real time: the timed actions (matchmaking's
    // seconds, the rivals' attempts) follow the game's clock there.
    if (app.headless()) TimeManager::Ins().UseGameClock();
    if (!game::OpenMainScene()) return 1;
    FrameLog frames;
    if (!o.frameLog.empty() && !frames.Open(o.frameLog)) {
        std::fprintf(stderr, "snooze-siege: cannot write the frame log %s\n", o.frameLog.c_str());
        return 1;
    }
    // After the scene exists: the panel manager takes the canvas GameMain handed over when it is first used.
    UiManager::Ins().opened = [&frames](PanelName name) {
        Say(eng::Time::TimeSinceStart(), fmt::format("screen {}", PanelNameText(name)));
        frames.Screen(name);
    };
    eng::GameObject* run = app.scene().CreateGameObject("GameRun");
    auto* reporter = run->AddComponent<MatchSandbox::MatchReporter>();
    reporter->sink = Say;
    reporter->clock = [] { return eng::Time::TimeSinceStart(); };
    auto* taps = run->AddComponent<MatchSandbox::WorldTapPlayer>();
    taps->taps = worldTaps;
    if (script) {
        input.Play(*script);  // its frame 0 is the first frame
        taps->Begin();
    }
    MatchSandbox::MenuPilot* pilot = nullptr;
    if (o.demo) {
        pilot = run->AddComponent<MatchSandbox::MenuPilot>();
        pilot->endless = o.endless;
        MatchSandbox::AddAutopilot(*run, *MatchSandbox::StrategyByName(o.strategy));
    }

    std::vector<std::pair<double, std::string>> shots = o.shots;
    int status = 0;
    double doneAt = -1;
    while (app.RunFrame()) {
        const double t = eng::Time::TimeSinceStart();
        frames.Frame(t, app.lastFrameWork());
        for (auto& [at, file] : shots)
            if (!file.empty() && t >= at) {
                if (!renderer.SaveScreenshot(file)) status = 1;
                file.clear();
            }
        if (pilot && pilot->Done() && doneAt < 0) {
            doneAt = t;
            Say(t, "demo done");
        }
        if (doneAt >= 0 && t >= doneAt + kAfterDemoSeconds) break;
    }
    frames.Pictures();
    if (pilot && !pilot->Done()) {
        std::fprintf(stderr, "snooze-siege: the demo did not get back to the main menu in time (last tap: %s)\n",
                     pilot->LastTap().c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions o;
    eng::AppConfig& config = o.config;
    CLI::App cli{"Snooze Siege: run into a room, lie down on its bed and hold out against the night's monsters.",
                 "snooze-siege"};
    cli.set_version_flag("--version", cli::VersionText("snooze-siege"));
    cli.add_flag("--headless", config.headless, "run without a window (also when no display is found)");
    cli.add_option("--seconds", config.runSeconds,
                   "stop after this many seconds of game time (default: until closed; headless 5, the demo "
                   "until the main menu is back)")
        ->check(cli::Within(0.0, kMaxRunSeconds));
    cli.add_option("--screenshot", o.screenshot, "save the last frame as a PNG into this file");
    cli.add_option("--script", o.scriptFile, "play this input script from the first frame")->check(CLI::ExistingFile);
    cli.add_flag("--demo", o.demo,
                 "play through by itself: loading, menu, matchmaking, a match on the autopilot, the reward, "
                 "back to the menu");
    cli.add_flag("--endless", o.endless, "the demo chooses endless mode in the main menu");
    cli.add_option(
           "--strategy", o.strategy,
           fmt::format("the demo's autopilot in the match: {} (default builder)", MatchSandbox::StrategyNames()))
        ->check([](const std::string& name) -> std::string {
            if (MatchSandbox::StrategyByName(name)) return "";
            return fmt::format("unknown strategy '{}' (one of: {})", name, MatchSandbox::StrategyNames());
        });
    cli.add_option("--screenshot-at", o.shots, "save the screen at game time T (seconds) into FILE (PNG)")
        ->type_name("T FILE")
        ->allow_extra_args(false)
        ->check(cli::Within(0.0, kMaxRunSeconds).application_index(0).description(""));
    cli.add_flag("--draw-every-frame", o.drawEveryFrame,
                 "draw and present every frame, also those that look the same as the one on the screen "
                 "(to compare what a still screen costs)");
    cli.add_option("--frame-log", o.frameLog,
                   "write every frame's wall time (and the part it worked) with the screen shown into FILE, "
                   "and at the end how many pictures were drawn stretched");
    cli.add_flag("--stretched-pictures", o.stretchedPictures,
                 "draw every picture from the texels it was loaded at, stretched when shown larger (to compare "
                 "with the pictures rasterised at the size they are shown)");
    cli.add_option("--window", o.windowSize, "the window's size in screen points, WIDTHxHEIGHT (default 450x800)")
        ->check([](const std::string& size) -> std::string {
            return WindowSize(size) ? "" : "WIDTHxHEIGHT, each from 100 to 8192 (e.g. 1440x2560)";
        });
    if (auto done = cli::Parse(cli, argc, argv)) return *done;
    if (const auto size = WindowSize(o.windowSize)) std::tie(config.windowWidth, config.windowHeight) = *size;
    if (!config.headless && !HasDisplay()) {
        std::printf("snooze-siege: no display found, running the headless demo instead\n");
        config.headless = true;
        o.demo = true;
    }
    if (config.headless && config.runSeconds < 0) config.runSeconds = o.demo ? kDemoSeconds : kHeadlessSeconds;
    // A headless run has no business with the sound card.
    if (config.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    eng::IgnoreFileSizeSignal();  // a save past `ulimit -f` fails and keeps the old one
    eng::Log::OpenFile((eng::DataFolders::Persistent() / "snooze-siege.log").string());
    if (const std::string problem = eng::DataFolders::AssetsOverrideProblem(); !problem.empty()) {
        eng::Log::Error("{}", problem);
        std::fprintf(stderr, "snooze-siege: %s\n", problem.c_str());
        return cli::kUsageError;
    }
    // Balance tables the game would misread (an empty or cut-short AllData.csv) open matches with no
    // doors and an index error every frame: refused here with the same check as check-data.
    {
        std::ostringstream report;
        const auto tables = eng::DataFolders::Shipped() / "Config";
        if (config_check::CheckData(tables, report) != 0) {
            eng::Log::Error("配置表有误，游戏无法开始: {}\n{}",
                            tables.string(),  // "the tables are wrong, the game cannot start: {}\n{}"
                            report.str());    // "the tables are wrong, the game cannot start: {}\n{}"
            std::fprintf(stderr, "snooze-siege: the balance tables in %s cannot be played:\n%s", tables.c_str(),
                         report.str().c_str());
            return cli::kUsageError;
        }
    }
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    int status = 0;
    {
        // A window when it opens; otherwise the same game headless.
        auto app = std::make_unique<eng::App>(config);
        if (!app->Init()) {
            std::printf("snooze-siege: the window could not be opened, running the headless demo instead\n");
            config.headless = true;
            o.demo = true;
            if (config.runSeconds < 0) config.runSeconds = kDemoSeconds;
            app = std::make_unique<eng::App>(config);
            app->Init();
        }
        eng::Renderer* renderer = eng::InstallRenderer(*app);
        renderer->skipUnchangedFrames = !o.drawEveryFrame;
        eng::PictureRasters::Get().SetEnabled(!o.stretchedPictures);
        game::InstallPausedScreen(*renderer, *app);
        status = RunGame(*app, *renderer, o);
        if (!o.screenshot.empty() && !renderer->SaveScreenshot(o.screenshot)) status = 1;
        if (config.headless)
            std::printf("snooze-siege: headless run ended after %.2f s of game time\n", app->elapsed());
        UiManager::Ins().opened = nullptr;
    }  // the scene goes here: GameMain saves the profile and cancels the timed actions
    TimeManager::Ins().StopTicking();
    if (const int sig = eng::App::StopSignal()) return 128 + sig;  // as if killed, but saved first
    return status;
}
