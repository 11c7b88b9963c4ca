#pragma once
// The purchase popups' fixture: the screen-test game (tall by default, or
// of any frame size) with helpers to put a popup on the home view and to
// find the views that popups open beside themselves.

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/Node.h"
#include "support/ScreenTest.h"

class ShopScreenTest : public orbis::test::ScreenTest {
protected:
    explicit ShopScreenTest(int frameWidth = 720, int frameHeight = 1280)
        : orbis::test::ScreenTest(frameWidth, frameHeight) {}

    // The popup added to the home view at the z-order, its entrance run.
    template <class T>
    T* show(T* popup, int zOrder) {
        return showOn(home(), popup, zOrder);
    }
    template <class T>
    T* showOn(eng::Node* parent, T* popup, int zOrder) {
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            parent->addChild(popup, zOrder);
            advance(0.5);
        }
        return popup;
    }
    // The root layer's content layer, where the top screen gets the back
    // key.
    eng::Node* rootContent() const;
    // "back" presses the back key; any other name taps that widget of the
    // popup. False, with a failure, when there is no such widget.
    bool closeBy(eng::Node* popup, const std::string& way);

    // The views of that type among the node's children, in child order.
    static std::vector<Abs_Vesk_UI_View*> viewsOn(const eng::Node* parent, const std::string& type) {
        std::vector<Abs_Vesk_UI_View*> found;
        for (eng::Node* child : parent->getChildren()) {
            auto* view = dynamic_cast<Abs_Vesk_UI_View*>(child);
            if (view != nullptr && view->getViewType() == type) {
                found.push_back(view);
            }
        }
        return found;
    }
    // The one view of that type on the node, or null with a failure.
    static Abs_Vesk_UI_View* oneViewOn(const eng::Node* parent, const std::string& type) {
        const std::vector<Abs_Vesk_UI_View*> found = viewsOn(parent, type);
        EXPECT_EQ(found.size(), 1u) << type;
        return found.size() == 1 ? found[0] : nullptr;
    }
    // The one view of that type beside `caller` on its parent (the caller
    // itself left out), or null with a failure.
    static Abs_Vesk_UI_View* openedBeside(const eng::Node* caller, const std::string& type) {
        std::vector<Abs_Vesk_UI_View*> found;
        for (Abs_Vesk_UI_View* view : viewsOn(caller->getParent(), type)) {
            if (view != caller) {
                found.push_back(view);
            }
        }
        EXPECT_EQ(found.size(), 1u) << type;
        return found.size() == 1 ? found[0] : nullptr;
    }
    // Gives the loaded sprite frame `name` the size `width` x `height`.
    static void resizeFrame(const std::string& name, float width, float height);
    // The success popups on the root layer's content layer.
    std::vector<Abs_Vesk_UI_View*> successPopupsOnRoot() const;
};
