// snooze-tool sandbox: a match straight on a map, without the menus.
//   snooze-tool sandbox [--endless] [--headless --seconds N --script FILE] [--autopilot [NAME]]
//                       [--trace SECONDS] [--screenshot-at T FILE ...] [--frames-at T N PREFIX]
// Windowed by default: walk with the joystick or WASD/arrows into a room and lie down, then
// watch the waves come. Headless: plays the input script (engine/input/README.md format; its
// frame 0 is the frame the round clock starts) and prints the match's events, one per line,
// "<t> <event> [args]" with t the seconds since the round clock started. Without a script the
// player stands still at the birth tile; --autopilot walks it to the nearest bed by dragging
// the on-screen joystick with a finger, then plays the strategy NAME: builder (the default:
// builds, upgrades and repairs by taps), passive (never builds), greedy, planner or novice. Besides the engine's lines,
// a script may tap world points: "<frame> tap-world <x> <y>". --trace SECONDS adds "player <x> <y>" every SECONDS of
// game time and "health <owner> <value> <max>" whenever a door's or a monster's health changes.
// --screenshot-at saves the screen at clock time T (seconds) into FILE (PNG), headless too.
// --frames-at saves N consecutive frames from clock time T on, as PREFIX-00.png, PREFIX-01.png ...
// (to see how evenly things move from one frame to the next).
// --watch reads the six balance files again when one changes on disk (the data folder's
// Config/, e.g. SNOOZE_ASSETS_DIR=assets for the source tree's) and uses them from the next
// match; a file with errors is refused by name and the tables in use stay.
// --seconds bounds the whole run: the match's clock time once it runs (a game over does not end it
// then, so a scripted tap on the reward is played), and as much wall clock (at least 10 s) for
// opening it. A match that cannot open exits with status 1.
// Headless without pictures asked for, nothing is drawn nor heard (images are only measured, as
// the simulator does): the same events at hundreds of times real time. With --screenshot-at or
// --frames-at the frames are drawn off-screen, but only those that are saved.
// `snooze-tool sandbox --help` explains every option.
// Pre-game props (--prop) are noted before every match as the special shop notes them; the
// sandbox keeps its own profile in the "sandbox" folder under the game's data folder (a reward
// pays into it and saves it there; the player's own save is never touched). A reward button
// opens a fresh match; headless runs without --seconds end half a second after the game over, or
// with --autopilot (which takes the plain reward) half a second after the reward.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/WholeFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/core/MessageManager.h"
#include "game/core/TimeManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/sandbox/WorldTaps.h"

namespace tool {
namespace {

// What the command line asks for. Every option is one field here and one line in SetUpSandbox.
struct SandboxOptions {
    MatchSandbox::Options match;
    bool headless = false;
    double seconds = -1;  // < 0: until the match is over (headless: 120)
    std::string scriptFile;
    bool wantsAutopilot = false;
    std::string autopilot;                                       // the strategy's name (empty: the default, builder)
    double trace = 0;                                            // 0: no trace lines
    std::vector<std::pair<double, std::string>> shots;           // clock time, PNG file
    std::vector<std::tuple<double, int, std::string>> framesAt;  // clock time, frames, file prefix
    std::vector<std::string> props;                              // SLOT:NUMBER
    std::vector<std::pair<double, std::string>> sends;           // clock time, gift|won|lost
    uint64_t seed = 1;                                           // headless runs only
};

constexpr double kHeadlessSeconds = 120;
constexpr double kMaxSeconds = 24 * 60 * 60;
constexpr int kMaxFramesAt = 600;

struct Shot {
    double at;
    std::string file;
    bool done = false;
    bool afterPrevious = false;  ///< taken on a later frame than the shot before it
};

int RunSandbox(SandboxOptions o) {
    eng::AppConfig config;
    config.headless = o.headless;
    MatchSandbox::Options options = o.match;
    for (const std::string& p : o.props) {  // checked on the command line: SLOT:NUMBER, slot 0..6
        int slot = 0, number = 0;
        if (std::sscanf(p.c_str(), "%d:%d", &slot, &number) == 2) options.props.emplace_back(slot, number);
    }
    double seconds = o.seconds;
    const std::string& scriptFile = o.scriptFile;
    const std::optional<MatchSandbox::Strategy> autopilot =
        o.wantsAutopilot ? MatchSandbox::StrategyByName(o.autopilot.empty() ? "builder" : o.autopilot) : std::nullopt;
    const double trace = o.trace;
    std::vector<Shot> shots;
    struct Send {
        double at;
        std::string what;
        bool done = false;
    };
    std::vector<Send> sends;
    for (auto& [at, what] : o.sends) sends.push_back({at, what});
    for (auto& [at, file] : o.shots) shots.push_back({at, file});
    // One shot per frame: each waits for the frame after the one before it.
    for (auto& [at, n, prefix] : o.framesAt)
        for (int k = 0; k < n; ++k) shots.push_back({at, fmt::format("{}-{:02}.png", prefix, k), false, k > 0});
    const bool untilOver = seconds < 0;  // headless: the run ends soon after the game over
    if (config.headless && seconds < 0) seconds = kHeadlessSeconds;
    // A headless run has no business with the sound card (and must not spam its errors).
    if (config.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Headless, a picture is made only when one is saved: with none asked for, no image is decoded.
    const bool drawsPictures = !config.headless || !shots.empty();
    if (config.headless) eng::Audio::UseSilentBackend();
    if (!drawsPictures) eng::Texture::SetDecodePixels(false);
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& x, const Shot& y) { return x.at < y.at; });

