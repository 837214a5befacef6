/*
 * Opens SDL2_ttf at the first Fonts() call and keeps the answer, null included, so a failed load
 * is not retried.
 */
#include "engine/render/FontCalls.h"

namespace eng {

const FontCalls* Fonts() {
    static const FontCalls* calls = OpenCalls<FontCalls>("SDL2_ttf", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"},
                                                         [](const SharedLibrary* lib, FontCalls& table, bool& found) {
                                                             (void)lib, (void)found;  // the browser build uses neither
                                                             // Each name is looked up even after one is missing.
                                                             SNOOZE_FONT_CALLS(SNOOZE_FILL_CALL)
                                                         });
    return calls;
}

}  // namespace eng
