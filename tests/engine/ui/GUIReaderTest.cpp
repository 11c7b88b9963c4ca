/*
 * Loads JSON layouts through the reader and checks the live widgets built from them. The main test
 * reads one fixture with many widget kinds and compares each widget's properties by name; the
 * others cover name resolution, list items, missing resources, unusable input and the two layout
 * versions. Log output is captured alongside, because a failed load has to be reported with one
 * line and a good one with none. The typed lookup helper joins the two halves: it seeks a widget
 * anywhere below a root and confirms its kind.
 */
#include <gmock/gmock.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/Scale9Sprite.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "ui/Button.h"
#include "ui/GUIReader.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "UIArt.h"

namespace eng {
namespace ui {
namespace {

class GUIReaderTest : public UIArtFixture {
protected:
    // Seeks at any depth and reports a missing name and a wrong kind separately. EXPECT is used
    // because gtest's ASSERT macros only work in functions returning void. The cast of a null
    // pointer gives null, so a name that is not found fails both checks.
    template <class W>
    W* find(Widget* root, const std::string& name) {
        Widget* found = Helper::seekWidgetByName(root, name);
        EXPECT_NE(found, nullptr) << name;
        W* typed = dynamic_cast<W*>(found);
        EXPECT_NE(typed, nullptr) << name << " has the wrong kind";
        return typed;
    }

    static std::string frameOf(Node* renderer) {
        if (auto* sprite = dynamic_cast<Sprite*>(renderer)) return sprite->getFrameName();
        if (auto* nine = dynamic_cast<Scale9Sprite*>(renderer))
            return nine->getSpriteFrame() ? nine->getSpriteFrame()->getName() : "";
        return "<none>";
    }
};

TEST_F(GUIReaderTest, BuildsEveryKindWithItsProperties) {
    LogCapture log;
    Widget* root = widgetFromJsonFile(UIArt::fixture("all_kinds.json"));
    ASSERT_NE(root, nullptr);
    // Counted straight after the load, so a property the reader refused would show up here before
    // any single value is compared.
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    // The reader keeps the folder of the layout file, with its trailing slash; the file pictures
    // and fonts below are named relative to it.
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), std::string(ORBIS_TEST_FIXTURES) + "/");
    scene->addChild(root);