    std::optional<eng::InputScript> script;
    std::vector<MatchSandbox::WorldTap> worldTaps;
    if (!scriptFile.empty()) {
        if (std::optional<std::string> text = eng::ReadWholeFile(scriptFile))
            script = eng::InputScript::Parse(MatchSandbox::TakeWorldTaps(*text, worldTaps));
        if (!script) {
            std::fprintf(stderr, "sandbox: cannot read the script %s\n", scriptFile.c_str());
            return 1;
        }
    }

    static const bool ownProfile = [] {  // once, also when a failed window starts the run again
        eng::DataFolders::SetPersistent(eng::DataFolders::Persistent() / "sandbox");
        return true;
    }();
    (void)ownProfile;
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    eng::App app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "sandbox: no window, running headless\n");
        o.headless = true;
        return RunSandbox(o);
    }
    eng::Renderer* renderer =
        drawsPictures ? eng::InstallRenderer(app) : eng::InstallRenderer(app.scene(), eng::RenderDevice::CreateNull());
    // Off-screen, only the frames that are saved are drawn (nothing a frame draws is kept for the next).
    if (config.headless) renderer->drawEveryFrame = false;
    game::InstallPausedScreen(*renderer, app);
    eng::InstallUi(app.scene());
    eng::Input& input = eng::Input::Of(app.scene());
    input.Attach(app);

    // Timed actions on game time headless (a seed then replays the match), the wall clock in a window.
    options.gameClock = config.headless;
    if (config.headless) options.seed = o.seed;
    MatchSandbox::MatchDriver* driver = MatchSandbox::Create(options, [](double t, const std::string& e) {
        std::printf("%.2f %s\n", t, e.c_str());
        std::fflush(stdout);
    });
    if (!driver) return 1;
    driver->traceEvery = trace;
    auto* taps = driver->gameObject().AddComponent<MatchSandbox::WorldTapPlayer>();
    taps->taps = worldTaps;
    if (script)
        driver->onClockStart = [&input, &script, taps] {
            input.Play(*script);
            taps->Begin();
        };
    if (autopilot) MatchSandbox::AddAutopilot(driver->gameObject(), *autopilot);

    double overAt = -1;
    int endsSeen = 0;
    int status = 0;
    // Opening waits on the table reader's thread: bound it by the wall clock as well as by frames.
    const auto openedBy = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(seconds, 10.0));
    while (app.RunFrame()) {
        const double t = driver->ClockTime();
        // The frame as it ended, before this loop sends anything into the match.
        bool tookOne = false;
        for (Shot& s : shots)
            if (!s.done && driver->ClockStarted() && t >= s.at && !(s.afterPrevious && tookOne)) {
                s.done = true;
                if (!tookOne && !renderer->drawEveryFrame) renderer->DrawFrame(app.scene());
                tookOne = true;
                if (!renderer->SaveScreenshot(s.file)) {
                    std::fprintf(stderr, "sandbox: could not save %s\n", s.file.c_str());
                    status = 1;
                }
            }
        for (Send& s : sends)
            if (!s.done && driver->ClockStarted() && t >= s.at) {
                s.done = true;
                if (s.what == "gift") MessageManager::Ins().BroadCast(LocalMsg::ShowGiftVideo, MsgNone{});
                else if (!driver->Over()) MessageManager::Ins().BroadCast(LocalMsg::GameOver, s.what == "won");
            }
        if (driver->Failed()) break;  // no map, no tables: nothing to play
        // Headless without --seconds, the run ends half a second after the game over (with the
        // autopilot: after its reward); with --seconds it runs to them; windowed, the player takes a
        // reward and plays on until the window closes.
        const int ends = autopilot ? driver->RewardCount() : driver->GameOverCount();
        if (ends > endsSeen) {  // half a second from the latest
            endsSeen = ends;
            overAt = t;
        }
        const bool shotsLeft = std::any_of(shots.begin(), shots.end(), [](const Shot& s) { return !s.done; });
        const bool sendsLeft = std::any_of(sends.begin(), sends.end(), [](const Send& s) { return !s.done; });
        const bool rewardDue = autopilot && driver->Over();  // the autopilot is about to take it
        if (config.headless && untilOver && overAt >= 0 && t >= overAt + 0.5 && !shotsLeft && !sendsLeft && !rewardDue)
            break;
        if (seconds >= 0 && driver->ClockStarted() && t >= seconds) break;
        if (seconds >= 0 && !driver->ClockStarted() && std::chrono::steady_clock::now() >= openedBy) {
            std::fprintf(stderr, "sandbox: the match did not open within the time given\n");
            break;
        }
    }
    if (driver->Failed()) std::fprintf(stderr, "sandbox: the match could not open: %s\n", driver->Error().c_str());
    for (const Shot& s : shots)
        if (!s.done) std::fprintf(stderr, "sandbox: the match ended before the screenshot at %.2f s\n", s.at);
    TimeManager::Ins().StopTicking();
    if (const int sig = eng::App::StopSignal()) {  // stopped from outside, as if killed
        std::fprintf(stderr, "sandbox: stopped by signal %d\n", sig);
        return 128 + sig;
    }
    if (!driver->ClockStarted()) return 1;
    return status;
}

