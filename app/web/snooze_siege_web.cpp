// snooze-siege in the browser: the same game, driven by the page's animation frames.
// The page (index.html) passes its query as arguments:
//   index.html              the game from its main scene (loading screen, menus, matches)
//   index.html?sandbox      a match straight on the normal map (endless: ?sandbox&endless;
//                           &autopilot walks the player to the nearest bed and builds nothing)
//   index.html?trace        also logs the player's walk (the browser tests read it)
// Before main runs, the page has mounted the browser's persistent storage at /save (the
// profile lives there) and the packed data folder at /assets.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "WebWatch.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"
#include "game/GameMain.h"
#include "game/GameModules.h"
#include "game/core/MyTools.h"
#include "game/core/TickSource.h"
#include "game/core/TimeManager.h"
#include "game/profile/ProfileSlot.h"
#include "game/sandbox/AutopilotStrategies.h"
#include "game/sandbox/MatchSandbox.h"

namespace {

// Frame times, printed every few seconds so a test (or a player's console) can read them.
struct FrameStats {
    static constexpr double kReportEvery = 5.0;  // seconds of wall clock
    double windowStart = 0, sumMs = 0, maxMs = 0;
    int frames = 0;

    void Add(double startMs, double endMs) {
        const double ms = endMs - startMs;
        sumMs += ms;
        if (ms > maxMs) maxMs = ms;
        ++frames;
        if (windowStart == 0) windowStart = startMs;
        if (endMs - windowStart >= kReportEvery * 1000.0) {
            eng::Log::Info("web: frame {:.2f} ms on average, {:.2f} ms at most, over {} frames", sumMs / frames, maxMs,
                           frames);
            windowStart = endMs;
            sumMs = maxMs = 0;
            frames = 0;
        }
    }
};

struct WebGame {
    std::unique_ptr<eng::App> app;
    FrameStats stats;
    WebWatch watch;
    bool drawnOnce = false;
};

void Frame(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    const double start = emscripten_get_now();
    if (!game->app->RunFrame()) {
        emscripten_cancel_main_loop();
        TimeManager::Ins().StopTicking();
        game->app.reset();  // GameMain saves the profile as the scene goes
        eng::Log::Info("web: the game has stopped");
        return;
    }
    if (game->drawnOnce) game->stats.Add(start, emscripten_get_now());  // the first loads the screen
    game->watch.Frame();
    if (!game->drawnOnce) {  // the page takes its loading bar away and notes the time
        game->drawnOnce = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

// The page shows why the game cannot start instead of its loading bar.
EM_JS(void, ShowFailureOnPage, (const char* why), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(why));
});

// The pause screen holds the page's sound (pre.js), as a hidden page does.
EM_JS(void, HoldSoundForPause, (bool on), {
    if (Module.setSoundHeld) Module.setSoundHeld('pause', on);
});

int Fail(const std::string& why) {
    eng::Log::Error("web: {}", why);
    ShowFailureOnPage(why.c_str());
    return 1;
}

// Saves the profile once one is loaded (the page may hide or lose focus while it still loads).
void SaveProfile() {
    if (CurrentPlayerData()) MyTools::Ins().SaveRoleData();
}

bool OpenSandbox(bool endless, bool autopilot) {
    eng::DataFolders::SetPersistent(eng::DataFolders::Persistent() / "sandbox");  // never the player's save
    MatchSandbox::Options options;
    options.endless = endless;
    options.gameClock = true;  // one thread: the timed actions are checked every frame anyway
    auto* driver = MatchSandbox::Create(
        options, [](double t, const std::string& e) { eng::Log::Info("sandbox: {:.2f} {}", t, e); });
    if (!driver) return false;
    if (autopilot) MatchSandbox::AddAutopilot(driver->gameObject(), MatchSandbox::Strategy::Passive);
    return true;
}

}  // namespace

// Asked by the page (and its tests): the view point (720 x 1280) of a bare floor tile in the
// player's room as "x y", or "" while the player lies in no room.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snooze_bare_tile_on_screen() {
    static std::string answer;
    const auto at = WebWatch::BareTileOnScreen();
    answer = at ? fmt::format("{:.0f} {:.0f}", at->x, at->y) : std::string();
    return answer.c_str();
}

// Asked by the page (and its tests): the centre of a panel's control, "<PanelName>/<name>", on
// the 720 x 1280 view as "x y", or "" when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snooze_control_on_screen(const char* path) {
    static std::string answer;
    const auto at = path ? WebWatch::ControlOnScreen(path) : std::nullopt;
    answer = at ? fmt::format("{:.0f} {:.0f}", at->x, at->y) : std::string();
    return answer.c_str();
}

