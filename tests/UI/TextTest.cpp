/*
 * Checks the text helpers of GameHelper and GameUtils against a font whose glyph widths are
 * predictable, so that font sizes, positions and scales can be worked out by hand. The fitting
 * tests hang a label under a tagged, sized node and read the size the fitting chose. The layout
 * tests put values into the shared model first and then load JSON, because placeholders are filled
 * from the model while the layout text is read. The icon tests reseed the screens' random stream
 * before each call, which makes the draws repeatable. The last test compares icon names with the
 * art manifest instead of loading pictures.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "ArtManifest.h"
#include "UI/GameHelper.h"
#include "UI/GameUtils.h"
#include "UIKitFixture.h"
#include "Vesk/Vesk_RandomStream.h"
#include "object/Value.h"
#include "render/Label.h"
#include "render/Sprite.h"
#include "ui/GUIReader.h"
#include "ui/Helper.h"
#include "ui/Text.h"
#include "ui/Widget.h"

namespace {

class TextTest : public UIKitTest {
protected:
    // Makes the parent that steers the fitting: updateTextLabelSize() takes its mode from the
    // parent's tag, and its limits from the parent's size when the box passed in is zero. The node
    // goes into the scene, which keeps it and the label added to it alive for the test.
    eng::Node* wrapper(int tag, const eng::Size& size) {
        eng::Node* node = eng::Node::create();
        node->setTag(tag);
        node->setContentSize(size);
        scene()->addChild(node);
        return node;
    }
};

// At size 20 the 21 glyphs are 21 x 10 = 210 wide and still wrap in a width of 200. At 18 they are
// 21 x 9 = 189 wide, so the text drops to one line and the height fits as well.
TEST_F(TextTest, WrappedFittingShrinksByTwoUntilTheHeightFits) {
    // 21 ASCII glyphs of 0.5 x size: two lines until the size reaches 18.
    eng::Label* label = eng::Label::createWithSystemFont("aaaaaaaaaa aaaaaaaaaa", "", 30);
    wrapper(GameHelper::kTagFitWrapped, eng::Size(200, 40))->addChild(label);
    GameHelper::updateTextLabelSize(label, eng::Size(0, 0), false);
    EXPECT_EQ(label->getSystemFontSize(), 18.0f);
    EXPECT_EQ(label->getStringNumLines(), 1);
    EXPECT_LE(label->getContentSize().height, 40.0f);

    // A text that already fits keeps its size and gets no wrapping.
    eng::Label* fits = eng::Label::createWithSystemFont("short", "", 30);
    wrapper(GameHelper::kTagFitWrapped, eng::Size(200, 40))->addChild(fits);
    GameHelper::updateTextLabelSize(fits, eng::Size(0, 0), false);
    EXPECT_EQ(fits->getSystemFontSize(), 30.0f);
    EXPECT_EQ(fits->getMaxLineWidth(), 0.0f);
}

// Each case asks for far less room than the text can ever have, so the shrinking has to end at its
// lower bound. Both the mode chosen by the parent's tag and the mode chosen by the box and the
// oneLine flag are covered, for a Label and for a Text.
TEST_F(TextTest, FittingStopsAtTheMinimumFontSize) {
    struct Case {
        const char* name;
        int parentTag;
        eng::Size box;
        bool oneLine;
    };
    // The tag -1 selects neither fitting mode, so these cases depend on the box of 10 x 10. The
    // tagged cases pass a zero box and are limited by their parent instead.
    const Case cases[] = {
        {"one line into a box", -1, {10, 10}, true},
        {"wrapped into a box", -1, {10, 10}, false},
        {"one line under 102", GameHelper::kTagFitOneLine, {0, 0}, false},
        {"wrapped under 101", GameHelper::kTagFitWrapped, {0, 0}, false},
    };
    const std::string longText(120, 'w');
    for (const Case& c : cases) {
        eng::Label* label = eng::Label::createWithSystemFont(longText, "", 30);
        // A case with its own box gets a roomy 500 x 500 parent, so only the box can force the
        // shrinking. A case without one gets a 10 x 10 parent, which is then the only limit.
        wrapper(c.parentTag, c.box.width > 0 ? eng::Size(500, 500) : eng::Size(10, 10))->addChild(label);
        GameHelper::updateTextLabelSize(label, c.box, c.oneLine);
        EXPECT_EQ(label->getSystemFontSize(), GameHelper::kMinFontSize) << c.name;

        // The odd start shows that the size is not clamped to the floor: 31 goes down 29, 27 and
        // so on to 9, and the next step, 7, would be below the minimum. The label above starts at
        // 30 and lands on the minimum itself.
        eng::ui::Text* text = eng::ui::Text::create(longText, "", 31);
        wrapper(c.parentTag, c.box.width > 0 ? eng::Size(500, 500) : eng::Size(10, 10))->addChild(text);
        GameHelper::updateTextLabelSize(text, c.box, c.oneLine);
        EXPECT_EQ(text->getFontSize(), 9) << c.name << ": the last step of 2 above the floor";
    }
}

// The one-line mode looks at the width alone: 20 glyphs are 300 wide at 30, 280 at 28, 260 at 26
// and 240 at 24, the first width within 250. The parent's height of 10 is far too small for that
// size and must not shrink it further.
TEST_F(TextTest, OneLineFittingOnlyNarrowsAndAZeroBoxOnlyUnwraps) {
    eng::Label* label = eng::Label::createWithSystemFont(std::string(20, 'a'), "", 30);  // 300 wide
    wrapper(GameHelper::kTagFitOneLine, eng::Size(250, 10))->addChild(label);
    GameHelper::updateTextLabelSize(label, eng::Size(0, 0), false);
    EXPECT_EQ(label->getSystemFontSize(), 24.0f) << "width 240; the height is not fitted";
    EXPECT_EQ(label->getStringNumLines(), 1);

    eng::Label* plain = eng::Label::createWithSystemFont(std::string(20, 'a'), "", 30);
    // The line width is set beforehand so that its removal can be seen. A box with a zero height
    // under an untagged parent clears the wrapping but leaves the size at 30, although the text is
    // 300 wide and the box 200.
    plain->setMaxLineWidth(100);
    scene()->addChild(plain);
    GameHelper::updateTextLabelSize(plain, eng::Size(200, 0), false);
    EXPECT_EQ(plain->getMaxLineWidth(), 0.0f);
    EXPECT_EQ(plain->getSystemFontSize(), 30.0f);
}

// Each label starts with no font name and size 12, values that no row expects, so a style that
// left either untouched would fail. The centred vertical alignment is common to the styles listed
// and is therefore checked outside the table.
TEST_F(TextTest, LabelStylesSetFontSizeColourAndShadow) {
    struct Case {
        int type;
        const char* font;
        float size;
        eng::Color3B color;
        bool shadow;
    };
    const eng::Color3B brown(180, 108, 0);
    const Case cases[] = {
        {0, "DroidSans", 30, brown, false},
        {1, "DroidSans-Bold", 30, brown, false},
        {2, "DroidSans-Bold", 30, brown, true},
        {3, "DroidSans-Bold", 30, brown, false},
        {4, "DroidSans-Bold", 40, {255, 255, 255}, true},
        {5, "DroidSans", 22, brown, false},
        {7, "DroidSans-Bold", 30, brown, false},
    };
    for (const Case& c : cases) {
        eng::Label* label = eng::Label::createWithSystemFont("x", "", 12);
        GameHelper::updateTextLabelWithType(label, c.type);
        EXPECT_EQ(label->getSystemFontName(), c.font) << c.type;
        EXPECT_EQ(label->getSystemFontSize(), c.size) << c.type;
        EXPECT_EQ(label->getColor(), c.color) << c.type;
        EXPECT_EQ(label->isShadowEnabled(), c.shadow) << c.type;
        EXPECT_EQ(label->getVerticalAlignment(), eng::TextVAlignment::CENTER);
    }
    // The language is set before the style is applied, so the language style is checked under a
    // known language. The same Text is then restyled, which shows that a later style replaces the
    // size of 40 with its own 22.
    model->setLocalLang("zh-Hans");
    eng::ui::Text* text = eng::ui::Text::create("x", "", 12);
    GameHelper::updateTextLabelWithType(text, TEXT_TYEP_BOLD_LANGUAGE);
    EXPECT_EQ(text->getFontSize(), 40);
    GameHelper::updateTextLabelWithType(text, TEXT_TYEP_SMALL);
    EXPECT_EQ(text->getFontSize(), 22);
    EXPECT_EQ(text->getFontName(), "DroidSans");
}

// The pair with its gap is 100 + 20 + 100 = 220 wide, so in a container of 400 it starts at (400 -
// 220) / 2 = 90. Neither node is a child of the container, which only supplies the width.
TEST_F(TextTest, CentringTwoNodesSideBySide) {
    eng::Node* container = eng::Node::create();
    container->setContentSize(eng::Size(400, 50));
    eng::Node* left = eng::Node::create();
    eng::Node* right = eng::Node::create();
    left->setContentSize(eng::Size(100, 20));
    right->setContentSize(eng::Size(100, 20));
    right->setPositionY(7);
    // The left node is placed by its centre, 90 + 50 = 140, and the right node by its left edge,
    // 90 + 100 + 20 = 210.
    GameHelper::resetNodePositionCenter(container, left, right, 20, NODE_TYEP_CENTRE_LEFT);
    EXPECT_EQ(left->getPositionX(), 140);
    EXPECT_EQ(right->getPositionX(), 210);
    // In this mode the left node is placed by its right edge, 90 + 100 = 190, so the two positions
    // lie exactly one gap apart. Only x is written: the right node keeps its y of 7.
    GameHelper::resetNodePositionCenter(container, left, right, 20, NODE_TYEP_EDGES);
    EXPECT_EQ(left->getPositionX(), 190);
    EXPECT_EQ(right->getPosition(), eng::Vec2(210, 7));
}

// The scale is the ratio of the room to the shown size, capped at 1. A room of 300 x 60 for a node
// of 200 x 40 would allow 1.5, yet the scale stays 1.
TEST_F(TextTest, ResizeLabelNeverEnlargesAndCountsTheCurrentScale) {
    eng::Node* parent = eng::Node::create();
    parent->setContentSize(eng::Size(400, 40));
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(200, 40));
    parent->addChild(node);
    GameUtils::resizeLabel(node, false, eng::Size(300, 60));
    EXPECT_EQ(node->getScale(), 1.0f);
    // With the flag true the size is a share of the parent's: 0.5 x 400 by 1.0 x 40 gives 200 x
    // 40, which the node fills exactly.
    GameUtils::resizeLabel(node, true, eng::Size(0.5f, 1.0f));
    EXPECT_EQ(node->getScale(), 1.0f);
    GameUtils::resizeLabel(node, false, eng::Size(100, 40));
    EXPECT_EQ(node->getScale(), 0.5f);

    eng::Node* scaled = eng::Node::create();
    scaled->setContentSize(eng::Size(100, 20));
    scaled->setScale(2.0f);
    // The node is measured as shown, 100 x 2 = 200 wide, so a room of 100 gives 100 / 200 = 0.5.
    // Without the flag no parent is needed.
    GameUtils::resizeLabel(scaled, false, eng::Size(100, 40));
    EXPECT_EQ(scaled->getScale(), 0.5f);
}

TEST_F(TextTest, GameLabelsAndTextSetters) {
    eng::Label* label = GameUtils::createGameLabel("Play", 2, 28);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), eng::Label::LabelType::TTF);
    EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), eng::TextVAlignment::TOP);
    EXPECT_EQ(label->getOutlineSize(), 2);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), eng::Size(2, -2));
    // updateGameLabel() restyles an existing label and hands the same kind of pointer back, so the
    // call can be chained. Style 3 has no outline, unlike styles 1 and 2.
    EXPECT_EQ(GameUtils::updateGameLabel(eng::Label::createWithSystemFont("x", "", 10), 3)->getOutlineSize(), 0);

    // Without the font file the label falls back to the platform's font.
    eng::FileUtils::getInstance()->setResourceRoots({std::string(ORBIS_TEST_FIXTURES) + "/"});
    // The label made above has already looked the font up under the old roots. The cached lookups
    // are dropped so that the next label has to search the new roots and miss.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    eng::Label* fallback = GameUtils::createGameLabel("Play", 1, 28);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getLabelType(), eng::Label::LabelType::SYSTEM_FONT);
    EXPECT_EQ(fallback->getSystemFontName(), "");
    EXPECT_EQ(fallback->getSystemFontSize(), 28.0f);
    EXPECT_EQ(fallback->getOutlineSize(), 2);

    eng::ui::Text* text = eng::ui::Text::create("old", "", 20);
    GameUtils::setLabelString(text, "new");
    EXPECT_EQ(text->getString(), "new");
    // A node that has no text is handed back as it came, so callers may pass a node of a kind they
    // have not checked.
    eng::Sprite* sprite = eng::Sprite::create();
    EXPECT_EQ(GameUtils::setLabelString(sprite, "new"), sprite);
}

// Placeholders are replaced only when the model holds a value that can be written as text. An
// unknown name, a list, a name of 65 characters and a placeholder without its end all stay in the
// text as they were, which keeps the rest of the layout intact.
TEST_F(TextTest, LayoutTextRewritingFillsTheFontAndKnownPlaceholders) {
    model->setValue("title", eng::Value(5));
    model->setValue("flag", eng::Value(true));
    model->setValue("list", eng::Value(eng::ValueVector{eng::Value(1)}));
    const std::string longName(65, 'n');
    model->setValue(longName, eng::Value(1));
    struct Case {
        std::string in;
        std::string out;
    };
    // The font name is matched together with its quotes, and the quotes are kept so that the
    // result is still valid JSON. The third case has two placeholders in one string, so the scan
    // must go on after the first replacement.
    const Case cases[] = {
        {"\"font_1.ttf\"", "\"fonts/DroidSansFallback.ttf\""},
        {"<?title?>", "5"},
        {"a<?flag?>b<?title?>", "atrueb5"},
        {"<?missing?>", "<?missing?>"},
        {"<?list?>", "<?list?>"},
        {"<?" + longName + "?>", "<?" + longName + "?>"},
        {"open <?title and no end", "open <?title and no end"},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        replaceLanguageInfo(text);
        EXPECT_EQ(text, c.out) << c.in;
    }

    // The same rewriting seen through a real load: the known title becomes 5 and the unknown
    // placeholder survives in the same string.
    eng::ui::Widget* root = GameUtils::getWidgetFromJsonFile("ui/Sample.json", false);
    ASSERT_NE(root, nullptr);
    auto* title = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(root, "Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "5 of <?missing?>");
    EXPECT_EQ(title->getFontName(), "fonts/DroidSansFallback.ttf");
    EXPECT_EQ(eng::ui::GUIReader::getInstance()->getFilePath(), "ui/") << "the layout's folder";
    // A document that does not parse builds nothing; a name without a
    // folder gives the readers the empty folder.
    EXPECT_EQ(GameUtils::getWidgetFromJsonFile("Broken.json", false), nullptr);
    EXPECT_TRUE(log().contains("GetParseError "));
    EXPECT_EQ(eng::ui::GUIReader::getInstance()->getFilePath(), "");
    // Nested past the parser's limit: refused like any unparsable layout.
    const std::string deep = std::filesystem::temp_directory_path().string() + "/TextTest_deep_layout_" +
                             std::to_string(::getpid()) + ".json";
    {
        // The inner block closes the stream, and so flushes it, before the file is loaded. The
        // process id in the name keeps test runs in parallel from sharing the file.
        std::ofstream out(deep, std::ios::binary);
        out << std::string(200000, '[');
    }
    // Broken.json has already logged a GetParseError, so the log is emptied to make sure the
    // message found next belongs to the deep file.
    log().clear();
    EXPECT_EQ(GameUtils::getWidgetFromJsonFile(deep, false), nullptr);
    EXPECT_TRUE(log().contains("GetParseError Objects and arrays nest deeper than 256 levels.")) << log().text();
    std::filesystem::remove(deep);
    EXPECT_EQ(GameUtils::getWidgetFromJsonFile("", false), nullptr);
    EXPECT_EQ(GameUtils::getWidgetFromJsonFile("ui/Missing.json", false), nullptr);
    EXPECT_EQ(GameUtils::getWidgetFromJsonFile("ui/Sample.json", true), nullptr) << "no timeline layouts";
}

// Goal kinds 25 and 26 share one text, so the string key is not simply the kind's number.
TEST_F(TextTest, LookupsOfGoalTextsHeadIconsAndRewardIcons) {
    model->addStringRes("level_goal_title", "tips_7", "Collect the cakes");
    model->addStringRes("level_goal_title", "tips_3", "Clear the ice");
    EXPECT_EQ(GameHelper::getCollectInfoString(26), "Collect the cakes");
    EXPECT_EQ(GameHelper::getCollectInfoString(25), "Collect the cakes");
    EXPECT_EQ(GameHelper::getCollectInfoString(3), "Clear the ice");

    struct Icon {
        int index;
        std::string frame;
    };
    // An index within the pictures is used as it is, padded to two digits. One past the end, such
    // as 40, gives the last picture, 19.
    for (const Icon& c : {Icon{5, "ic_map_photo_05.png"}, Icon{40, "ic_map_photo_19.png"}}) {
        Vesk_RandomStream::screens().seed(3);
        eng::Sprite* icon = GameHelper::createRndMapHeadIcon(c.index);
        ASSERT_NE(icon, nullptr);
        EXPECT_NE(icon->getTextureKey().find(c.frame), std::string::npos) << c.index;
    }
    // Every call draws once, also when the index given is used.
    Vesk_RandomStream::screens().seed(3);
    // The reference draws come from the same seed as the calls below. If a call takes exactly one
    // draw, the next number from the stream must be secondDraw; none taken would give firstDraw.
    const int firstDraw = Vesk_RandomStream::screens().nextInt(1, 19);
    const int secondDraw = Vesk_RandomStream::screens().nextInt(1, 19);
    for (int index : {5, 40, 0}) {
        Vesk_RandomStream::screens().seed(3);
        eng::Sprite* icon = GameHelper::createRndMapHeadIcon(index);
        ASSERT_NE(icon, nullptr) << index;
        EXPECT_EQ(Vesk_RandomStream::screens().nextInt(1, 19), secondDraw) << index;
        // Index 0 stands for no picture of its own, so the drawn number picks the frame.
        if (index == 0) {
            char frame[32];
            std::snprintf(frame, sizeof frame, "ic_map_photo_%02d.png", firstDraw);
            EXPECT_NE(icon->getTextureKey().find(frame), std::string::npos) << "the drawn picture";
        }
    }
    EXPECT_EQ(GameHelper::getAwardIconName(AwardType_Gold), "icon_jinbi_1.png");
    EXPECT_EQ(GameHelper::getAwardIconName(AwardType_Pet6), "icon_cwtx6_0.png");
    // Numbers without an icon give an empty name, which callers can test for.
    EXPECT_EQ(GameHelper::getAwardIconName(13), "");
    EXPECT_EQ(GameHelper::getAwardIconName(0), "");
}

// Every award kind's icon is a picture the art pack makes.
TEST_F(UIKitTest, EveryAwardIconIsAPictureOfTheArtPack) {
    artpack::ArtManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.load(std::string(ORBIS_SOURCE_DIR) + "/Resources/art/manifest.json", &error)) << error;
    // Sheet frames and single images go into one set, since an icon may come from either. Images
    // are listed with a path while the icon names are bare, so only the file name is kept.
    std::set<std::string> pictures;
    for (const artpack::SheetSpec& sheet : manifest.sheets()) {
        for (const artpack::FrameSpec& frame : sheet.frames) {
            pictures.insert(frame.name);
        }
    }
    for (const artpack::ImageSpec& image : manifest.images()) {
        pictures.insert(std::filesystem::path(image.file).filename().string());
    }
    // The loop walks the enum's numeric range, so a kind added after AwardType_Pet6 is checked
    // only once the upper bound is moved.
    for (int kind = AwardType_Gold; kind <= AwardType_Pet6; ++kind) {
        const std::string icon = GameHelper::getAwardIconName(kind);
        EXPECT_EQ(pictures.count(icon), 1u) << kind << " " << icon;
    }
}

}  // namespace
