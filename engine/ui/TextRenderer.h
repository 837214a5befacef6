#pragma once
// Label pictures for UI texts: rasterised with SDL2_ttf in the game's font (TextCache's font,
// Font/wqy-microhei.ttc in the asset store, face 0), wrapped to a width, lines aligned left, centre or right.
// Rich text understands <color=#rrggbb>...</color> (and #rrggbbaa) spans, nested.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    int pixelSize = 28;
    float wrapWidth = 0;  ///< pixels; 0: no wrapping (only line breaks)
    int hAlign = 0;       ///< 0 left, 1 centre, 2 right (lines inside the label)
    bool rich = false;
    Color color = Color::White();  ///< colour of the text (outside spans); alpha is ignored
    float lineSpacing = 1;
};

struct TextLabel {
    std::shared_ptr<Texture> texture;  ///< nullptr for empty text or without a font
    int width = 0, height = 0, lines = 0;
};

class TextRenderer {
public:
    /// Splits rich text into coloured runs; unknown or broken tags stay as text.
    static std::vector<TextRun> ParseRich(std::string_view text, Color base);
    /// Rasterises a label. An empty label (and one log line per run) when the font is missing.
    static TextLabel Render(std::string_view text, const TextStyle& style);
    /// How many labels have been rasterised (tests and the profiler check the cache with it).
    static long renderCount();
};

}  // namespace eng
