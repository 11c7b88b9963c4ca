/*
 * Checks how labels measure, wrap and report themselves to the renderer. For system and TrueType
 * fonts the expected sizes come from a simple model: half the font size for a Latin letter, digit
 * or space, the full size for a CJK glyph, and 1.25 times the size, rounded up, for a line. Bitmap
 * fonts use the advances and line height from their own file. Setters take effect on the next size
 * query, so most tests need no frame.
 */
#include "render/Label.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

class LabelTest : public test::RenderNodeTest {};

TEST_F(LabelTest, SystemFontContentFollowsTheMetricsModel) {
    Label* l = Label::createWithSystemFont("Level 12", "DroidSans", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::SYSTEM_FONT);
    // Eight characters of 10 each, and 20 * 1.25 = 25.
    EXPECT_EQ(l->getContentSize(), Size(80, 25));
    l->setString("\xE5\x85\xB3\xE5\x8D\xA1 12");  // two CJK glyphs, a space, two digits
    EXPECT_EQ(l->getContentSize(), Size(20 + 20 + 10 + 10 + 10, 25));
    l->setSystemFontSize(30);
    EXPECT_FLOAT_EQ(l->getSystemFontSize(), 30);
    // 37.5 is rounded up.
    EXPECT_EQ(l->getContentSize().height, 38);
    // Shadow and outline never change the size.
    const Size before = l->getContentSize();
    l->enableShadow(Color4B::BLACK, Size(2, -2), 1);
    l->enableOutline(Color4B::RED, 2);
    EXPECT_EQ(l->getContentSize(), before);
    EXPECT_TRUE(l->isShadowEnabled());
    l->setSystemFontSize(-3);  // the fitting loops may go below zero
    // Sizes below 1 are raised to 1, so the content keeps a positive width.
    EXPECT_FLOAT_EQ(l->getSystemFontSize(), 1);
    EXPECT_GT(l->getContentSize().width, 0);
}

TEST_F(LabelTest, DimensionsAndMaxLineWidthWrap) {
    Label* l = Label::createWithSystemFont("one two three", "", 10, Size(40, 0));
    // At size 10 each character is 5 wide, so the whole text would need 65. A line is 12.5 high,
    // rounded up to 13, which makes 26 for two.
    EXPECT_EQ(l->getStringNumLines(), 2);  // "one two" = 35, "three"
    EXPECT_EQ(l->getContentSize(), Size(35, 26));
    // Zero means no limit, so the text goes back to one line.
    l->setDimensions(0, 0);
    EXPECT_EQ(l->getStringNumLines(), 1);
    l->setMaxLineWidth(20);
    // Four characters fit in 20, so a longer word is broken inside.
    EXPECT_EQ(l->getStringNumLines(), 4);  // "one", "two", "thre", "e"
    EXPECT_EQ(l->getContentSize(), Size(20, 52));
}

TEST_F(LabelTest, BitmapFontsMeasureWithTheirOwnGlyphsAndMissingFilesGiveNull) {
    // The '3' stands in its own literal, or the hex escape before it would take it in as another
    // digit.
    Label* l = Label::createWithBMFont("fonts/super-30_1.fnt",
                                       "12\xC3\x97"
                                       "3");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::BMFONT);
    auto font = BMFontConfiguration::load("fonts/super-30_1.fnt");
    ASSERT_NE(font, nullptr);
    float want = 0;
    for (uint32_t cp : TextMetrics::decodeUtf8("12\xC3\x97"
                                               "3"))
        want += static_cast<float>(font->glyph(cp)->xAdvance);
    EXPECT_FLOAT_EQ(l->getContentSize().width, want);
    EXPECT_FLOAT_EQ(l->getContentSize().height, static_cast<float>(font->lineHeight()));
    m_log.clear();
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "1"), nullptr);
    EXPECT_TRUE(m_log.contains("fonts/none.fnt"));
    EXPECT_EQ(Label::createWithTTF("x", "fonts/NoSuchFont.ttf", 20), nullptr);
    // The content is no real font, yet the label is made and measured by the model, so creation
    // depends on the file being found.
    writeScratch("fonts/Game.ttf", std::string("ttf"));
    Label* ttf = Label::createWithTTF("ab", "fonts/Game.ttf", 20);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getContentSize(), Size(20, 25));
}

TEST_F(LabelTest, TheGameFontInThePackMakesTrueTypeLabels) {
    // The font is an optional part of the pack, so its absence skips the test instead of failing
    // it.
    if (!std::filesystem::exists(test::generatedPack() + "fonts/DroidSansFallback.ttf"))
        GTEST_SKIP() << "the game font is not packaged (fonts-droid-fallback missing)";
    Label* l = Label::createWithTTF("\xE5\x85\xB3 1", "fonts/DroidSansFallback.ttf", 24);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getLabelType(), Label::LabelType::TTF);
    EXPECT_EQ(l->getContentSize(), Size(24 + 12 + 12, 30));
}

TEST_F(LabelTest, TheDrawRecordCarriesTextLinesAndLook) {
    // "a b" needs 30 but only 15 is allowed, so it breaks into two lines of one character.
    Label* l = Label::createWithSystemFont("a b", "DroidSans-Bold", 20, Size(15, 0), TextHAlignment::CENTER,
                                           TextVAlignment::CENTER);
    l->setTextColor(Color4B(10, 20, 30, 255));
    l->setPosition(200, 100);
    scene->addChild(l);
    step();
    auto records = renderer()->findRecords(Label::kDrawKind);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, "a b");
    auto info = std::static_pointer_cast<const LabelDrawInfo>(records[0].payload);
    EXPECT_EQ(info->font, "DroidSans-Bold");
    ASSERT_EQ(info->layout.lines.size(), 2u);
    EXPECT_EQ(info->layout.lines[1].text, "b");
    EXPECT_EQ(info->hAlign, TextHAlignment::CENTER);
    EXPECT_EQ(info->textColor.g, 20);
    // The label is centred on its position. Its box is as wide as the widest line, 10, not the 15
    // it was allowed.
    EXPECT_EQ(records[0].worldRect, Rect(200 - 5, 100 - 25, 10, 50));
}

}  // namespace
}  // namespace eng
