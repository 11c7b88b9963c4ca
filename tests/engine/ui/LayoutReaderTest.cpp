/*
 * Checks the step that turns layout text into a tree of plain descriptions, before any widget
 * exists. Two fixture tests compare members that the file sets and confirm that members it leaves
 * out stay unset. The others fix how bad input is handled: a document that cannot be used gives
 * null and one log line, while a single bad member is dropped with a line naming its path and the
 * rest is kept. The nesting limit, the number range and the version arithmetic are tested close to
 * their edges.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "base/Log.h"
#include "ui/LayoutReader.h"

using namespace eng::ui;

namespace {

// Read in binary mode so that the bytes reach the parser unchanged. A file that cannot be opened
// gives an empty string, which the parser refuses.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Throws when the name is missing, because a reference cannot be null; gtest reports the exception
// as a failure of the running test. The reference points into the layout, so the layout must stay
// alive while it is used.
const WidgetDesc& child(const WidgetDesc& parent, const std::string& name) {
    const WidgetDesc* found = findWidgetDesc(parent, name);
    if (!found) throw std::runtime_error("no widget " + name);
    return *found;
}

}  // namespace

TEST(LayoutReader, ReadsEveryCommonProperty) {
    eng::LogCapture log;
    // The second argument is the folder put before file paths, and the third is the name used in
    // log lines.
    auto layout = LayoutReader::parse(readFixture("all_kinds.json"), "ui/", "all_kinds.json");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(log.lineCount(), 0) << log.text();
    EXPECT_EQ(layout->version, "1.0.0.0");
    EXPECT_EQ(layout->root.kind, WidgetKind::Layout);
    EXPECT_EQ(layout->root.name, "Root");
    ASSERT_EQ(layout->root.children.size(), 7u);

    // Here the panel is still first, as in the file; its z order only moves it once widgets are
    // built.
    const WidgetDesc& panel = layout->root.children[0];
    EXPECT_EQ(panel.name, "Panel");
    EXPECT_EQ(panel.tag, 7);
    // These members are optional and are dereferenced below, so the test has to stop here if one
    // is unset.
    ASSERT_TRUE(panel.position && panel.anchor && panel.size && panel.scale && panel.color);
    EXPECT_FLOAT_EQ(panel.position->x, 320);
    EXPECT_FLOAT_EQ(panel.position->y, 480);
    EXPECT_FLOAT_EQ(panel.anchor->x, 0.5f);
    EXPECT_FLOAT_EQ(panel.size->x, 400);
    EXPECT_FLOAT_EQ(panel.size->y, 300);
    EXPECT_FLOAT_EQ(panel.scale->x, 1.5f);
    EXPECT_FLOAT_EQ(panel.scale->y, 0.5f);
    EXPECT_EQ(panel.rotation, 30.0f);
    // Comparing an optional with a value fails when it is unset, so this one check covers both
    // presence and value.
    EXPECT_EQ(panel.visible, false);
    EXPECT_EQ(panel.opacity, 200);
    EXPECT_EQ(panel.zOrder, 3);
    EXPECT_EQ(panel.color->r, 255);
    EXPECT_EQ(panel.color->g, 128);
    EXPECT_EQ(panel.color->b, 0);
    EXPECT_EQ(panel.touchEnabled, true);
    EXPECT_EQ(panel.layoutType, LayoutType::RELATIVE);
    EXPECT_EQ(panel.clipping, true);
    // Children keep the file's order.
    ASSERT_EQ(panel.children.size(), 2u);
    EXPECT_EQ(panel.children[0].name, "BtnOk");
    EXPECT_EQ(panel.children[1].name, "Icon");

    const WidgetDesc& icon = child(panel, "Icon");
    EXPECT_EQ(icon.flipX, true);
    EXPECT_EQ(icon.flipY, true);
    // Members the file leaves out stay unset, so widgets keep their defaults.
    EXPECT_FALSE(icon.tag || icon.position || icon.visible || icon.opacity || icon.scale || icon.rotation);
}

TEST(LayoutReader, ReadsThePerKindProperties) {
    auto layout = LayoutReader::parse(readFixture("all_kinds.json"), "ui/", "all_kinds.json");
    ASSERT_NE(layout, nullptr);
    const WidgetDesc& root = layout->root;
    EXPECT_EQ(root.backgroundColorType, BackGroundColorType::SOLID);
    ASSERT_TRUE(root.backgroundColor);
    EXPECT_EQ(root.backgroundColor->g, 20);
    EXPECT_EQ(root.backgroundOpacity, 128);
    EXPECT_EQ(root.layoutType, LayoutType::ABSOLUTE);

    const WidgetDesc& button = child(root, "BtnOk");
    EXPECT_EQ(button.kind, WidgetKind::Button);
    // A frame name stays as written, with no folder in front of it, because it names a picture in
    // a sheet and not a file.
    EXPECT_EQ(button.normal.path, "btn_ok.png");
    EXPECT_EQ(button.normal.type, TextureResType::PLIST);
    EXPECT_EQ(button.pressed.path, "btn_ok_down.png");
    // Files are taken relative to the layout's folder; frame names are not.
    EXPECT_EQ(button.disabled.path, "ui/img/btn_off.png");
    EXPECT_EQ(button.disabled.type, TextureResType::LOCAL);
    EXPECT_EQ(button.scale9, true);
    ASSERT_TRUE(button.capInsets);
    EXPECT_FLOAT_EQ(button.capInsets->x, 5);
    EXPECT_FLOAT_EQ(button.capInsets->height, 8);
    EXPECT_EQ(button.ignoreContentAdapt, false);
    ASSERT_TRUE(button.layoutParameter);
    EXPECT_EQ(button.layoutParameter->align, RelativeAlign::PARENT_RIGHT_CENTER_VERTICAL);
    // The first and last of the four values are checked, which is enough to show that the list was
    // read in its order.
    EXPECT_FLOAT_EQ(button.layoutParameter->margin[0], 1);
    EXPECT_FLOAT_EQ(button.layoutParameter->margin[3], 4);
    EXPECT_EQ(child(button, "curprice").text, "99");

    EXPECT_EQ(child(root, "Icon").texture.path, "ui/img/icon.png");

    const WidgetDesc& title = child(root, "Title");
    EXPECT_EQ(title.tag, 101);
    EXPECT_EQ(title.text, "Level 12");
    EXPECT_EQ(title.fontName, "DroidSans-Bold");
    EXPECT_EQ(title.fontSize, 28);
    EXPECT_EQ(title.hAlign, TextHAlign::CENTER);
    EXPECT_EQ(title.vAlign, TextVAlign::BOTTOM);
    ASSERT_TRUE(title.textArea);
    EXPECT_FLOAT_EQ(title.textArea->x, 200);

    const WidgetDesc& score = child(root, "ScoreNum");
    EXPECT_EQ(score.fnt, "ui/fonts/super-30_1.fnt");
    EXPECT_EQ(score.text, "12345");

    const WidgetDesc& bar = child(root, "Progress");
    EXPECT_EQ(bar.texture.path, "icon_loding3.png");
    EXPECT_EQ(bar.texture.type, TextureResType::PLIST);
    EXPECT_EQ(bar.percent, 42.5f);
    EXPECT_EQ(bar.barDirection, LoadingBarDirection::LEFT);

    const WidgetDesc& scroll = child(root, "Scroll");
    EXPECT_EQ(scroll.direction, ScrollDirection::HORIZONTAL);
    EXPECT_EQ(scroll.bounce, true);
    ASSERT_TRUE(scroll.innerSize);
    EXPECT_FLOAT_EQ(scroll.innerSize->x, 900);
    EXPECT_EQ(scroll.backgroundColorType, BackGroundColorType::SOLID);

    const WidgetDesc& list = child(root, "List");
    EXPECT_EQ(list.direction, ScrollDirection::VERTICAL);
    EXPECT_EQ(list.bounce, false);
    EXPECT_EQ(list.itemsMargin, 12.0f);
    EXPECT_EQ(list.gravity, ListViewGravity::CENTER_HORIZONTAL);
    EXPECT_EQ(list.clipping, true);

    EXPECT_EQ(child(root, "Plain").kind, WidgetKind::Widget);
}

TEST(LayoutReader, UnreadableDocumentsGiveNullAndOneLogLine) {
    // The last case pins the exact depth. Its text before the brackets is 40 characters long and
    // opens two objects, so 254 brackets reach level 256. The 255th bracket, at offset 40 + 254 =
    // 294, is the first one too deep, and that is the offset the message must give. The case with
    // 200000 brackets shows that depth is refused by the limit and does not depend on how far the
    // parser could recurse.
    struct Case {
        const char* what;
        std::string content;
        const char* logged;
    } cases[] = {
        {"trailing comma", readFixture("broken.json"), "parse error"},
        {"empty text", "", "parse error"},
        {"no root", R"({"version": "1.0.0.0"})", "no \"root\""},
        {"root of unknown kind", R"({"version": "1.0.0.0", "root": {"kind": "Panel"}})", "no known kind"},
        {"array document", "[1, 2]", "no \"root\""},
        {"nested past the limit", std::string(200000, '['), "nest deeper than 256 levels"},
        {"a widget nested past the limit",
         R"({"root": {"kind": "Layout", "children": )" + std::string(255, '[') + std::string(255, ']') + "}}",
         "parse error at offset 294"},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        EXPECT_EQ(LayoutReader::parse(c.content, "", "Bad.json"), nullptr) << c.what;
        EXPECT_EQ(log.lineCount(), 1) << c.what << ": " << log.text();
        // The name passed to parse() has to appear, as it is the only thing in the line that tells
        // which layout was refused.
        EXPECT_TRUE(log.contains("Bad.json")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << log.text();
    }
}

TEST(LayoutReader, ALayoutNestedJustUnderTheLimitIsRead) {
    // The outer object is level 1 and the 255 arrays bring the depth to 256, which is still
    // allowed. The root comes after them, so it is only found if the parser gets through the whole
    // nest.
    const std::string content =
        R"({"comment": )" + std::string(255, '[') + std::string(255, ']') + R"(, "root": {"kind": "Layout"}})";
    eng::LogCapture log;
    auto layout = LayoutReader::parse(content, "", "Deep.json");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->root.kind, WidgetKind::Layout);
    EXPECT_EQ(log.lineCount(), 0) << log.text();
}

TEST(LayoutReader, BadMembersAreIgnoredAndTheRestIsKept) {
    // The seven faults are a tag that is text, an opacity of 300, an unknown alignment, an unknown
    // kind, a text block on an image, a negative size and a picture with neither frame nor file.
    // Each costs only the member or widget it sits in.
    const char* content = R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root", "children": [
        {"kind": "Text", "name": "A", "tag": "seven", "opacity": 300, "position": [1, 2],
         "text": {"text": "hi", "hAlign": "middle"}},
        {"kind": "Slider", "name": "Unknown", "children": [{"kind": "Text", "name": "Lost"}]},
        {"kind": "ImageView", "name": "B", "text": {"text": "not here"}, "size": [-5, 3]},
        {"kind": "Button", "name": "C", "button": {"normal": {"color": 3}}}
    ]}})";
    eng::LogCapture log;
    auto layout = LayoutReader::parse(content, "", "Lenient.json");
    ASSERT_NE(layout, nullptr);
    const WidgetDesc& root = layout->root;
    ASSERT_EQ(root.children.size(), 3u);  // the unknown kind is left out with its child
    EXPECT_EQ(findWidgetDesc(root, "Lost"), nullptr);

    const WidgetDesc& a = root.children[0];
    EXPECT_FALSE(a.tag);
    EXPECT_FALSE(a.opacity);
    EXPECT_FALSE(a.hAlign);
    EXPECT_EQ(a.text, "hi");
    ASSERT_TRUE(a.position);
    EXPECT_FLOAT_EQ(a.position->y, 2);

    // Index 1 in the result but children/2 in the log: paths count positions in the file, where
    // the dropped Slider still holds index 1.
    const WidgetDesc& b = root.children[1];
    EXPECT_EQ(b.name, "B");
    EXPECT_FALSE(b.text);  // a text block does not belong on an image
    EXPECT_FALSE(b.size);  // negative sizes are refused
    EXPECT_FALSE(root.children[2].normal.isSet());

    for (const char* place : {"root/children/0/tag", "root/children/0/opacity", "root/children/0/text/hAlign",
                              "root/children/1 has no known kind", "root/children/2/text", "root/children/2/size",
                              "root/children/3/button/normal"}) {
        EXPECT_TRUE(log.contains(place)) << place << " in:\n" << log.text();
    }
    // Exactly one line per fault. The child of the unknown kind adds none, since it is dropped
    // together with its parent.
    EXPECT_EQ(log.lineCount(), 7) << log.text();
}

// Number lists are bounded like single numbers: a 39-digit number once
// became an infinity that the writer could not write back.
TEST(LayoutReader, NumberListsOutsideTheRangeAreIgnored) {
    // The rows lie on both sides of the bound: 1e30 is kept and 1e31 refused, with either sign.
    // One number out of range drops the whole list, even when the others are fine. The 39-digit
    // value is about 3.44e38, just above the largest float, about 3.40e38.
    struct Case {
        const char* kind;
        const char* block;  // "" for a common member
        const char* key;
        const char* numbers;
        bool kept;
    } cases[] = {
        {"Text", "", "scale", "344444444444444444444444444444444444400, 0", false},
        {"Text", "", "position", "0, -1e31", false},
        {"Text", "", "anchor", "1e300, 0.5", false},
        {"Text", "", "size", "1e31, 1", false},
        {"Text", "text", "textArea", "1, 1e39", false},
        {"ScrollView", "scrollView", "innerSize", "1e31, 1", false},
        {"Button", "button", "capInsets", "0, 0, 1e40, 0", false},
        {"Text", "", "scale", "1e30, -1e30", true},
        {"Text", "", "size", "0, 1e30", true},
        {"Button", "button", "capInsets", "-1e30, 0, 1e30, 0", true},
    };
    for (const Case& c : cases) {
        const std::string member = std::string("\"") + c.key + "\": [" + c.numbers + "]";
        // Common members sit directly in the widget, while the others need their block around
        // them; an empty block string selects the first form.
        const std::string widget = *c.block ? std::string("\"") + c.block + "\": {" + member + "}" : member;
        const std::string content = std::string(R"({"root": {"kind": ")") + c.kind + "\", " + widget + "}}";
        eng::LogCapture log;
        auto layout = LayoutReader::parse(content, "", "Range.json");
        ASSERT_NE(layout, nullptr) << content;
        const WidgetDesc& root = layout->root;
        const std::string key = c.key;
        // Maps the key to the member it fills. The last branch stands for capInsets and catches
        // every other key, so a new key in the table needs its own branch before it.
        const bool set = key == "scale"       ? root.scale.has_value()
                         : key == "position"  ? root.position.has_value()
                         : key == "anchor"    ? root.anchor.has_value()
                         : key == "size"      ? root.size.has_value()
                         : key == "textArea"  ? root.textArea.has_value()
                         : key == "innerSize" ? root.innerSize.has_value()
                                              : root.capInsets.has_value();
        EXPECT_EQ(set, c.kept) << content;
        // A kept list must log nothing, and a refused one exactly one line.
        EXPECT_EQ(log.lineCount(), c.kept ? 0 : 1) << content << "\n" << log.text();
        if (!c.kept) {
            EXPECT_TRUE(log.contains(std::string("/") + c.key + " ignored")) << log.text();
        }
    }
    eng::LogCapture log;
    auto margin = LayoutReader::parse(
        R"({"root": {"kind": "Text", "layoutParameter": {"align": "none", "margin": [0, 0, 0, 1e31]}}})", "", "M.json");
    ASSERT_NE(margin, nullptr);
    ASSERT_TRUE(margin->root.layoutParameter);
    // The layout parameter itself survives; only its margin list is dropped, which leaves the
    // value at 0 instead of 1e31.
    EXPECT_EQ(margin->root.layoutParameter->margin[3], 0.0f);
    EXPECT_TRUE(log.contains("root/layoutParameter/margin ignored")) << log.text();
}

TEST(LayoutReader, VersionInteger) {
    struct Case {
        const char* version;
        int expected;
    } cases[] = {
        {"1.0.0.0", 1000}, {"2.5.0.0", 2500}, {"0.2.5.0", 250}, {"0.2.4.9", 249}, {"1.2.3.4", 1234},
        {"3", 3000},       {"1.5", 1500},     {"", 0},          {"x.y", 0},       {"1.2.3.4.5", 1234},
    };
    for (const Case& c : cases) EXPECT_EQ(LayoutReader::getVersionInteger(c.version), c.expected) << c.version;
}
