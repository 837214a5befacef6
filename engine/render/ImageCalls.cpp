/*
 * Fills the table of SDL2_image calls once, at the first Image() call; later calls return the same
 * pointer, or the same null.
 */
#include "engine/render/ImageCalls.h"

namespace eng {

const ImageCalls* Image() {
    static const ImageCalls* calls =
        OpenCalls<ImageCalls>("SDL2_image", {"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
                              [](const SharedLibrary* lib, ImageCalls& table, bool& found) {
                                  (void)lib, (void)found;  // the browser build uses neither
                                  SNOOZE_IMAGE_CALLS(SNOOZE_FILL_CALL)
                              });
    return calls;
}

}  // namespace eng
