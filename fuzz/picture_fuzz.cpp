// Picture loading: the input as a PNG and as an SVG, through the same checks and decoders the
// asset store's picture loaders use (sizes capped before any pixel is made).
#include "FuzzKit.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::SetUpOnce();
    fuzzkit::NextInput();
    const std::string_view bytes = fuzzkit::Text(data, size);
    for (bool svg : {false, true})
        for (float scale : {1.f, 1.5f}) {
            (void)eng::Texture::MeasureImage(bytes, svg, scale);
            (void)eng::Texture::LoadMemory(bytes, svg, scale);
        }
    return 0;
}
