/*
 * Builds sprites from textures and connects the Sprite and Texture kinds to the asset store. The
 * raster scale held here is read by the loaders and by FromMemory, which multiply the pixels per
 * unit by it so that FromTexture can divide it out again. A changed scale unloads both cached
 * kinds, so later loads decode at the new density.
 */
#include "engine/render/Sprite.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {
float g_svgScale = 1.f;
}

void SetSvgRasterScale(float scale) {
    // Zero, negative and NaN scales all fail the comparison and become 1.
    scale = scale > 0 ? scale : 1.f;
    if (scale == g_svgScale) return;
    g_svgScale = scale;
    // Pictures loaded at the old density are dropped from the cache (those in use live on).
    AssetStore::Get().UnloadKind<Sprite>();
    AssetStore::Get().UnloadKind<Texture>();
}
float SvgRasterScale() { return g_svgScale; }

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float ppu, Vec2 pivot) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, tex->width(), tex->height()};
    s->pixelsPerUnit = ppu;
    // An SVG rasterised larger keeps its world size: its own size over the unscaled density.
    const float logicalPpu = ppu / tex->rasterScale();
    // A 64 px wide SVG at scale 2 arrives with ppu 128 and raster scale 2: logicalPpu is 64 and
    // the width 64 / 64 = 1 unit.
    s->size = {tex->logicalWidth() / logicalPpu, tex->logicalHeight() / logicalPpu};
    s->pivot = pivot;
    s->texture = std::move(tex);
    return s;
}

Vec2 Sprite::NativeSize() const {
    if (!texture) return {static_cast<float>(rect.w), static_cast<float>(rect.h)};
    // The stored size is exact where a division is not: 5 px at scale 1.5 rasterises to 8 texels,
    // and 8 / 1.5 would give 5.33.
    if (rect.x == 0 && rect.y == 0 && rect.w == texture->width() && rect.h == texture->height())
        return {static_cast<float>(texture->logicalWidth()), static_cast<float>(texture->logicalHeight())};
    const float k = texture->rasterScale();
    return {rect.w / k, rect.h / k};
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
        // The placeholder is 32 texels wide, so it shows as half a unit.
        if (!tex) return Sprite::FromTexture(Texture::Placeholder(), Sprite::kPixelsPerUnit);
        return Sprite::FromTexture(std::move(tex), Sprite::kPixelsPerUnit * scale);
    });
    store.RegisterLoader<Texture>({".svg", ".png"}, [](const std::filesystem::path& f) -> std::shared_ptr<Texture> {
        // A failed load stays nullptr here, without the checkerboard.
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
