#pragma once
// The engine parts the core services use, by the names game code writes, and the screen size
// (from the window, or fixed by tests).
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace standin {

/// The screen (window drawable) size in pixels; tests fix it.
struct Screen {
    static eng::Vec2 Size();
    static void SetOverride(std::optional<eng::Vec2> size);
};

}  // namespace standin

namespace parts {
using CanvasGroup = eng::CanvasGroup;
using CanvasScaler = eng::CanvasScaler;
using Image = eng::Image;
using AudioClip = eng::AudioClip;
using AudioSource = eng::AudioSource;
using Screen = standin::Screen;
}  // namespace parts
