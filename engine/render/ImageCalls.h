#pragma once
// SDL2_image's calls (decoding PNG and SVG pictures, encoding screenshots), opened when a
// picture is first decoded or saved: a run that draws nothing never loads the library.
#include <SDL_image.h>

#include "engine/platform/SharedLibrary.h"

namespace eng {

// clang-format off
#define SNOOZE_IMAGE_CALLS(X) \
    X(IMG_LoadPNG_RW) \
    X(IMG_LoadSVG_RW) \
    X(IMG_LoadSizedSVG_RW) \
    X(IMG_SavePNG_RW)
// clang-format on

struct ImageCalls {
    SNOOZE_IMAGE_CALLS(SNOOZE_CALL_SLOT)
};

/// The calls, or null (logged once) when SDL2_image is not installed.
const ImageCalls* Image();

}  // namespace eng
