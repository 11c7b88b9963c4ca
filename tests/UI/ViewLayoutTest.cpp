// A screen's lookups in its layout: a name path finds the widget inside the
// panels it names, however deep, and the same name in another panel is
// never taken instead.

#include <gtest/gtest.h>

#include "UI/ViewLayout.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

class ViewLayoutTest : public orbis::test::ScreenTest {};

TEST_F(ViewLayoutTest, APathFindsTheWidgetInsideEachNamedPanel) {
    writeFile("layouts/Nested.json", R"({"version": "1.0.0.0", "root": {"kind": "Layout", "name": "Root",
        "size": [100, 100], "children": [
          {"kind": "Layout", "name": "ButtonLayer", "children": [
            {"kind": "Layout", "name": "WinLayer", "children": [
              {"kind": "Text", "name": "Score", "text": {"text": "button win"}}]}]},
          {"kind": "Layout", "name": "DataLayer", "children": [
            {"kind": "Layout", "name": "LostLayer", "children": [
              {"kind": "Text", "name": "Score", "text": {"text": "data lost"}}]},
            {"kind": "Layout", "name": "WinLayer", "children": [
              {"kind": "Text", "name": "Score", "text": {"text": "data win"}}]}]}]}})");
    ViewLayout layout("Nested.json");
    ASSERT_NE(layout.getRoot(), nullptr);
    struct Case {
        const char* path;
        const char* text;  // null: not found
    } cases[] = {
        {"Score", "button win"},  // the first in child order
        {"DataLayer/Score", "data lost"},
        {"DataLayer/WinLayer/Score", "data win"},
        {"ButtonLayer/WinLayer/Score", "button win"},
        {"ButtonLayer/LostLayer/Score", nullptr},
        {"DataLayer/WinLayer/Missing", nullptr},
    };
    for (const Case& c : cases) {
        auto* text = layout.findOptional<eng::ui::Text>(c.path);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr) << c.path;
        } else {
            ASSERT_NE(text, nullptr) << c.path;
            EXPECT_EQ(text->getString(), c.text) << c.path;
        }
    }
    EXPECT_EQ(layout.find<eng::ui::Layout>("ButtonLayer/LostLayer"), nullptr);
    EXPECT_EQ(logLines("no Layout named [ButtonLayer/LostLayer]").size(), 1u);
}

}  // namespace
