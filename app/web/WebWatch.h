#pragma once
// What the browser build tells the page's console about the game, for players' bug reports and
// for the browser tests, which read the console: a line when a panel shows or hides, and (when
// asked) the player's position as it walks. Checked once per frame; it only reads the game.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Math.h"
#include "game/core/PanelName.h"

class WebWatch {
public:
    static constexpr float kStep = 0.25f;  ///< world units walked between two position lines

    void Frame();
    /// Position lines are a trace for tests and bug hunts: off unless asked for.
    void SetTracePlayer(bool on) { tracePlayer_ = on; }
    /// The screen point (720 x 1280 view) of a bare floor tile in the player's room, when the
    /// player lies in one.
    static std::optional<eng::Vec2> BareTileOnScreen();
    /// The centre on the screen (720 x 1280 view) of a shown panel's control, named
    /// "<PanelName>/<path below the panel>" (a single name below the panel is looked for at any
    /// depth); nullopt when the panel is not loaded or has no such control.
    static std::optional<eng::Vec2> ControlOnScreen(std::string_view path);
    /// A shown text control's label as drawn: its box on the view (720 x 1280), the pixel size
    /// and the size of its picture in output pixels, and its text.
    struct TextOnScreen {
        eng::Vec2 min, max;
        float outputPixelSize = 0;
        int pictureWidth = 0, pictureHeight = 0;
        std::string text;
    };
    static std::optional<TextOnScreen> TextControlOnScreen(std::string_view path);
    /// A shown image control's picture as drawn: its box on the view (720 x 1280), the picture's
    /// own size and the size of the texels it was last drawn from, and how much of it a filled image
    /// shows (1 for any other).
    struct PictureOnScreen {
        eng::Vec2 min, max;
        int ownWidth = 0, ownHeight = 0;
        int texelWidth = 0, texelHeight = 0;
        float fillAmount = 1;
    };
    static std::optional<PictureOnScreen> PictureControlOnScreen(std::string_view path);

private:
    std::map<PanelName, bool> shown_;
    bool tracePlayer_ = false;
    bool hadPlayer_ = false;
    eng::Vec2 lastPlayer_{};
};
