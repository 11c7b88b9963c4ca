/*
 * Checks the widget search by name and by tag on small trees built by hand. The search looks at
 * the starting widget first, then goes through each child's whole subtree before the next child,
 * and it passes through nodes that are not widgets. Several widgets share one name on purpose, and
 * their tags show which of them was found.
 */
#include <gtest/gtest.h>

#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "UIFixture.h"

namespace eng {
namespace ui {
namespace {

class HelperTest : public UIFixture {
protected:
    // Adds the widget to its parent at once, so the order of the calls is the child order that the
    // search follows.
    template <class W>
    W* add(Node* parent, const std::string& name, int tag = Node::INVALID_TAG) {
        W* w = W::create();
        w->setName(name);
        w->setTag(tag);
        parent->addChild(w);
        return w;
    }
};

TEST_F(HelperTest, SeekIsDepthFirstInChildOrder) {
    // Root
    //   WinPanel (tag 1)
    //     Inner
    //       Score (tag 11)      <- found first: depth first
    //   Score (tag 12)
    //   LosePanel
    //     Score (tag 13)
    //     ScoreNum (tag 14)
    Layout* root = add<Layout>(scene, "Root");
    Layout* win = add<Layout>(root, "WinPanel", 1);
    Layout* inner = add<Layout>(win, "Inner");
    add<Widget>(inner, "Score", 11);
    add<Widget>(root, "Score", 12);
    Layout* lose = add<Layout>(root, "LosePanel");
    add<Widget>(lose, "Score", 13);
    add<Layout>(lose, "ScoreNum", 14);

    // The tag identifies the expected widget, since the name alone fits three of them. The value
    // -2 is kept apart from Node::INVALID_TAG, which the first row expects as the real tag of a
    // widget that was found. That row also shows that the starting widget itself can match.
    struct Case {
        Node* scope;
        const char* name;
        int tag;  // -2: not found
    } cases[] = {
        {root, "Root", Node::INVALID_TAG},
        {root, "Score", 11},
        {win, "Score", 11},
        {lose, "Score", 13},
        {lose, "ScoreNum", 14},
        {win, "ScoreNum", -2},
        {root, "score", -2},  // case-sensitive
        {root, "Scor", -2},
        {root, "", -2},
        {nullptr, "Score", -2},
    };
    for (const Case& c : cases) {
        Widget* found = Helper::seekWidgetByName(c.scope, c.name);
        if (c.tag == -2) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->getName(), c.name);
            EXPECT_EQ(found->getTag(), c.tag) << c.name;
        }
    }
    // The tag reaches the third Score, which a search by name from the root would not return.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 13)->getName(), "Score");

    // Direct children only.
    EXPECT_EQ(root->getChildByName("Inner"), nullptr);
    EXPECT_EQ(win->getChildByName("Inner"), inner);
    // The kind is checked by the caller's cast.
    EXPECT_EQ(dynamic_cast<Layout*>(Helper::seekWidgetByName(lose, "Score")), nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(Helper::seekWidgetByName(lose, "ScoreNum")), nullptr);
}

TEST_F(HelperTest, SeekFindsItemsInsideAListAndThroughPlainNodes) {
    Layout* root = add<Layout>(scene, "Root");
    ListView* list = add<ListView>(root, "List");
    Widget* item = Widget::create();
    item->setName("Item");
    list->pushBackCustomItem(item);
    // A plain Node is not a Widget and cannot be a result itself, but the search must still go
    // down into its children.
    Node* holder = Node::create();
    root->addChild(holder);
    add<Widget>(holder, "Held");

    EXPECT_EQ(Helper::seekWidgetByName(root, "Item"), item);
    // For a list, the lookup among direct children finds its items too.
    EXPECT_EQ(list->getChildByName("Item"), item);
    EXPECT_NE(Helper::seekWidgetByName(root, "Held"), nullptr);
}

}  // namespace
}  // namespace ui
}  // namespace eng
