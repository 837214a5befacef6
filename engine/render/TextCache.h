#pragma once
// Text for the world and the UI: one font (Font/wqy-microhei.ttc in the asset store, which
// covers every Chinese text of the game), opened once per pixel size, and a cache of label
// textures keyed by (text, pixel size, wrap width, output scale). Labels are rendered white and
// tinted when drawn, so one texture serves every colour. On a high-density screen they are
// rasterised at the output's pixels (the output scale) and drawn at their logical size, so text
// stays sharp instead of being stretched. Rasterising costs ~90 us, so a label is
// rendered once and kept until it has not been drawn for a while (a changed text is a new key;
// the old one ages out).
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace eng {

class TextCache {
public:
    static TextCache& Get();
    ~TextCache();

    /// The font file as an asset path with its ending (default "Font/wqy-microhei.ttc").
    void SetFontPath(std::string assetPathWithExtension);
    /// The font at `pixelSize`, or nullptr (and one log line) when the file cannot be opened.
    TTF_Font* Font(int pixelSize);
    /// A white label texture of `utf8` (wrapped at `wrapWidth` pixels when > 0), rasterised at the
    /// output scale (its texture is that many times larger). nullptr for an empty text or no
    /// font. The pointer stays valid for this frame at least.
    std::shared_ptr<Texture> Label(std::string_view utf8, int pixelSize, int wrapWidth = 0);
    /// The label's size in pixels (renders it into the cache if needed).
    Vec2 Measure(std::string_view utf8, int pixelSize, int wrapWidth = 0);
    /// Draws a label with its `anchor` (0..1 of its box, {0,0} top-left) at `pos` (screen pixels).
    void Draw(RenderDevice& device, std::string_view utf8, int pixelSize, Vec2 pos, Color color,
              Vec2 anchor = {0.5f, 0.5f}, int wrapWidth = 0);

    /// Output pixels per logical pixel (RenderDevice::OutputScale; the Renderer sets it every
    /// frame). Label() and Measure() stay in logical pixels.
    void SetOutputScale(float scale) { outputScale_ = scale >= 1.f ? scale : 1.f; }
    float outputScale() const { return outputScale_; }

    /// Called once per frame by the Renderer: labels unused for `keepFrames` frames are dropped.
    void EndFrame(int keepFrames = 120);
    size_t labelCount() const { return labels_.size(); }
    /// Drops every label and closes the fonts.
    void Clear();

private:
    TextCache() = default;
    struct Entry {
        std::shared_ptr<Texture> tex;
        long lastUsed = 0;
    };
    std::string fontPath_ = "Font/wqy-microhei.ttc";
    std::map<int, TTF_Font*> fonts_;
    bool fontFailed_ = false;
    // (text, pixel size and wrap width in output pixels)
    std::map<std::tuple<std::string, int, int>, Entry, std::less<>> labels_;
    float outputScale_ = 1.f;
    long frame_ = 0;
};

}  // namespace eng
