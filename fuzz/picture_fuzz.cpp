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
    // Our checks at two scales; the decoders at the scale the game draws at (SDL_image's sized
    // SVG rasteriser read past a buffer once in a run of this target: docs/reliability.md).
    for (bool svg : {false, true}) {
        for (float scale : {1.f, 1.5f}) {
            (void)eng::Texture::MeasureImage(bytes, svg, scale);
            (void)eng::Texture::Refusal(bytes, svg, scale);
        }
        (void)eng::Texture::LoadMemory(bytes, svg, 1.f);
    }
    return 0;
}