    auto* rootLayout = dynamic_cast<Layout*>(root);
    ASSERT_NE(rootLayout, nullptr);
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(root->isTouchEnabled());
    EXPECT_EQ(rootLayout->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(rootLayout->getBackGroundColor(), Color3B(10, 20, 30));
    EXPECT_EQ(rootLayout->getBackGroundColorOpacity(), 128);
    ASSERT_EQ(root->getChildrenCount(), 7u);
    const char* order[] = {"Title", "ScoreNum", "Progress", "Scroll", "List", "Plain", "Panel"};
    // Panel comes first in the fixture but has z order 3, so it moves behind the six others, which
    // keep their file order. The loop covers those six and the panel is checked apart.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(root->getChildren().at(i)->getName(), order[i]) << i;
    EXPECT_EQ(root->getChildren().back()->getName(), "Panel") << "z order 3 puts the panel on top";

    auto* panel = find<Layout>(root, "Panel");
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getPosition(), Vec2(320, 480));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getContentSize(), Size(400, 300));
    EXPECT_EQ(panel->getScaleX(), 1.5f);
    EXPECT_EQ(panel->getScaleY(), 0.5f);
    EXPECT_EQ(panel->getRotation(), 30.0f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 200);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(panel->getColor(), Color3B(255, 128, 0));
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getLayoutType(), Layout::Type::RELATIVE);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isCascadeOpacityEnabled());

    auto* button = find<Button>(root, "BtnOk");
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(button->getCapInsets(), Rect(5, 6, 7, 8));
    // This is the size given in the layout; a nine-slice button keeps it instead of taking the
    // picture's size.
    EXPECT_EQ(button->getContentSize(), Size(120, 150));
    EXPECT_EQ(frameOf(button->getRendererNormal()), "btn_ok.png");
    EXPECT_EQ(frameOf(button->getRendererClicked()), "btn_ok_down.png");
    ASSERT_NE(button->getRendererDisabled(), nullptr) << "the file picture loaded";
    // Right edge 3 points in, centred vertically, inside the 400 x 300 panel.
    auto* param = dynamic_cast<RelativeLayoutParameter*>(button->getLayoutParameter());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->getAlign(), RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL);
    EXPECT_EQ(param->getMargin(), Margin(1, 2, 3, 4));
    // The right edge lies at 400 - 3 = 397 and half the width is 60, so the centre is at 337;
    // vertically it is 300 / 2 = 150. The panel's scale of 1.5 by 0.5 plays no part, as positions
    // are in the panel's own coordinates.
    EXPECT_EQ(button->getPosition(), Vec2(337, 150));
    // The search starts at the button, which proves that the text became its child and not merely
    // part of the tree.
    EXPECT_EQ(find<Text>(button, "curprice")->getString(), "99");

    auto* icon = find<ImageView>(root, "Icon");
    EXPECT_EQ(icon->getTextureName(), UIArt::fixture("img/icon.png"));
    EXPECT_EQ(icon->getContentSize(), Size(64, 48));
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_TRUE(icon->isFlippedY());

    auto* title = find<Text>(root, "Title");
    EXPECT_EQ(title->getTag(), 101);
    EXPECT_EQ(title->getString(), "Level 12");
    EXPECT_EQ(title->getFontName(), "DroidSans-Bold");
    EXPECT_EQ(title->getFontSize(), 28);
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(title->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    // The area's width of 200 does not become the content size, which follows the text and is only
    // 112 wide.
    EXPECT_EQ(title->getTextAreaSize(), Size(200, 0));
    // "Level 12" at 28: 8 ASCII code points of 14 on one line of ceil(35).
    EXPECT_EQ(title->getContentSize(), Size(112, 35));

    auto* score = find<TextBMFont>(root, "ScoreNum");
    EXPECT_EQ(score->getString(), "12345");
    EXPECT_EQ(score->getFntFile(), UIArt::fixture("fonts/super-30_1.fnt"));
    EXPECT_EQ(score->getContentSize(), Size(100, 36)) << "the font's advances and line height";

    auto* bar = find<LoadingBar>(root, "Progress");
    EXPECT_EQ(bar->getTextureName(), "icon_loding3.png");
    EXPECT_EQ(bar->getPercent(), 42.5f);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::LEFT);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));

    auto* scroll = find<ScrollView>(root, "Scroll");
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(900, 200));
    EXPECT_TRUE(scroll->isClippingEnabled());
    EXPECT_EQ(scroll->getBackGroundColor(), Color3B(90, 90, 90));

    auto* list = find<ListView>(root, "List");
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_EQ(list->getItemsMargin(), 12.0f);
    EXPECT_EQ(list->getGravity(), ListView::Gravity::CENTER_HORIZONTAL);
    EXPECT_EQ(list->getContentSize(), Size(500, 400));

    Widget* plain = find<Widget>(root, "Plain");
    // The lookup's cast would also accept any subclass of Widget, so the exact type is compared
    // here.
    EXPECT_EQ(typeid(*plain), typeid(Widget));
    // One frame with the whole tree in the scene, to show that it can also be drawn.
    step();
}

TEST_F(GUIReaderTest, RelativeNamesGoThroughTheSearchPaths) {
    FileUtils* files = FileUtils::getInstance();
    // A copy of the current roots, needed to put them back after they have been replaced.
    const std::vector<std::string> roots = files->getResourceRoots();
    files->setResourceRoots({std::string(ORBIS_TEST_FIXTURES) + "/"});
    Widget* root = widgetFromJsonFile("all_kinds.json");
    // Restored before the first ASSERT, because a failing ASSERT returns from the test and would
    // leave the changed roots to the tests that follow. The pictures are already loaded by now, so
    // the checks below do not depend on the roots.
    files->setResourceRoots(roots);
    ASSERT_NE(root, nullptr);
    // A bare file name has no folder part, so nothing is put before the picture names and they
    // stay as written in the layout.
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), "");
    auto* icon = find<ImageView>(root, "Icon");
    EXPECT_EQ(icon->getTextureName(), "img/icon.png");
    EXPECT_NE(icon->getVirtualRenderer(), nullptr);
    EXPECT_EQ(icon->getContentSize(), Size(64, 48));
}

TEST_F(GUIReaderTest, ListChildrenBecomeItems) {
    const char* layout = R"({"version": "1.0.0.0", "root": {"kind": "ListView", "name": "List", "size": [300, 200],
        "listView": {"itemsMargin": 10},
        "children": [
            {"kind": "Layout", "name": "Row0", "size": [300, 100]},
            {"kind": "Layout", "name": "Row1", "size": [300, 100]}
        ]}})";
    Widget* root = GUIReader::getInstance()->widgetFromJsonString(layout, "", "List.json");
    auto* list = dynamic_cast<ListView*>(root);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "Row1");
    // Two rows of 100 with one margin of 10 between them make 210, a little more than the list's
    // own height of 200.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 210));
    // Items run from the top down while y grows upwards, so the last row is the one at 0.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 0));
}

