#include "render/TextMetrics.h"

#include <algorithm>
#include <cmath>

#include "base/Utf8.h"

namespace eng {
namespace {

constexpr float kEpsilon = 1e-4f;

struct Glyph {
    uint32_t cp;
    float advance;
};

float glyphAdvance(uint32_t cp, float size, const GlyphMetrics* glyphs) {
    float a = 0.0f;
    if (glyphs && glyphs->advance && glyphs->advance(cp, &a)) return a;
    return TextMetrics::advance(cp, size);
}

std::string textOf(const std::vector<Glyph>& glyphs, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += TextMetrics::encodeUtf8(glyphs[i].cp);
    return out;
}

float widthOf(const std::vector<Glyph>& glyphs, size_t from, size_t to) {
    float w = 0.0f;
    for (size_t i = from; i < to; ++i) w += glyphs[i].advance;
    return w;
}

// Greedy wrapping of one paragraph (no "\n" inside).
void wrapParagraph(const std::vector<Glyph>& g, float wrap, std::vector<TextLine>* out) {
    if (wrap <= 0.0f) {
        out->push_back(TextLine{textOf(g, 0, g.size()), widthOf(g, 0, g.size())});
        return;
    }
    size_t lineStart = 0;  // first glyph of the current line
    size_t lineEnd = 0;    // one past the last glyph placed on it
    float lineWidth = 0.0f;
    auto newLine = [&](size_t next) {
        out->push_back(TextLine{textOf(g, lineStart, lineEnd), lineWidth});
        lineStart = lineEnd = next;
        lineWidth = 0.0f;
    };
    size_t i = 0;
    while (i < g.size()) {
        // Spaces before the next token; the token is one wide glyph or a run
        // of narrow glyphs up to the next space or wide glyph.
        size_t spaceEnd = i;
        while (spaceEnd < g.size() && g[spaceEnd].cp == ' ') ++spaceEnd;
        size_t tokenEnd = spaceEnd;
        if (tokenEnd < g.size() && TextMetrics::isWide(g[tokenEnd].cp)) {
            ++tokenEnd;
        } else {
            while (tokenEnd < g.size() && g[tokenEnd].cp != ' ' && !TextMetrics::isWide(g[tokenEnd].cp)) ++tokenEnd;
        }
        const bool lineEmpty = lineEnd == lineStart;
        if (!lineEmpty && lineWidth + widthOf(g, i, tokenEnd) > wrap + kEpsilon) {
            if (spaceEnd == tokenEnd) break;  // trailing spaces that do not fit are dropped
            newLine(spaceEnd);                // the spaces stay at the break
            i = spaceEnd;
        }
        if (lineWidth + widthOf(g, i, tokenEnd) <= wrap + kEpsilon) {
            lineWidth += widthOf(g, i, tokenEnd);
            lineEnd = i = tokenEnd;
            continue;
        }
        // Wider than a whole line: break between glyphs, one glyph at least.
        for (; i < tokenEnd; ++i) {
            if (lineEnd > lineStart && lineWidth + g[i].advance > wrap + kEpsilon) newLine(i);
            lineWidth += g[i].advance;
            lineEnd = i + 1;
        }
    }
    newLine(g.size());
}

}  // namespace

std::vector<uint32_t> TextMetrics::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) out.push_back(Utf8::decodeAt(text, i));
    return out;
}

std::string TextMetrics::encodeUtf8(uint32_t cp) {
    std::string out;
    Utf8::append(out, cp);
    return out;
}

bool TextMetrics::isWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) ||  // Hangul Jamo leading consonants
           (cp >= 0x2E80 && cp <= 0x303E) ||  // CJK radicals, symbols and punctuation
           (cp >= 0x3041 && cp <= 0x33FF) ||  // kana, Bopomofo, Hangul compatibility Jamo, CJK compatibility
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK unified ideographs
           (cp >= 0xA960 && cp <= 0xA97F) ||  // Hangul Jamo extended A
           (cp >= 0xAC00 && cp <= 0xD7A3) ||  // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||  // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||  // fullwidth forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) ||  // fullwidth signs
           (cp >= 0x20000 && cp <= 0x3FFFD);  // CJK extensions B and later
}

bool TextMetrics::isLatin(uint32_t cp) {
    return cp < 0x80 ||                     // ASCII
           (cp >= 0xA0 && cp <= 0x24F) ||   // Latin-1 supplement, extended A and B
           (cp >= 0x1E00 && cp <= 0x1EFF);  // Latin extended additional
}

float TextMetrics::clampSize(float size) { return (size > 0.0f && std::isfinite(size)) ? size : 1.0f; }

float TextMetrics::advance(uint32_t cp, float size) {
    size = clampSize(size);
    if (isLatin(cp)) return 0.5f * size;
    if (isWide(cp)) return size;
    return 0.6f * size;
}

float TextMetrics::lineHeight(float size) { return std::ceil(1.25f * clampSize(size)); }

float TextMetrics::textWidth(const std::string& text, float size, const GlyphMetrics* glyphs) {
    float w = 0.0f;
    for (uint32_t cp : decodeUtf8(text)) w += glyphAdvance(cp, size, glyphs);
    return w;
}

TextLayout TextMetrics::layout(const std::string& text, float size, float wrapWidth, const GlyphMetrics* glyphs) {
    TextLayout result;
    result.lineHeight = (glyphs && glyphs->lineHeight > 0.0f) ? glyphs->lineHeight : lineHeight(size);
    if (text.empty()) return result;
    std::vector<Glyph> paragraph;
    auto endParagraph = [&]() {
        wrapParagraph(paragraph, wrapWidth, &result.lines);
        paragraph.clear();
    };
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n') {
            endParagraph();
            continue;
        }
        paragraph.push_back(Glyph{cp, glyphAdvance(cp, size, glyphs)});
    }
    endParagraph();
    for (const TextLine& line : result.lines) result.width = std::max(result.width, line.width);
    result.height = static_cast<float>(result.lines.size()) * result.lineHeight;
    return result;
}

}  // namespace eng
