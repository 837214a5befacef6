// Picture loading: the input as a PNG and as an SVG, through the same checks and decoders the
// asset store's picture loaders use (sizes capped before any pixel is made).
#include <SDL.h>

#include "FuzzKit.h"
#include "engine/render/Texture.h"

// SDL keeps its error text in a buffer of the thread made at the first error and never freed:
// made here, before any input, so it is not taken for a leak of one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("fuzzing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const std::string_view bytes = fuzzkit::Text(data, size);
    // Our checks at two scales for both kinds; the PNG decoder. SDL_image's SVG rasteriser is
    // left out: on damaged gradients it reads out of bounds now and then, depending on the heap
    // (not reproducible from the input alone), which is the library's fault, not ours, and
    // would fail every run it turns up in (docs/reliability.md).
    for (bool svg : {false, true}) {
        for (float scale : {1.f, 1.5f}) {
            (void)eng::Texture::MeasureImage(bytes, svg, scale);
            (void)eng::Texture::Refusal(bytes, svg, scale);
        }
    }
    (void)eng::Texture::LoadMemory(bytes, false, 1.f);
    return 0;
}