TEST_F(GUIReaderTest, AMissingTextureStillCreatesTheWidgetEmpty) {
    // The layout names four missing resources but only three different ones: the button's normal
    // and pressed states share one file, which has to be reported once.
    const char* layout = R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root", "children": [
        {"kind": "ImageView", "name": "Gone", "imageView": {"texture": {"frame": "no_such_frame.png"}}},
        {"kind": "Button", "name": "GoneButton", "ignoreContentAdapt": false, "size": [80, 40],
         "button": {"normal": {"file": "img/no_such_file.png"}, "pressed": {"file": "img/no_such_file.png"}}},
        {"kind": "TextBMFont", "name": "GoneFont", "bmfont": {"fnt": "fonts/none.fnt", "text": "12"}}
    ]}})";
    // Opened before the layout is read, since the lines are written while the widgets are being
    // created.
    LogCapture log;
    Widget* root = GUIReader::getInstance()->widgetFromJsonString(layout, UIArt::fixture(""), "Missing.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // The picture and font loaders say what is missing, one line each.
    EXPECT_EQ(log.lineCount(), 3) << log.text();
    EXPECT_TRUE(log.contains("no_such_frame.png")) << log.text();
    EXPECT_TRUE(log.contains("not found [" + UIArt::fixture("img/no_such_file.png") + "]")) << log.text();
    EXPECT_TRUE(log.contains("not found [" + UIArt::fixture("fonts/none.fnt") + "]")) << log.text();

    auto* image = find<ImageView>(root, "Gone");
    EXPECT_EQ(image->getVirtualRenderer(), nullptr);
    // With no picture and no size in the layout there is nothing to take a size from. The button
    // below turns adaptation off and so keeps its 80 x 40.
    EXPECT_EQ(image->getContentSize(), Size::ZERO);
    auto* button = find<Button>(root, "GoneButton");
    EXPECT_EQ(button->getRendererNormal(), nullptr);
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_TRUE(button->isTouchEnabled());
    auto* font = find<TextBMFont>(root, "GoneFont");
    // The text is kept even though it cannot be measured or drawn without its font.
    EXPECT_EQ(font->getString(), "12");
    EXPECT_EQ(font->getContentSize(), Size::ZERO);
    step();  // draws without them
}

TEST_F(GUIReaderTest, MissingFileAndParseErrorGiveNullAndOneLogLine) {
    struct Case {
        const char* what;
        std::string file;
        const char* logged;
    } cases[] = {
        {"missing file", UIArt::fixture("no_such_layout.json"), "file not found"},
        {"parse error", UIArt::fixture("broken.json"), "parse error"},
        {"no file name", "", "no file name"},
    };
    // Each way of failing gives a null widget and its own wording in the log; the wording is what
    // tells the cases apart.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(widgetFromJsonFile(c.file), nullptr) << c.what;
        EXPECT_EQ(log.lineCount(), 1) << c.what << ": " << log.text();
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.text();
    }
    // An empty object holds neither a node nor an animation. These calls come after the loop's
    // captures have closed, so only their results are checked.
    EXPECT_EQ(TimelineNodeReader::getInstance()->createNodeWithContent("{}"), nullptr);
    EXPECT_FALSE(TimelineNodeReader::getInstance()->loadAnimationFromContent("a", "{}"));
}

TEST_F(GUIReaderTest, BothReadersBuildTheSameTree) {
    // As integers the two versions are 240 and 1000. The rest of the layout is identical, so any
    // difference in the result would come from the version alone.
    for (const char* version : {"0.2.4.0", "1.0.0.0"}) {
        const std::string layout = std::string(R"({"version": ")") + version +
                                   R"(", "root": {"kind": "Layout", "name": "Root", "children": [
            {"kind": "Text", "name": "Label", "text": {"text": "hi", "fontSize": 20}}]}})";
        Widget* root = GUIReader::getInstance()->widgetFromJsonString(layout, "", "Versions.json");
        ASSERT_NE(root, nullptr) << version;
        EXPECT_EQ(find<Text>(root, "Label")->getFontSize(), 20) << version;
    }
}

}  // namespace
}  // namespace ui
}  // namespace eng