Run SetUpSandbox(CLI::App& cmd) {
    auto o = std::make_shared<SandboxOptions>();
    const auto clockTime = cli::Within(0.0, kMaxSeconds);
    const auto clockTimeOnly = cli::Within(0.0, kMaxSeconds).application_index(0).description("");
    // One line per option. (An option with an optional value, e.g. a strategy name defaulting to
    // "builder": add_option("--x", name, "...")->expected(0, 1)->default_str("builder").)
    cmd.add_flag("--endless", o->match.endless, "the endless map (Plane2) instead of the normal one (Planetxt)");
    cmd.add_flag("--headless", o->headless, "run without a window and print the match's events");
    cmd.add_option("--seconds", o->seconds,
                   "stop at this clock time, even after a game over (default: the game over; headless at most 120); "
                   "also bounds the opening")
        ->check(clockTime);
    cmd.add_option("--script", o->scriptFile, "play this input script from the frame the round clock starts")
        ->check(CLI::ExistingFile);
    CLI::Option* pilot =
        cmd.add_option("--autopilot", o->autopilot,
                       "walk the player to a bed with the on-screen joystick, then play NAME: builder "
                       "(the default: builds, upgrades, repairs by taps), passive (never builds), greedy, "
                       "planner or novice (game/sandbox/AutopilotStrategies.h)")
            ->type_name("[NAME]")
            ->expected(0, 1)
            ->default_str("builder")
            ->check([](const std::string& name) -> std::string {
                if (name.empty() || MatchSandbox::StrategyByName(name)) return "";
                return fmt::format("unknown strategy '{}' (one of: {})", name, MatchSandbox::StrategyNames());
            });
    cmd.add_option("--trace", o->trace, "every SECONDS of game time a player line, and health lines as they change")
        ->type_name("SECONDS")
        ->check(cli::Within(0.001, kMaxSeconds));
    cmd.add_option("--screenshot-at", o->shots,
                   "save the screen at clock time T (0..86400) into FILE (PNG); may repeat")
        ->type_name("T FILE")
        ->allow_extra_args(false)
        ->check(clockTimeOnly);  // T only; FILE is any path
    cmd.add_option("--frames-at", o->framesAt, "save N (1..600) frames in a row from clock time T as PREFIX-00.png ...")
        ->type_name("T N PREFIX")
        ->allow_extra_args(false)
        ->check(clockTimeOnly)
        ->check(cli::Within(1, kMaxFramesAt).application_index(1).description(""));
    cmd.add_option("--prop", o->props,
                   "note a pre-game prop (slot 0..6) before the match, as the shop does; may repeat")
        ->type_name("SLOT:NUMBER")
        ->check(CLI::Validator(
            [](std::string& v) -> std::string {
                int slot = -1, number = 0;
                char tail = 0;
                if (std::sscanf(v.c_str(), "%d:%d%c", &slot, &number, &tail) != 2 || slot < 0 || slot > 6)
                    return "takes SLOT:NUMBER with a slot from 0 to 6";
                return {};
            },
            ""));
    cmd.add_option("--send-at", o->sends,
                   "at clock time T offer a gift (the game stands until it is taken; --autopilot takes it), "
                   "or end the match won or lost; may repeat")
        ->type_name("T gift|won|lost")
        ->allow_extra_args(false)
        ->check(clockTimeOnly)
        ->check(CLI::IsMember({"gift", "won", "lost"}).application_index(1).description(""));
    cmd.add_option("--watch-rival", o->match.watchRival,
                   "keep the camera on rival N (0..4), and on its room once it died")
        ->type_name("N")
        ->check(cli::Within(0, 4));
    cmd.add_flag("--hold-door", o->match.holdPlayerDoor, "the player's door never breaks once the player lies down");
    cmd.add_flag("--watch", o->match.watchTables,
                 "read the six balance files (Config/*.csv) again when one changes on disk and use them from the "
                 "next match; a file with errors is refused by name and the tables in use stay");
    cmd.add_option("--seed", o->seed,
                   "headless: the match's random numbers (default 1); a seed replays its match exactly")
        ->check(cli::Within<uint64_t>(0, cli::kMaxSeed));
    cmd.footer("Event lines: \"<t> <event> [args]\", t the seconds since the round clock started.");
    return [o, pilot] {
        o->wantsAutopilot = pilot->count() > 0;
        return RunSandbox(*o);
    };
}

ToolCommand reg{"sandbox", "plays a match straight on a map; headless it prints the match's events", &SetUpSandbox};

}  // namespace
}  // namespace tool
