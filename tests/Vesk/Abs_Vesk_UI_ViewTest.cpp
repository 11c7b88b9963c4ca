// The back key's rule a screen shares with every screen that opens views
// over itself: the view on top of its children closes, else the screen
// takes its own step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/Node.h"
#include "object/RefPtr.h"

namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> journal;
    return journal;
}

template <class T>
eng::RefPtr<T> make(const std::string& name = "") {
    T* node = new T();
    node->init();
    node->setName(name);
    node->autorelease();
    return eng::RefPtr<T>(node);
}

class Screen : public Abs_Vesk_UI_View {
public:
    // The screen's own step when no view is on top.
    void onKeyBack() override {
        if (!closeTopChildView()) {
            calls().push_back("screen");
        }
    }
};

class Dialog : public Abs_Vesk_UI_View {
public:
    void doQuitEvent() override { calls().push_back("quit " + getName()); }
};

// A view whose quit does nothing and which closes on its back key.
class Invitation : public Dialog {
public:
    void doQuitEvent() override {}
    void onKeyBack() override { calls().push_back("back " + getName()); }
    void closeOverScreen() override { onKeyBack(); }
};

class BackKeyRuleTest : public ::testing::Test {
protected:
    void SetUp() override { calls().clear(); }
};

TEST_F(BackKeyRuleTest, TheViewOnTopClosesElseTheScreenTakesItsStep) {
    struct Case {
        const char* name;
        std::vector<std::string> children;  // bottom to top: "dialog", "invitation" or "node"
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no child", {}, {"screen"}},
        {"one dialog", {"dialog"}, {"quit 0"}},
        {"the last of two dialogs", {"dialog", "dialog"}, {"quit 1"}},
        {"a plain node on top of a dialog", {"dialog", "node"}, {"screen"}},
        {"a view closing on its back key", {"dialog", "invitation"}, {"back 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        eng::RefPtr<Screen> screen = make<Screen>();
        for (size_t i = 0; i < c.children.size(); ++i) {
            const std::string name = std::to_string(i);
            if (c.children[i] == "dialog") {
                screen->addChild(make<Dialog>(name).get());
            } else if (c.children[i] == "invitation") {
                screen->addChild(make<Invitation>(name).get());
            } else {
                eng::Node* node = eng::Node::create();
                node->setName(name);
                screen->addChild(node);
            }
        }
        screen->onKeyBack();
        EXPECT_EQ(calls(), c.expected);
    }
}

}  // namespace
