/*
 * Runs popups in the screen-test game against a backend that fails every call, with the level, the
 * date and the login under the test's control. The sender put in by SetUp notes the function names
 * in m_vBackendCalls. The setters write to game-wide state instead of the fixture. The view
 * searches tell popups apart by view type and parameter.
 */
#include "SettingsScreenTest.h"

#include <ctime>
#include <vector>

#include "GameData/ActivityData.h"
#include "GameData/CheckPoint.h"
#include "GameData/DataComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "Vesk/Vesk_GameLayer.h"
#include "base/Clock.h"
#include "core/LayerColor.h"

void SettingsScreenTest::SetUp() {
    orbis::test::ScreenTest::SetUp();
    DataComponent::setBackendSender(
        [this](const std::string& function, const std::string& /*body*/, const DataComponent::BackendCallback& cb) {
            m_vBackendCalls.push_back(function);
            if (cb) {
                // The failure comes back inside the send itself, so the caller is answered before
                // its call returns.
                cb(false, "");
            }
        });
}

eng::Node* SettingsScreenTest::rootContent() const { return gameLayer()->getContentLayer(); }

void SettingsScreenTest::setLevel(int level) {
    std::vector<CheckPoint> records;
    for (int id = 1; id <= level; ++id) {
        records.emplace_back(id, 0, 0, false, false);
    }
    LevelComponent::getInstance()->setCheckpointList(records);
}

void SettingsScreenTest::setDay(int day) {
    std::tm date{};
    date.tm_year = 2023 - 1900;
    // Months count from 0, so 10 is November.
    date.tm_mon = 10;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    eng::Clock::setNow(static_cast<double>(std::mktime(&date)));
    // The list is dropped: the call is made for the open flags it computes from the new date.
    std::vector<ActivityData*> all;
    GameData::getInstance()->getActivityList(all);
}

void SettingsScreenTest::setLoggedIn(bool loggedIn) {
    // Starts from the current platform so that its other callbacks stay in place.
    FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
    platform.isAuthorized = [loggedIn] { return loggedIn; };
    FBComponent::setSocialPlatform(platform);
}

std::vector<Abs_Vesk_UI_View*> SettingsScreenTest::viewsOn(const eng::Node* parent, const std::string& type) {
    std::vector<Abs_Vesk_UI_View*> found;
    for (Abs_Vesk_UI_View* view : childrenOf<Abs_Vesk_UI_View>(parent)) {
        if (view->getViewType() == type) {
            found.push_back(view);
        }
    }
    return found;
}

std::vector<std::string> SettingsScreenTest::rootViews() const {
    std::vector<std::string> names;
    for (Abs_Vesk_UI_View* view : childrenOf<Abs_Vesk_UI_View>(rootContent())) {
        if (view->getViewType() != kHomeView) {
            names.push_back(view->getViewType() + ":" + view->getParameter());
        }
    }
    return names;
}
