// snooze-tool sim-match: one seeded match, played by an autopilot strategy, reported as one JSON
// line (game/sandbox/MatchRecord.h lists its keys). The simulator's worker processes run this;
// `snooze-tool sim --replay` runs it in its own process, windowed when there is a display.
//   snooze-tool sim-match --seed S --mode normal|endless --strategy NAME [--max-seconds T]
//                         [--window] [--events]
// Headless it draws nothing (no picture is needed to play, nor a sound); headless or in a window it steps a
// fixed 1/60 s a frame on the game's clock, so a seed gives the same match, bit for bit, on one
// build (in a window at the display's pace).
// Exit status: 0 with the record on stdout; 1 when the match could not open (stderr says why).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "SimMatch.h"
#include "ToolCommand.h"
#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ProcessEnd.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/core/TimeManager.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchRecord.h"
#include "game/sandbox/MatchSandbox.h"
#include "game/world/DataCenter.h"

namespace tool {

int RunSimMatch(const SimMatchOptions& o) {
    eng::AppConfig config;
    config.headless = !o.window;
    config.windowedFixedFrameTime = config.headlessFrameTime;  // a window replays exactly too
    if (config.headless) {
        // Nothing is seen or heard: images are only measured and sounds never decoded.
        eng::Texture::SetDecodePixels(false);
        eng::Audio::UseSilentBackend();
    }
    const std::optional<MatchSandbox::Strategy> strategy = MatchSandbox::StrategyByName(o.strategy);
    if (!strategy) {
        std::fprintf(stderr, "sim-match: unknown strategy '%s' (one of: %s)\n", o.strategy.c_str(),
                     MatchSandbox::StrategyNames());
        return 1;
    }
    // The sandbox's own profile folder: a reward never reaches the player's save.
    eng::DataFolders::SetPersistent(eng::DataFolders::Persistent() / "sandbox");
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    eng::App app(config);
    if (!app.Init()) {
        std::fprintf(stderr, "sim-match: no window, running headless\n");
        SimMatchOptions headless = o;
        headless.window = false;
        return RunSimMatch(headless);
    }
    eng::Renderer* renderer = config.headless ? eng::InstallRenderer(app.scene(), eng::RenderDevice::CreateNull())
                                              : eng::InstallRenderer(app);
    game::InstallPausedScreen(*renderer, app);
    eng::InstallUi(app.scene());
    eng::Input::Of(app.scene()).Attach(app);

    MatchSandbox::Options options;
    options.endless = o.endless;
    options.gameClock = true;  // timed actions on the game's clock: a seed replays
    options.seed = o.seed;
    MatchSandbox::MatchRecorder recorder;
    const bool events = o.events;
    MatchSandbox::MatchDriver* driver =
        MatchSandbox::Create(options, [&recorder, events](double t, const std::string& e) {
            recorder.OnEvent(t, e);
            if (events) std::fprintf(stderr, "%.2f %s\n", t, e.c_str());
        });
    if (!driver) return 1;
    MatchSandbox::AddAutopilot(driver->gameObject(), *strategy);

    std::string result;  // empty: the match's own
    double overAt = -1;
    const auto openBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (app.RunFrame()) {
        if (driver->Failed()) break;
        const double t = driver->ClockTime();
        if (driver->ClockStarted()) recorder.OnPurse(t, DataCenter::Ins().money, DataCenter::Ins().power);
        if (recorder.Over()) {
            if (config.headless) break;
            if (overAt < 0) overAt = t;  // a window: the game-over screen shows for a while
            if (t >= overAt + 4) break;
        }
        if (driver->ClockStarted() && t >= o.maxSeconds) {
            result = "timeout";
            break;
        }
        if (!driver->ClockStarted() && std::chrono::steady_clock::now() >= openBy) break;
    }
    TimeManager::Ins().StopTicking();
    if (const int sig = eng::App::StopSignal()) {  // stopped from outside: no record, as if killed
        std::fprintf(stderr, "sim-match: stopped by signal %d\n", sig);
        return 128 + sig;
    }
    if (!driver->ClockStarted()) {
        std::fprintf(stderr, "sim-match: the match could not open%s%s\n", driver->Failed() ? ": " : "",
                     driver->Error().c_str());
        return 1;
    }
    nlohmann::ordered_json line;
    line["seed"] = o.seed;
    line["mode"] = o.endless ? "endless" : "normal";
    line["strategy"] = MatchSandbox::StrategyName(*strategy);
    const nlohmann::ordered_json record = recorder.ToJson(result);
    for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = *it;
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    if (o.endProcessWhenDone && config.headless) eng::EndProcessNow(0);
    return 0;
}

namespace {

Run SetUpSimMatch(CLI::App& cmd) {
    auto o = std::make_shared<SimMatchOptions>();
    auto modeText = std::make_shared<std::string>("normal");
    cmd.add_option("--seed", o->seed, "the match's random numbers; a seed replays its match exactly")
        ->check(cli::Within<uint64_t>(0, cli::kMaxSeed));
    cmd.add_option("--mode", *modeText, "normal or endless")->check(CLI::IsMember({"normal", "endless"}));
    cmd.add_option("--strategy", o->strategy, "the autopilot's strategy")
        ->check(CLI::IsMember({"builder", "passive", "greedy", "planner", "novice"}));
    cmd.add_option("--max-seconds", o->maxSeconds, "game seconds after which the match counts as a timeout")
        ->check(cli::Within(1.0, 24.0 * 60 * 60));
    cmd.add_flag("--window", o->window, "play in a window, at the display's pace");
    cmd.add_flag("--events", o->events, "also print the match's event lines on stderr");
    return [o, modeText] {
        o->endless = *modeText == "endless";
        o->endProcessWhenDone = true;
        return RunSimMatch(*o);
    };
}

ToolCommand reg{"sim-match", "plays one seeded match with an autopilot strategy and prints its record (JSON)",
                &SetUpSimMatch};

}  // namespace
}  // namespace tool
