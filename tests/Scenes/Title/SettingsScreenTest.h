#pragma once
// The settings panel's, the activity cards', the invitation's and the
// feature-locked notice's fixture: the screen-test game with helpers to put
// a popup on the home view, to set the player's level and the local day
// (the activities open by date), to hear the backend calls the game makes,
// and to find the views the popups open.

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "core/Node.h"
#include "support/ScreenTest.h"

class SettingsScreenTest : public orbis::test::ScreenTest {
protected:
    explicit SettingsScreenTest(int frameWidth = 720, int frameHeight = 1280)
        : orbis::test::ScreenTest(frameWidth, frameHeight) {}

    // Days of November 2023, at noon local time: the tool sale runs on days
    // 1 to 5 of a month, the ladder on weekends.
    static constexpr int kSaleDay = 2;     // a Thursday
    static constexpr int kLadderDay = 11;  // a Saturday
    static constexpr int kClosedDay = 14;  // a Tuesday

    void SetUp() override;

    // The popup added to `parent` (the home view when null) at the z-order,
    // its entrance run.
    template <class T>
    T* show(T* popup, int zOrder = 1, eng::Node* parent = nullptr) {
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            (parent != nullptr ? parent : home())->addChild(popup, zOrder);
            advance(0.6);
        }
        return popup;
    }
    // The root layer's content layer (the back key reaches its last view).
    eng::Node* rootContent() const;
    // Records for levels 1 to `level`: the player's current level.
    static void setLevel(int level);
    // The clock at noon of that day of November 2023, the activities' open
    // flags computed again.
    static void setDay(int day);
    // The social platform's authorisation as the social state sees it.
    static void setLoggedIn(bool loggedIn);

    // The backend functions called since SetUp (each answered as failed).
    const std::vector<std::string>& backendCalls() const { return m_vBackendCalls; }

    // The views of that type among the node's children, in child order.
    static std::vector<Abs_Vesk_UI_View*> viewsOn(const eng::Node* parent, const std::string& type);
    // The views on the root layer's content layer, as "type:parameter".
    std::vector<std::string> rootViews() const;

private:
    std::vector<std::string> m_vBackendCalls;
};
