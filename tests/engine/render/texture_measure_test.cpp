// Images measured without decoding (a process that never draws) must come out the size the
// decoder gives them, or sprites, hit areas and everything sized from them would differ.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Texture.h"

using namespace eng;

namespace {

// Binary mode keeps the bytes as they are on disk, since newline translation would damage a PNG on
// some platforms. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Restores decoding however a test ends.
struct SizeOnlyImages {
    // The switch is static and so shared by the process. If it stayed off, later tests would get
    // textures without pixels.
    SizeOnlyImages() { Texture::SetDecodePixels(false); }
    ~SizeOnlyImages() { Texture::SetDecodePixels(true); }
};

}  // namespace

TEST(TextureMeasure, EveryShippedImageMeasuresAsItDecodesAtEachScale) {
    int images = 0, pngs = 0;
    for (const std::filesystem::path& root :
         {std::filesystem::path(SNOOZE_TEST_ASSETS), std::filesystem::path(SNOOZE_TEST_FIXTURES) / "render"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".svg" && ext != ".png") continue;
            const std::string bytes = ReadAll(entry.path());
            const bool svg = ext == ".svg";
            // Scales such as 0.625 and 1.5 give sizes that are not whole, for example 5 * 0.625 =
            // 3.125, so measuring and decoding must also round alike. PNGs are compared at scale 1
            // only.
            for (float scale : {1.f, 0.625f, 1.5f, 2.f}) {
                if (!svg && scale != 1.f) continue;
                const auto measured = Texture::MeasureImage(bytes, svg, scale);
                const auto decoded = Texture::LoadMemory(bytes, svg, scale);
                // The decoder is checked first, so a broken image is not reported as one that
                // cannot be measured.
                ASSERT_TRUE(decoded) << entry.path();
                ASSERT_TRUE(measured) << entry.path() << " cannot be measured";
                EXPECT_EQ(measured->w, decoded->width()) << entry.path() << " at " << scale;
                EXPECT_EQ(measured->h, decoded->height()) << entry.path() << " at " << scale;
            }
            ++images;
            pngs += !svg;
        }
    // Without these two counts the test would pass on empty folders, having compared nothing.
    EXPECT_GT(images, 100);
    EXPECT_GT(pngs, 0);
}

TEST(TextureMeasure, HeadersItCannotReadAreLeftToTheDecoder) {
    struct Case {
        const char* what;
        std::string bytes;
        bool svg;
    };
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    // Each entry must yield no size at all rather than a guess. The last one is built with an
    // explicit length of 16 because its zero bytes would otherwise end the string: chunk length,
    // IHDR, width 0, height 4.
    const Case cases[] = {
        {"no svg element", "<html width=\"4\" height=\"4\"/>", true},
        {"no end to the root element", "<svg width=\"4\" height=\"4\"", true},
        {"a width in percent", "<svg width=\"50%\" height=\"4\"/>", true},
        {"a width in another unit", "<svg width=\"4mm\" height=\"4\"/>", true},
        {"a fractional width", "<svg width=\"4.5\" height=\"4\"/>", true},
        {"no height", "<svg width=\"4\" viewBox=\"0 0 4 4\"/>", true},
        {"a zero width", "<svg width=\"0\" height=\"4\"/>", true},
        {"an absurd width", "<svg width=\"99999999999\" height=\"4\"/>", true},
        {"a name that only ends in width", "<svg linewidth=\"4\" height=\"4\"/>", true},
        {"a png cut short", pngSignature + "\0\0\0\rIHDR", false},
        {"not a png", std::string(32, 'x'), false},
        {"a png of width zero", pngSignature + std::string("\0\0\0\rIHDR\0\0\0\0\0\0\0\4", 16), false},
    };
    for (const Case& c : cases) EXPECT_FALSE(Texture::MeasureImage(c.bytes, c.svg)) << c.what;

    // Accepted: either kind of quote, a px suffix, the attributes in any order, and no closing
    // tag, since only the root's opening tag is needed.
    const auto quoted = Texture::MeasureImage("<svg height='3px' width=\"7\">", true);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->w, 7);
    EXPECT_EQ(quoted->h, 3);
}

TEST(TextureMeasure, SizeOnlyTexturesHaveTheSizeAndNoPixelsAndOddOnesAreDecoded) {
    // Must live until the end of the test, as each load below depends on decoding being off.
    SizeOnlyImages sizeOnly;
    const std::string plain =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\"><rect width=\"8\" "
        "height=\"6\" fill=\"red\"/></svg>";
    const auto measured = Texture::LoadMemory(plain, true, 2.f);
    ASSERT_TRUE(measured);
    // The scale applies to measured sizes too: 8 x 6 at 2 gives 16 x 12. The null surface below
    // shows that nothing was decoded.
    EXPECT_EQ(measured->width(), 16);
    EXPECT_EQ(measured->height(), 12);
    EXPECT_EQ(measured->surface(), nullptr);

    // Its size is not in plain pixels: decoded as ever, pixels and all.
    const std::string viewBoxOnly =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 5 9\"><rect width=\"5\" "
        "height=\"9\" fill=\"red\"/></svg>";
    const auto decoded = Texture::LoadMemory(viewBoxOnly, true);
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded->surface(), nullptr);
    EXPECT_EQ(decoded->width(), 5);

    // Garbage can be neither measured nor decoded, so the fallback has to end in a null texture
    // here too.
    EXPECT_FALSE(Texture::LoadMemory("not an image", false)) << "a broken image still fails";
}
