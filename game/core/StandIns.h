#pragma once
// Small stand-ins for engine parts that are still on their way (the UI toolkit's canvas group,
// canvas scaler and image; sound sources and clips; the screen size). They hold just the state
// the core services read and write, under the names the toolkit uses, so that switching to the
// real parts is a change of the aliases in namespace `parts` below.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace standin {

/// Transparency group of an interface object.
class CanvasGroup : public eng::Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// How a canvas scales to the screen.
class CanvasScaler : public eng::Component {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    eng::Vec2 referenceResolution{720, 1280};
};

/// A picture on the interface: its sprite's native size and its own size.
class Image : public eng::Component {
public:
    eng::Vec2 spriteSize;  ///< native size of the sprite in pixels (0 x 0: no sprite)
    eng::Vec2 size;        ///< the rect's width and height
    void SetNativeSize() { size = spriteSize; }
};

/// A sound clip in the store (Music/Atk ...): the file it comes from.
struct AudioClip {
    std::filesystem::path file;
};

/// A sound source on a scene object.
class AudioSource : public eng::Component {
public:
    float volume = 1;
    std::shared_ptr<AudioClip> clip;
};

/// Teaches the asset store the clip kind (.wav, .ogg). Safe to call more than once.
void RegisterAssetKinds();

/// The screen (window drawable) size in pixels; tests fix it.
struct Screen {
    static eng::Vec2 Size();
    static void SetOverride(std::optional<eng::Vec2> size);
};

}  // namespace standin

/// The engine parts the core services use, by the names game code writes.
namespace parts {
using CanvasGroup = standin::CanvasGroup;
using CanvasScaler = standin::CanvasScaler;
using Image = standin::Image;
using AudioClip = standin::AudioClip;
using AudioSource = standin::AudioSource;
using Screen = standin::Screen;
}  // namespace parts
