/*
 * Checks the sizes that text widgets measure, the record a drawn text leaves in the renderer, and
 * the calls an edit box makes to its delegate. The sizes follow a simple metric model, so expected
 * values can be worked out by hand. Most checks read a widget straight after its setters; only the
 * drawing test puts one in the scene and steps a frame. The edit box is fed simulated input, and a
 * recording delegate keeps the calls in order.
 */
#include <gmock/gmock.h>

#include "core/Renderer.h"
#include "ui/EditBox.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "UIArt.h"

namespace eng {
namespace ui {
namespace {

using TextTest = UIArtFixture;

// A wide code point advances the full font size, so two of them at 20 measure 40. In the wrapped
// case "aaaa bbbb" is 9 x 10 = 90 and fits the width of 100, while the whole text would need 140,
// so there are two lines of 25. Size 0 measures as 1: 4 x 0.5 = 2 wide and ceil(1.25) = 2 high.
TEST_F(TextTest, SizeFollowsTheTextMetrics) {
    struct Case {
        const char* what;
        std::string text;
        int fontSize;
        Size area;
        Size expected;
    } cases[] = {
        // ASCII advances 0.5 x size, a line is ceil(1.25 x size).
        {"one line", "Hello", 20, Size::ZERO, Size(50, 25)},
        {"two lines by newline", "ab\nabcd", 20, Size::ZERO, Size(40, 50)},
        {"wide code points", "\xE4\xBD\xA0\xE5\xA5\xBD", 20, Size::ZERO, Size(40, 25)},
        {"wrapped at the area width", "aaaa bbbb cccc", 20, Size(100, 0), Size(90, 50)},
        {"area (0, 0) keeps one line", "aaaa bbbb cccc", 20, Size::ZERO, Size(140, 25)},
        {"font size 0 counts as 1", "abcd", 0, Size::ZERO, Size(2, 2)},
    };
    for (const Case& c : cases) {
        Text* text = Text::create(c.text, "DroidSans", c.fontSize);
        ASSERT_NE(text, nullptr);
        text->setTextAreaSize(c.area);
        EXPECT_EQ(text->getContentSize(), c.expected) << c.what;
        // The getter returns the size as it was given: the last case measures as 1 but still reads
        // back 0.
        EXPECT_EQ(text->getFontSize(), c.fontSize) << c.what;
    }
}

TEST_F(TextTest, ShrinkingTheFontShrinksTheSizeEffectsDoNot) {
    Text* text = Text::create("aaaa bbbb cccc", "", 20);
    text->setTextAreaSize(Size(100, 0));
    ASSERT_EQ(text->getContentSize().height, 50);
    text->enableShadow(Color4B(12, 140, 64, 156), Size(2, -2), 0);
    text->enableOutline(Color4B(12, 66, 140, 255), 2);
    EXPECT_EQ(text->getContentSize().height, 50);
    EXPECT_TRUE(text->isShadowEnabled());
    EXPECT_EQ(text->getOutlineSize(), 2);
    // The fitting loop of the text helpers: shrink by 2 until it fits 30
    // high. At 14 the whole text fits the 100 width on one line.
    while (text->getContentSize().height > 30) text->setFontSize(text->getFontSize() - 2);
    // The text has 14 characters, so it is 126 wide at 18 and 112 at 16, both still two lines. At
    // 14 it is 14 x 7 = 98 wide, and ceil(17.5) = 18 high.
    EXPECT_EQ(text->getFontSize(), 14);
    EXPECT_EQ(text->getContentSize(), Size(98, 18));

    // A fixed size holds whatever the text.
    text->ignoreContentAdaptWithSize(false);
    // This size holds only because adapting is off; otherwise setString would measure the widget
    // again.
    text->setContentSize(Size(300, 40));
    text->setString("x");
    EXPECT_EQ(text->getContentSize(), Size(300, 40));
}

TEST_F(TextTest, TextDrawsItsStringWithTheWidgetNameAndColours) {
    Text* text = Text::create("Score", "DroidSans", 20);
    text->setName("Score");
    text->setPosition(200, 100);
    text->setTextColor(Color4B(255, 0, 0, 255));
    text->setColor(Color3B(0, 255, 0));
    scene->addChild(text);
    step();
    // The record carries the widget's name, which is how it is found here, and exists only once a
    // frame has been drawn.
    auto records = director->getRenderer()->findRecordsByName("Score");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, "Score");
    // The record shows the colour from setColor; the text colour is a separate value and stays
    // red.
    EXPECT_EQ(records[0].color, Color3B(0, 255, 0));
    EXPECT_EQ(text->getTextColor(), Color4B(255, 0, 0, 255));
}

TEST_F(TextTest, BitmapFontTextMeasuresWithTheFont) {
    TextBMFont* text = TextBMFont::create("+5", UIArt::fixture("fonts/super-30_1.fnt"));
    ASSERT_NE(text, nullptr);
    // "5" advances 20 in the font, "+" is not in it and falls back to the
    // model (0.5 x the font's size 30); the line is the font's 36.
    EXPECT_EQ(text->getContentSize(), Size(35, 36));
    text->setString("12");
    EXPECT_EQ(text->getContentSize(), Size(40, 36));
    EXPECT_EQ(text->getString(), "12");
}

// All callbacks append to one list, so a single comparison checks both their order and their text.
// The return entry reads the box itself, which shows that the text is already stored by then.
class RecordingEditDelegate : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(EditBox* box) override { calls.push_back("return " + box->getText()); }
    std::vector<std::string> calls;
};

TEST_F(TextTest, EditBoxStubTellsItsDelegate) {
    EditBox* box = EditBox::create(Size(300, 60), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(300, 60));
    RecordingEditDelegate delegate;
    box->setDelegate(&delegate);
    box->setInputMode(EditBox::InputMode::NUMERIC);
    box->setPlaceHolder("level");
    box->setFontColor(Color3B(10, 20, 30));
    box->setTag(7);

    box->simulateInput("12a3");
    // Numeric mode drops the "a" before the delegate hears of the change.
    EXPECT_THAT(delegate.calls, testing::ElementsAre("began", "changed 123", "ended", "return 123"));
    EXPECT_EQ(box->getText(), "123");

    delegate.calls.clear();
    box->setInputMode(EditBox::InputMode::ANY);
    box->setMaxLength(3);
    // The length limit counts code points, not bytes: the first character takes three bytes but
    // counts once, which leaves room for "ab". The literal is split because a hex escape would
    // otherwise take in the letters after it as more digits. Passing false leaves the editing
    // open, so neither "ended" nor "return" follows.
    box->simulateInput(
        "\xE4\xBD\xA0"
        "abcd",
        false);
    EXPECT_THAT(delegate.calls, testing::ElementsAre("began",
                                                     "changed \xE4\xBD\xA0"
                                                     "ab"));
    EXPECT_EQ(box->getPlaceHolder(), "level");
    // A colour given without alpha reads back as fully opaque.
    EXPECT_EQ(box->getFontColor(), Color4B(10, 20, 30, 255));
}

}  // namespace
}  // namespace ui
}  // namespace eng
