/*
 * Turns a UTF-8 label into one texture in stages: coloured runs, decoded glyphs with their
 * advances, line ranges, then blits onto a single surface. Glyph indices run on through all the
 * runs, so wrapping ignores colour boundaries, and each glyph's byte offsets lead back to the text
 * to draw. Measuring must finish before drawing, because the widest line and the line count fix
 * the surface's size. The only state kept here between calls is the count of finished labels.
 */
#include "engine/ui/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/platform/Log.h"
#include "engine/render/FontCalls.h"
#include "engine/render/TextCache.h"

namespace eng {

namespace {

long gRenders = 0;

TTF_Font* FontFor(int pixelSize) { return TextCache::Get().Font(pixelSize); }

/// Decodes one UTF-8 code point at s[i], advancing i; invalid bytes come out as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte or a sequence cut off by the end consumes one byte only, so the caller's
    // loop still moves on and decoding can pick up at the next byte. The caller must pass i <
    // s.size().
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n;
    return cp;
}

bool BreaksAround(uint32_t cp) { return cp >= 0x2E80; }  // CJK and friends: a line may break on either side

// Clamps and rounds each channel, so 0.5 gives 128. Alpha is fixed at 255, which keeps fades out
// of the rasterised picture.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

struct Glyph {
    size_t begin, end;  // bytes in the run's text
    int run;
    int advance;
    uint32_t cp;
};

}  // namespace

long TextRenderer::renderCount() { return gRenders; }

std::vector<TextRun> TextRenderer::ParseRich(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The top is the colour in force. The base colour at the bottom is never popped, so a surplus
    // closing tag stays as text.
    std::vector<Color> stack{base};
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += cur;
        else runs.push_back({cur, stack.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    std::string value(tag.substr(6));
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                        value = value.substr(1, value.size() - 2);
                    Color c = stack.back();
                    if (Color::FromHex(value.c_str(), c)) {
                        // Pending text must go out before the stack changes, or it would take the
                        // new span's colour.
                        flush();
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that opened no accepted tag is copied like any other character, and scanning
        // resumes right after it, so a real tag further on is still found.
        cur += text[i++];
    }
    flush();
    return runs;
}

TextLabel TextRenderer::Render(std::string_view text, const TextStyle& style) {
    TextLabel out;
    if (text.empty() || style.pixelSize <= 0) return out;
    TTF_Font* font = FontFor(std::clamp(style.pixelSize, 1, 400));
    if (!font) return out;
    const FontCalls& ttf = *Fonts();  // loaded: the font came from it

    std::vector<TextRun> runs =
        style.rich ? ParseRich(text, style.color) : std::vector<TextRun>{{std::string(text), style.color}};
    // Glyphs with their advances, then greedy line breaking.
    std::vector<Glyph> glyphs;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        std::string_view s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            size_t b = i;
            uint32_t cp = NextCodePoint(s, i);
            int adv = 0;
            // A newline, or a glyph whose metrics fail, counts as zero width.
            if (cp != '\n' && ttf.TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = 0;
            glyphs.push_back({b, i, r, adv, cp});
        }
    }
    struct Line {
        size_t first, last;  // glyph range [first, last)
        int width;
    };
    std::vector<Line> lines;
    // A width below one pixel floors to 0, which turns wrapping off.
    const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::floor(style.wrapWidth)) : 0;
    size_t start = 0;
    while (start <= glyphs.size()) {
        int w = 0;
        size_t i = start, lastBreak = start;
        bool hard = false;
        for (; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (g.cp == '\n') {
                hard = true;
                break;
            }
            // The i > start test keeps at least one glyph on a line, so a glyph wider than the
            // limit cannot stall the loop.
            if (wrap > 0 && w + g.advance > wrap && i > start) {
                // Goes back to the last break unless the overflowing glyph allows a break itself;
                // a word with no break is cut here. With wrap 50 and advances of 10, "aaa bbb"
                // overflows at the second b and returns to glyph 4, leaving "aaa" 30 wide.
                if (lastBreak > start && !BreaksAround(g.cp) && g.cp != ' ') i = lastBreak;
                break;
            }
            w += g.advance;
            if (g.cp == ' ' || BreaksAround(g.cp)) lastBreak = i + 1;
            if (i + 1 < glyphs.size() && BreaksAround(glyphs[i + 1].cp)) lastBreak = i + 1;
        }
        size_t end = i;
        // Trailing spaces do not count towards a wrapped line's width.
        size_t visibleEnd = end;
        while (visibleEnd > start && glyphs[visibleEnd - 1].cp == ' ') --visibleEnd;
        int lw = 0;
        for (size_t k = start; k < visibleEnd; ++k) lw += glyphs[k].advance;
        lines.push_back({start, visibleEnd, lw});
        if (hard) {
            start = end + 1;
            // A newline at the very end still opens an empty last line, so "a\n" has two lines.
            if (start == glyphs.size()) {
                lines.push_back({start, start, 0});
                break;
            }
            continue;
        }
        if (end >= glyphs.size()) break;
        start = end;
        while (start < glyphs.size() && glyphs[start].cp == ' ') ++start;  // a wrapped line does not start with spaces
    }

    const int skip = std::max(1, static_cast<int>(std::lround(ttf.TTF_FontLineSkip(font) * style.lineSpacing)));
    // The last line takes the font's height instead of a full skip: skip 30, height 28 and three
    // lines give 88.
    const int height =
        std::max(ttf.TTF_FontHeight(font), skip * static_cast<int>(lines.size()) - (skip - ttf.TTF_FontHeight(font)));
    int width = 1;
    for (auto& l : lines) width = std::max(width, l.width);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return out;
    SDL_FillRect(surf, nullptr, 0);
    int y = 0;
    for (auto& l : lines) {
        int lineW = l.width;
        // Lines align within the widest line, not the wrap width: a 40 pixel line in a 100 pixel
        // label starts at 30 centred, 60 on the right.
        int x = style.hAlign == 1 ? (width - lineW) / 2 : style.hAlign == 2 ? width - lineW : 0;
        size_t k = l.first;
        while (k < l.last) {
            int r = glyphs[k].run;
            size_t b = glyphs[k].begin, e = glyphs[k].end;
            size_t m = k + 1;
            while (m < l.last && glyphs[m].run == r) {
                e = glyphs[m].end;
                ++m;
            }
            std::string piece = runs[r].text.substr(b, e - b);
            int pieceAdvance = 0;
            for (size_t q = k; q < m; ++q) pieceAdvance += glyphs[q].advance;
            if (SDL_Surface* s = ttf.TTF_RenderUTF8_Blended(font, piece.c_str(), ToSdl(runs[r].color))) {
                // Copies pixels with their alpha. Blending onto the transparent surface would
                // darken the glyphs' soft edges.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, y, s->w, s->h};
                SDL_BlitSurface(s, nullptr, surf, &dst);
                SDL_FreeSurface(s);
            }
            // Moves by the measured advances, even if the piece failed to render, so later pieces
            // keep their places.
            x += pieceAdvance;
            k = m;
        }
        y += skip;
    }
    ++gRenders;
    out.texture = std::make_shared<Texture>(surf);
    out.width = width;
    out.height = std::max(1, height);
    out.lines = static_cast<int>(lines.size());
    return out;
}

}  // namespace eng
