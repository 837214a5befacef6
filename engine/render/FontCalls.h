#pragma once
// SDL2_ttf's calls (the font behind every label), opened when a font is first wanted: a run
// that lays out and draws no text never loads the library.
#include <SDL_ttf.h>

#include "engine/platform/SharedLibrary.h"

namespace eng {

// clang-format off
#define SNOOZE_FONT_CALLS(X) \
    X(TTF_WasInit) \
    X(TTF_Init) \
    X(TTF_OpenFont) \
    X(TTF_CloseFont) \
    X(TTF_FontHeight) \
    X(TTF_FontLineSkip) \
    X(TTF_GlyphMetrics32) \
    X(TTF_RenderUTF8_Blended) \
    X(TTF_RenderUTF8_Blended_Wrapped)
// clang-format on

struct FontCalls {
    SNOOZE_FONT_CALLS(SNOOZE_CALL_SLOT)
};

/// The calls, or null (logged once) when SDL2_ttf is not installed.
const FontCalls* Fonts();

}  // namespace eng
