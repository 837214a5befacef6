// Pictures rasterised at the screen's pixel density: more texels, the same size everywhere else
// (sprites' world size, UI native size), so layout and hit areas match a density-1 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "kit/TestWorld.h"

using namespace eng;

namespace {

// Puts the density and the decoding back however a test ends.
struct Density {
    // Sets both settings for the life of the object, so a test picks its density by declaring one;
    // decoding stays on unless a test asks for sizes only.
    explicit Density(float scale, bool decode = true) {
        Texture::SetDecodePixels(decode);
        SetSvgRasterScale(scale);
    }
    // Also runs when a failed ASSERT leaves the test early. It goes back to the fixed defaults, 1
    // and decoding on, not to what was set before, so two of these should not be nested.
    ~Density() {
        SetSvgRasterScale(1.f);
        Texture::SetDecodePixels(true);
    }
};

struct Shipped {
    const char* path;
    int w, h;  // its own size in pixels
};
// Odd, tall, wide, tiny and screen-sized pictures.
constexpr Shipped kPictures[] = {
    {"Img/PassPin", 30, 46}, {"Img/CountBadge", 46, 40}, {"Img/BtnFree", 176, 92},
    {"Img/Bullet0", 16, 16}, {"Img/DoorV0", 32, 64},     {"Img/MenuBg", 360, 640},
};

}  // namespace

TEST(SvgDensity, ShippedPicturesKeepTheirSizesAtEveryDensity) {
    testkit::TestWorld w;
    for (bool decode : {true, false})
        for (float scale : {1.f, 2.f, 3.f, 2.75f}) {
            // Made anew for each pass, so the density returns to 1 before the next one is set.
            Density density(scale, decode);
            for (const Shipped& p : kPictures) {
                SCOPED_TRACE(testing::Message() << p.path << " at " << scale << (decode ? "" : " size only"));
                auto sprite = LoadSprite(p.path);
                ASSERT_TRUE(sprite && sprite->texture);
                // Denser texels...
                EXPECT_EQ(sprite->texture->width(), static_cast<int>(p.w * scale + 0.5f));
                // Adding 0.5 before the cast rounds to the nearest texel: Img/PassPin at 2.75 is
                // 82.5 by 126.5, so 83 by 127.
                EXPECT_EQ(sprite->texture->height(), static_cast<int>(p.h * scale + 0.5f));
                // ...the same size in world units and UI pixels.
                EXPECT_FLOAT_EQ(sprite->size.x, p.w / Sprite::kPixelsPerUnit);
                EXPECT_FLOAT_EQ(sprite->size.y, p.h / Sprite::kPixelsPerUnit);
                // Must hold even where the texels were rounded: 83 / 2.75 is about 30.18, not 30,
                // so dividing the texel count by the density would not pass.
                EXPECT_FLOAT_EQ(sprite->NativeSize().x, static_cast<float>(p.w));
                EXPECT_FLOAT_EQ(sprite->NativeSize().y, static_cast<float>(p.h));

                GameObject* g = w.Create("Picture");
                auto* rt = g->AddComponent<RectTransform>();
                auto* image = g->AddComponent<Image>();
                image->sprite = sprite;
                // The sprite is assigned first because the native size comes from it.
                image->SetNativeSize();
                EXPECT_FLOAT_EQ(rt->sizeDelta().x, static_cast<float>(p.w));
                EXPECT_FLOAT_EQ(rt->sizeDelta().y, static_cast<float>(p.h));
            }
        }
}

TEST(SvgDensity, ChangingTheDensityLoadsPicturesAgainAtTheNewOne) {
    testkit::TestWorld w;
    Density density(1.f);
    auto at1 = LoadSprite("Img/PassPin");
    ASSERT_TRUE(at1);
    EXPECT_EQ(LoadSprite("Img/PassPin"), at1) << "cached while the density holds";
    // The path stays the same and only the density changes, so a cache that looked at the path
    // alone would hand back the 30 texel picture.
    SetSvgRasterScale(3.f);
    auto at3 = LoadSprite("Img/PassPin");
    ASSERT_TRUE(at3);
    EXPECT_EQ(at3->texture->width(), 90);
    EXPECT_EQ(at1->texture->width(), 30) << "a picture in use is left as it is";
    SetSvgRasterScale(1.f);
    EXPECT_EQ(LoadSprite("Img/PassPin")->texture->width(), 30);
}

TEST(SvgDensity, PngsAndBadDensitiesStayAtTheirOwnSize) {
    const auto file = std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render/Img/Yellow.png";
    auto plain = Texture::LoadFile(file, 1.f), asked3 = Texture::LoadFile(file, 3.f);
    ASSERT_TRUE(plain && asked3);
    EXPECT_EQ(asked3->width(), plain->width());
    // The scale reported is the one used, not the 3 asked for; with unenlarged pixels, a 3 here
    // would make a size divided by it a third too small.
    EXPECT_FLOAT_EQ(asked3->rasterScale(), 1.f);
    EXPECT_FLOAT_EQ(Sprite::FromTexture(asked3)->NativeSize().x, static_cast<float>(plain->width()));
    // Zero and negative densities fall back to 1.
    for (float bad : {0.f, -2.f}) {
        Density density(bad);
        EXPECT_FLOAT_EQ(SvgRasterScale(), 1.f) << bad;
    }
}
