// snooze-siege: the game. Opens a window when there is a display, else runs headless.
//   snooze-siege [--headless] [--seconds N] [--screenshot out.png]   (--help explains them)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiSystem.h"
#include "game/GameModules.h"
#include "game/core/GameMain.h"
#include "game/core/TimeManager.h"

namespace {
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    return (x && *x) || (w && *w);
}
// The game starts from the main scene: its root carries GameMain, which does the rest.
int RunGame(eng::App& app) {
    if (!eng::Instantiate(GameMain::kMainScene)) {
        eng::Log::Error("main scene '{}' is missing", GameMain::kMainScene);
        return 1;
    }
    return app.Run();
}
}  // namespace

constexpr double kMaxRunSeconds = 24 * 60 * 60;
constexpr double kHeadlessDemoSeconds = 5;

int main(int argc, char** argv) {
    eng::AppConfig config;
    std::string screenshot;  // saved from the last frame before exit
    CLI::App cli{"Snooze Siege: run into a room, lie down on its bed and hold out against the night's monsters.",
                 "snooze-siege"};
    cli.set_version_flag("--version", cli::VersionText("snooze-siege"));
    cli.add_flag("--headless", config.headless, "run without a window (also when no display is found)");
    cli.add_option("--seconds", config.runSeconds,
                   "stop after this many seconds of game time (default: until closed; headless 5)")
        ->check(cli::Within(0.0, kMaxRunSeconds));
    cli.add_option("--screenshot", screenshot, "save the last frame as a PNG into this file");
    if (auto done = cli::Parse(cli, argc, argv)) return *done;
    if (!config.headless && !HasDisplay()) {
        std::printf("snooze-siege: no display found, running the headless demo instead\n");
        config.headless = true;
    }
    if (config.headless && config.runSeconds < 0) config.runSeconds = kHeadlessDemoSeconds;

    eng::Log::OpenFile((eng::DataFolders::Persistent() / "snooze-siege.log").string());
    eng::RegisterEngineComponents();
    game::RegisterGameComponents();
    int status = 0;
    {
        // A window when it opens; otherwise the same game headless.
        auto app = std::make_unique<eng::App>(config);
        if (!app->Init()) {
            std::printf("snooze-siege: the window could not be opened, running the headless demo instead\n");
            config.headless = true;
            app = std::make_unique<eng::App>(config);
            app->Init();
        }
        eng::Renderer* renderer = eng::InstallRenderer(*app);
        game::InstallPausedScreen(*renderer, *app);
        // The screens and the player's fingers: the game starts on its loading screen.
        eng::InstallUi(app->scene());
        eng::Input::Of(app->scene()).Attach(*app);
        status = RunGame(*app);
        if (!screenshot.empty() && !renderer->SaveScreenshot(screenshot)) status = 1;
        if (config.headless)
            std::printf("snooze-siege: headless run ended after %.2f s of game time\n", app->elapsed());
    }  // the scene goes here: GameMain saves the profile and cancels the timed actions
    TimeManager::Ins().StopTicking();
    return status;
}
