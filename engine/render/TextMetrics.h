#pragma once
// The one text-metrics model every back-end shares, for labels and UI text
// alike. Text is measured by code point: ASCII and Latin letters advance
// 0.5 x size, wide code points (CJK, kana, Hangul, fullwidth forms) 1.0 x
// size, anything else 0.6 x size. A line is ceil(1.25 x size) high and "\n"
// starts a new one. A bitmap font replaces the advances and the line height
// with its own where it has them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct TextLine {
    std::string text;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x line height
    float lineHeight = 0.0f;
};

// Glyph metrics that override the model (a loaded bitmap font). advance()
// returns false for a code point the font lacks; the model then applies.
struct GlyphMetrics {
    std::function<bool(uint32_t codePoint, float* advance)> advance;
    float lineHeight = 0.0f;  // 0 = the model's
};

class TextMetrics {
public:
    // Code points of a UTF-8 text; a malformed byte becomes U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);
    static std::string encodeUtf8(uint32_t codePoint);

    static bool isWide(uint32_t codePoint);
    static bool isLatin(uint32_t codePoint);

    // A font size of 0 or less counts as 1.
    static float clampSize(float size);
    static float advance(uint32_t codePoint, float size);
    static float lineHeight(float size);
    static float textWidth(const std::string& text, float size, const GlyphMetrics* glyphs = nullptr);

    // Lays the text out; wrapWidth <= 0 means no wrapping. Lines break at
    // spaces (dropped at the break) or around wide glyphs; a word wider than
    // the wrap width is broken between glyphs.
    static TextLayout layout(const std::string& text, float size, float wrapWidth,
                             const GlyphMetrics* glyphs = nullptr);
};

}  // namespace eng
