#include "render/TextMetrics.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(TextMetrics, DecodesUtf8ByCodePointAndReplacesMalformedBytes) {
    EXPECT_EQ(TextMetrics::decodeUtf8("a\xC3\x97"
                                      "b"),
              (std::vector<uint32_t>{'a', 0xD7, 'b'}));
    EXPECT_EQ(TextMetrics::decodeUtf8("\xE4\xB8\xAD"), (std::vector<uint32_t>{0x4E2D}));
    EXPECT_EQ(TextMetrics::decodeUtf8("\xF0\x9F\x98\x80"), (std::vector<uint32_t>{0x1F600}));
    // A lone continuation byte, a truncated sequence and an overlong form.
    EXPECT_EQ(TextMetrics::decodeUtf8("\x80x"), (std::vector<uint32_t>{0xFFFD, 'x'}));
    EXPECT_EQ(TextMetrics::decodeUtf8("x\xE4\xB8"), (std::vector<uint32_t>{'x', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(TextMetrics::decodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    for (uint32_t cp : {0x41u, 0xD7u, 0x4E2Du, 0x1F600u})
        EXPECT_EQ(TextMetrics::decodeUtf8(TextMetrics::encodeUtf8(cp)), std::vector<uint32_t>{cp});
}

TEST(TextMetrics, AdvancesByScript) {
    struct Case {
        const char* text;
        float size;
        float width;
    };
    const Case cases[] = {
        {"Hello", 20, 50},  // ASCII: 0.5 em
        {"\xC3\x97"
         "5",
         30, 30},                              // "×5": Latin-1 counts as Latin
        {"\xE4\xB8\xAD\xE6\x96\x87", 20, 40},  // two CJK ideographs: 1 em each
        {"\xE3\x81\x82\xEA\xB0\x80", 10, 20},  // hiragana + Hangul
        {"\xEF\xBC\xA1", 10, 10},              // fullwidth A
        {"\xD0\x96", 10, 6},                   // Cyrillic: 0.6 em
        {"\xE0\xB8\x81", 10, 6},               // Thai: 0.6 em
        {"", 20, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TextMetrics::textWidth(c.text, c.size), c.width) << c.text;
}

TEST(TextMetrics, LineHeightIsCeilOfOneAndAQuarterSize) {
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(20), 25);
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(30), 38);  // 37.5 rounds up
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(22), 28);  // 27.5 rounds up
    // Sizes of zero or below are clamped to 1.
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(0), 2);
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(-4), 2);
    EXPECT_FLOAT_EQ(TextMetrics::advance('a', -4), 0.5f);
}

TEST(TextMetrics, ContentIsWidestLineByLineCount) {
    const TextLayout l = TextMetrics::layout("ab\nabcd\n", 20, 0);
    ASSERT_EQ(l.lines.size(), 3u);  // the trailing "\n" opens an empty line
    EXPECT_EQ(l.lines[1].text, "abcd");
    EXPECT_FLOAT_EQ(l.width, 40);
    EXPECT_FLOAT_EQ(l.height, 75);
    const TextLayout empty = TextMetrics::layout("", 20, 100);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_FLOAT_EQ(empty.height, 0);
}

TEST(TextMetrics, WrapsAtSpacesWideGlyphsAndInsideLongWords) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    };
    // Size 10: narrow glyphs 5 wide, wide glyphs 10.
    const Case cases[] = {
        {"aaa bbb ccc", 40, {"aaa bbb", "ccc"}},  // "aaa bbb" = 35 fits, the space at the break goes
        {"aaa bbb", 35, {"aaa bbb"}},             // exactly the width fits
        {"aaa bbb", 34, {"aaa", "bbb"}},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},  // a word wider than the width breaks per glyph
        {"ab abcdefghij", 20, {"ab", "abcd", "efgh", "ij"}},
        {"\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80", 25, {"\xE4\xB8\x80\xE4\xB8\x80", "\xE4\xB8\x80"}},
        {"ab\xE4\xB8\x80\xE4\xB8\x80", 20, {"ab\xE4\xB8\x80", "\xE4\xB8\x80"}},  // a break between wide glyphs
        {"abc   ", 15, {"abc"}},  // trailing spaces that do not fit are dropped
        {"  ab", 100, {"  ab"}},  // leading spaces stay
        {"x", 1, {"x"}},          // one glyph per line at least
        {"aa bb\ncc", 100, {"aa bb", "cc"}},
    };
    for (const Case& c : cases) {
        const TextLayout l = TextMetrics::layout(c.text, 10, c.wrap);
        std::vector<std::string> got;
        for (const TextLine& line : l.lines) got.push_back(line.text);
        EXPECT_EQ(got, c.lines) << c.text << " at " << c.wrap;
        EXPECT_FLOAT_EQ(l.height, static_cast<float>(c.lines.size()) * 13) << c.text;
    }
}

TEST(TextMetrics, ShrinkingTheSizeShrinksTheWrappedHeight) {
    // The fitting loops shrink by 2 until the wrapped text fits 100 x 40.
    const std::string text = "Collect all the jewels before the moves run out";
    float size = 30;
    int rounds = 0;
    while (TextMetrics::layout(text, size, 100).height > 40 && rounds < 100) {
        size -= 2;
        ++rounds;
    }
    EXPECT_LT(rounds, 100);
    EXPECT_GT(size, 0);
    const TextLayout fitted = TextMetrics::layout(text, size, 100);
    EXPECT_LE(fitted.height, 40);
    EXPECT_LE(fitted.width, 100);
    EXPECT_GT(TextMetrics::layout(text, size + 2, 100).height, 40);
}

TEST(TextMetrics, GlyphMetricsOverrideTheModelWhereTheyHaveAGlyph) {
    GlyphMetrics font;
    font.lineHeight = 36;
    font.advance = [](uint32_t cp, float* a) {
        if (cp < '0' || cp > '9') return false;
        *a = 17;
        return true;
    };
    const TextLayout l = TextMetrics::layout("12a", 30, 0, &font);
    EXPECT_FLOAT_EQ(l.width, 17 + 17 + 15);
    EXPECT_FLOAT_EQ(l.height, 36);
}

}  // namespace
}  // namespace eng