// Asked by the browser tests: a text control's label ("<PanelName>/<name>") as
// "minX minY maxX maxY outputPixelSize pictureWidth pictureHeight text" (the box on the 720 x 1280
// view), or "" when it is not drawn.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snooze_text_on_screen(const char* path) {
    static std::string answer;
    const auto at = path ? WebWatch::TextControlOnScreen(path) : std::nullopt;
    answer = at ? fmt::format("{:.1f} {:.1f} {:.1f} {:.1f} {:.2f} {} {} {}", at->min.x, at->min.y, at->max.x, at->max.y,
                              at->outputPixelSize, at->pictureWidth, at->pictureHeight, at->text)
                : std::string();
    return answer.c_str();
}

// Asked by the browser tests: an image control's picture ("<PanelName>/<name>") as
// "minX minY maxX maxY ownWidth ownHeight texelWidth texelHeight fillAmount" (the box on the
// 720 x 1280 view), or "" when it is not drawn.
extern "C" EMSCRIPTEN_KEEPALIVE const char* snooze_picture_on_screen(const char* path) {
    static std::string answer;
    const auto at = path ? WebWatch::PictureControlOnScreen(path) : std::nullopt;
    answer = at ? fmt::format("{:.1f} {:.1f} {:.1f} {:.1f} {} {} {} {} {:.3f}", at->min.x, at->min.y, at->max.x,
                              at->max.y, at->ownWidth, at->ownHeight, at->texelWidth, at->texelHeight, at->fillAmount)
                : std::string();
    return answer.c_str();
}

int main(int argc, char** argv) {
    bool sandbox = false, endless = false, autopilot = false, trace = false;
    CLI::App cli{"Snooze Siege in the browser", "snooze-siege"};
    cli.add_flag("--sandbox", sandbox, "a match straight on a map, without the menus");
    cli.add_flag("--endless", endless, "with --sandbox: the endless map");
    cli.add_flag("--autopilot", autopilot, "with --sandbox: walk the player to the nearest bed, build nothing");
    cli.add_flag("--trace", trace, "log the player's position as it walks");
    cli.allow_extras();  // a page address may carry anything; what is not ours is left alone
    if (auto done = cli::Parse(cli, argc, argv)) return *done;

    eng::DataFolders::SetShipped("/assets");
    eng::DataFolders::SetPersistent("/save");
    // The page carries the font cut to the game's own characters (scripts/web-assets.py).
    eng::TextCache::Get().SetFontPath("Font/game-text.ttf");
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    // No threads in the page: the timed actions are checked once per frame on the main thread.
    TimeManager::Ins().SetTickSource(std::make_unique<MainThreadTickSource>());

    eng::AppConfig config;
    config.fpsCap = 0;         // the browser paces the frames (requestAnimationFrame)
    auto* game = new WebGame;  // lives as long as the page
    game->watch.SetTracePlayer(trace);
    game->app = std::make_unique<eng::App>(config);
    if (!game->app->Init()) return Fail("the canvas could not be opened");
    // A phone closes a hidden page's tab without warning: the profile is saved when the page loses
    // focus or is hidden (and the page then stores it in the browser).
    game->app->onPause = [] {
        SaveProfile();
        HoldSoundForPause(true);
    };
    game->app->onResume = [] { HoldSoundForPause(false); };
    game->app->AddEventListener([](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN) SaveProfile();
    });
    eng::Renderer* renderer = eng::InstallRenderer(*game->app);
    // The page draws every frame it is given: whether a canvas left undrawn keeps its picture
    // is the browser's choice, and the browser paces frames itself.
    renderer->skipUnchangedFrames = false;
    // Pictures rasterised at the screen's pixel density (2-3 on a phone) before any is loaded,
    // rather than stretched from their own size; their sizes on screen stay the same.
    eng::SetSvgRasterScale(renderer->device().OutputScale());
    eng::Log::Info("web: pictures rasterised at {:.2f} device pixels per pixel", eng::SvgRasterScale());
    game::InstallPausedScreen(*renderer, *game->app);
    eng::InstallUi(game->app->scene());
    eng::Input::Of(game->app->scene()).Attach(*game->app);  // the canvas's touches, mouse and keys
    if (sandbox && !OpenSandbox(endless, autopilot)) return Fail("the sandbox match could not open");
    if (!sandbox && !game::OpenMainScene())
        return Fail(fmt::format("main scene '{}' is missing", GameMain::kMainScene));
    eng::Log::Info("web: running ({})", sandbox ? "sandbox match" : "main scene");
    emscripten_set_main_loop_arg(&Frame, game, 0, 1);
    return 0;
}
