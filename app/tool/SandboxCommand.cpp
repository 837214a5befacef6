// snooze-tool sandbox: a match straight on a map, without the menus.
//   snooze-tool sandbox [--endless] [--headless --seconds N --script FILE] [--autopilot]
//                       [--trace SECONDS] [--screenshot-at T FILE ...] [--frames-at T N PREFIX]
// Windowed by default: walk with the joystick or WASD/arrows into a room and lie down, then
// watch the waves come. Headless: plays the input script (engine/input/README.md format; its
// frame 0 is the frame the round clock starts) and prints the match's events, one per line,
// "<t> <event> [args]" with t the seconds since the round clock started. Without a script the
// player stands still at the birth tile; --autopilot walks it to the nearest bed by dragging
// the on-screen joystick with a finger. --trace SECONDS adds "player <x> <y>" every SECONDS of
// game time and "health <owner> <value> <max>" whenever a door's or a monster's health changes.
// --screenshot-at saves the screen at clock time T (seconds) into FILE (PNG), headless too.
// --frames-at saves N consecutive frames from clock time T on, as PREFIX-00.png, PREFIX-01.png ...
// (to see how evenly things move from one frame to the next).
// --seconds bounds the whole run: the match's clock time once it runs, and as much wall clock
// (at least 10 s) for opening it. A match that cannot open exits with status 1.
// --watch-rival N (0..4) keeps the camera on rival N, and on its room once it died.
// --hold-door: the player's door never breaks once the player lies down.
// --seed N (headless; default 1): the random numbers of the match; the same seed replays the
// same match exactly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/core/TimeManager.h"
#include "game/sandbox/MatchSandbox.h"

namespace tool {
namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: snooze-tool sandbox [--endless] [--headless --seconds N --script FILE] [--autopilot] "
                 "[--trace SECONDS] [--watch-rival N] [--hold-door] [--seed N] [--screenshot-at T FILE ...] [--frames-at T N PREFIX]\n");
    return 2;
}

struct Shot {
    double at;
    std::string file;
    bool done = false;
    bool afterPrevious = false;  ///< taken on a later frame than the shot before it
};

int RunSandbox(const Args& args) {
    eng::AppConfig config;
    MatchSandbox::Options options;
    double seconds = -1;
    std::string scriptFile;
    bool autopilot = false;
    double trace = 0;
    std::vector<Shot> shots;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--endless") options.endless = true;
        else if (a == "--headless") config.headless = true;
        else if (a == "--seconds" && i + 1 < args.size()) seconds = std::atof(args[++i].c_str());
        else if (a == "--script" && i + 1 < args.size()) scriptFile = args[++i];
        else if (a == "--autopilot") autopilot = true;
        else if (a == "--hold-door") options.holdPlayerDoor = true;
        else if (a == "--seed" && i + 1 < args.size()) options.seed = std::strtoull(args[++i].c_str(), nullptr, 10);
        else if (a == "--watch-rival" && i + 1 < args.size()) options.watchRival = std::clamp(std::atoi(args[++i].c_str()), 0, 4);
        else if (a == "--trace" && i + 1 < args.size()) {
            trace = std::atof(args[++i].c_str());
            if (!(trace > 0)) return Usage();
        } else if (a == "--screenshot-at" && i + 2 < args.size()) {
            shots.push_back({std::atof(args[i + 1].c_str()), args[i + 2]});
            i += 2;
        } else if (a == "--frames-at" && i + 3 < args.size()) {
            // One shot per frame: each waits for the frame after the one before it.
            const double at = std::atof(args[i + 1].c_str());
            const int n = std::clamp(std::atoi(args[i + 2].c_str()), 1, 600);
            for (int k = 0; k < n; ++k) shots.push_back({at, fmt::format("{}-{:02}.png", args[i + 3], k), false, k > 0});
            i += 3;
        } else
            return Usage();
    }
    if (config.headless && seconds < 0) seconds = 120;
    // A headless run has no business with the sound card (and must not spam its errors).
    if (config.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::stable_sort(shots.begin(), shots.end(), [](const Shot& x, const Shot& y) { return x.at < y.at; });

    std::optional<eng::InputScript> script;
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            script = eng::InputScript::Parse(text.str());
        }
        if (!script) {
            std::fprintf(stderr, "sandbox: cannot read the script %s\n", scriptFile.c_str());
            return 1;
        }
    }

    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    eng::App app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "sandbox: no window, running headless\n");
        std::vector<std::string> again = args;
        again.push_back("--headless");
        return RunSandbox(again);
    }
    eng::Renderer* renderer = eng::InstallRenderer(app);
    game::InstallPausedScreen(*renderer, app);
    eng::InstallUi(app.scene());
    eng::Input& input = eng::Input::Of(app.scene());
    input.Attach(app);

    options.gameClock = config.headless;  // timed actions on game time headless, the wall clock in a window
    if (config.headless && !options.seed) options.seed = 1;  // a headless run replays
    MatchSandbox::MatchDriver* driver = MatchSandbox::Create(options, [](double t, const std::string& e) {
        std::printf("%.2f %s\n", t, e.c_str());
        std::fflush(stdout);
    });
    if (!driver) return 1;
    driver->traceEvery = trace;
    if (script) driver->onClockStart = [&input, &script] { input.Play(*script); };
    if (autopilot) driver->gameObject().AddComponent<MatchSandbox::Autopilot>();

    double overAt = -1;
    int status = 0;
    // Opening waits on the table reader's thread: bound it by the wall clock as well as by frames.
    const auto openedBy = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(seconds, 10.0));
    while (app.RunFrame()) {
        const double t = driver->ClockTime();
        bool tookOne = false;
        for (Shot& s : shots)
            if (!s.done && driver->ClockStarted() && t >= s.at && !(s.afterPrevious && tookOne)) {
                s.done = true;
                tookOne = true;
                if (!renderer->SaveScreenshot(s.file)) {
                    std::fprintf(stderr, "sandbox: could not save %s\n", s.file.c_str());
                    status = 1;
                }
            }
        if (driver->Failed()) break;  // no map, no tables: nothing to play
        if (driver->Over() && overAt < 0) overAt = t;
        const bool shotsLeft = std::any_of(shots.begin(), shots.end(), [](const Shot& s) { return !s.done; });
        // After the game over: a few seconds more on screen (windowed), or to the last screenshot.
        if (overAt >= 0 && t >= overAt + (config.headless ? 0.5 : 3.0) && !shotsLeft) break;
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
    if (!driver->ClockStarted()) return 1;
    return status;
}

ToolCommand reg{"sandbox",
                "[--endless] [--headless --seconds N --script FILE] [--autopilot] [--trace SECONDS] "
                "[--watch-rival N] [--hold-door] [--seed N] [--screenshot-at T FILE ...] [--frames-at T N PREFIX]",
                "plays a match straight on a map; headless it prints the match's events", &RunSandbox};

}  // namespace
}  // namespace tool
