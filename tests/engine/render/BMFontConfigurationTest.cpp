/*
 * Feeds a small hand-written font description to the parser and checks what comes out. The first
 * test parses text directly, then hands the font's metrics to the text layout, so glyph advances
 * and the fallback for unknown characters are tested together. The second goes through files in
 * the scratch folder, covering path resolution, caching and refusal.
 */
#include "render/BMFontConfiguration.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

class BMFontConfigurationTest : public test::RenderTest {};

// Id 215 is the multiplication sign, C3 97 in UTF-8. The space has an empty box but still advances
// by 9, and the negative size must come out as 32.
const char* kFnt =
    "info face=\"digits font\" size=-32 bold=0 italic=0 charset=\"\" unicode=1\r\n"
    "common lineHeight=40 base=32 scaleW=128 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"digits.png\"\r\n"
    "chars count=3\r\n"
    "char id=48   x=1 y=2 width=18 height=30 xoffset=1 yoffset=4 xadvance=20 page=0 chnl=15\r\n"
    "char id=215  x=21 y=2 width=16 height=30 xoffset=0 yoffset=4 xadvance=16 page=0 chnl=15\r\n"
    "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\r\n"
    "kernings count=0\r\n";

TEST_F(BMFontConfigurationTest, ParsesGlyphsPagesAndLineHeight) {
    BMFontConfiguration font;
    ASSERT_TRUE(font.parse(kFnt, "/fonts/"));
    EXPECT_EQ(font.face(), "digits font");
    EXPECT_EQ(font.size(), 32);
    EXPECT_EQ(font.lineHeight(), 40);
    EXPECT_EQ(font.base(), 32);
    EXPECT_EQ(font.pages(), std::vector<std::string>{"/fonts/digits.png"});
    EXPECT_EQ(font.glyphCount(), 3u);
    const BMFontGlyph* zero = font.glyph('0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->x, 1);
    EXPECT_EQ(zero->width, 18);
    EXPECT_EQ(zero->yOffset, 4);
    EXPECT_EQ(zero->xAdvance, 20);
    EXPECT_EQ(font.glyph('A'), nullptr);

    // "0×0 A": the font's advances where it has glyphs, the model for 'A'
    // at the label's size (30).
    const GlyphMetrics m = font.metrics();
    // The literal is split because a hex escape takes in every hex digit after it, so the next '0'
    // would join \x97.
    const TextLayout l = TextMetrics::layout(
        "0\xC3\x97"
        "0 A",
        30, 0, &m);
    // 'A' has no glyph and counts as half of 30, giving 80 in total.
    EXPECT_FLOAT_EQ(l.width, 20 + 16 + 20 + 9 + 15);
    EXPECT_FLOAT_EQ(l.height, 40);
}

TEST_F(BMFontConfigurationTest, LoadsThroughSearchPathsCachesAndRefusesBadFiles) {
    writeScratch("fonts/good.fnt", std::string(kFnt));
    writeScratch("fonts/bad.fnt", std::string("info face=\"x\"\nchar id=48 xadvance=3\n"));
    auto a = BMFontConfiguration::load("fonts/good.fnt");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->pages().front(), (m_scratch / "fonts/digits.png").string());
    EXPECT_EQ(BMFontConfiguration::load("fonts/good.fnt"), a);
    // Clearing here makes the count cover just the two failed loads, one line each.
    m_log.clear();
    EXPECT_EQ(BMFontConfiguration::load("fonts/bad.fnt"), nullptr);
    EXPECT_EQ(BMFontConfiguration::load("fonts/none.fnt"), nullptr);
    EXPECT_EQ(m_log.lineCount(), 2) << m_log.text();
}

}  // namespace
}  // namespace eng
