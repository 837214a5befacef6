#include "engine/render/Sprite.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {
float g_svgScale = 1.f;
}

void SetSvgRasterScale(float scale) { g_svgScale = scale > 0 ? scale : 1.f; }
float SvgRasterScale() { return g_svgScale; }

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float ppu, Vec2 pivot) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, tex->width(), tex->height()};
    s->pixelsPerUnit = ppu;
    // An SVG rasterised larger keeps its world size.
    s->size = {tex->width() / ppu, tex->height() / ppu};
    s->pivot = pivot;
    s->texture = std::move(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromMemory(std::string_view bytes, bool svg, float ppu) {
    float scale = svg ? g_svgScale : 1.f;
    return FromTexture(Texture::LoadMemory(bytes, svg, scale), ppu * scale);
}

void RegisterRenderAssetKinds() {
    auto& store = AssetStore::Get();
    store.RegisterLoader<Sprite>({".svg", ".png"}, [](const std::filesystem::path& f) -> std::shared_ptr<Sprite> {
        bool svg = f.extension() == ".svg";
        float scale = svg ? g_svgScale : 1.f;
        // A picture that is there but will not load shows as a checkerboard (LoadFile said why).
        auto tex = Texture::LoadFile(f, scale);
        if (!tex) return Sprite::FromTexture(Texture::Placeholder(), Sprite::kPixelsPerUnit);
        return Sprite::FromTexture(std::move(tex), Sprite::kPixelsPerUnit * scale);
    });
    store.RegisterLoader<Texture>({".svg", ".png"}, [](const std::filesystem::path& f) -> std::shared_ptr<Texture> {
        return Texture::LoadFile(f, f.extension() == ".svg" ? g_svgScale : 1.f);
    });
}

namespace {
void ReportMissing(const char* kind, std::string_view path) { Log::Error("{} not found: {}", kind, path); }
}  // namespace

std::shared_ptr<Sprite> LoadSprite(std::string_view path) {
    auto s = AssetStore::Get().Load<Sprite>(path);
    if (!s) ReportMissing("sprite", path);
    return s;
}

std::shared_ptr<Texture> LoadTexture(std::string_view path) {
    auto t = AssetStore::Get().Load<Texture>(path);
    if (!t) ReportMissing("texture", path);
    return t;
}

}  // namespace eng
