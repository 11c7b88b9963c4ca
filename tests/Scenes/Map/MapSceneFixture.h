#pragma once
// The level map on a running game: opened by name as the title screen and
// the play screen open it, with the screens it opens stood in for by
// recording views (a test that wants a real one registers it again), the
// map's own guides finished, and helpers to tap a level, drag the map and
// sign in to the social account with friends on chosen levels.

#include <memory>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/Reward.h"
#include "MapScreenTest.h"
#include "Platform/SocialUserData.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Map/buttonSprite.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "support/SocialTestSupport.h"
#include "ui/extension/ScrollView.h"

namespace orbis::test {

class MapSceneTest : public MapScreenTest {
protected:
    using MapScreenTest::MapScreenTest;

    void SetUp() override {
        MapScreenTest::SetUp();
        Vesk_Mgr_DynamicView::registerType<MapScene>();
        for (const char* name : {"GameView_LevelInfo", "HideLevelEntranceLayer", "HideGameFinishLayer",
                                 "GameView_FirstBuy", "DreamEntranceLayer", "PetScene", "GameView_MainMenu"}) {
            RecordingView::registerAs(name);
        }
        // The guides the map and its first screens start count as finished.
        finishGuides({2, 6, 11, 16, 17, 19, 23, 26, 27, 28, 29});
    }

    // The map as the title screen opens it; the frame that builds it ran.
    MapScene* openMap(const std::string& parameter = "") {
        app()->jumpView(MapScene::kViewName, parameter, 0.0f);
        frames(2);
        MapScene* map = MapScene::getInstace();
        EXPECT_NE(map, nullptr) << "the map did not open";
        return map;
    }
    // The map, opened and past its start (the touch mask of 0.6 s is gone).
    MapScene* openSettledMap(const std::string& parameter = "") {
        MapScene* map = openMap(parameter);
        advance(1.0);
        return map;
    }

    // Level `won` won for the first time: its successor opens and its
    // unlock is pending for the next map.
    static void winFirstTime(int won, int stars = 2) {
        Reward reward;
        ASSERT_TRUE(LevelComponent::getInstance()->cleanCheckPoint(won, 5000, stars, reward));
        ASSERT_TRUE(LevelComponent::getInstance()->isUnlockPending());
    }

    static buttonSprite* button(MapScene* map, int level) {
        const auto& buttons = map->getButtons();
        return level >= 1 && level <= static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(level - 1)]
                                                                       : nullptr;
    }
    // The world point of the middle of a level's button.
    static eng::Vec2 buttonCentre(MapScene* map, int level) {
        buttonSprite* b = button(map, level);
        const eng::Size size = b->getContentSize();
        return b->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    }
    void tapLevel(MapScene* map, int level) { tapAt(buttonCentre(map, level)); }
    // A finger put down at `from`, moved up by `distance` in `steps`, lifted.
    void dragUp(const eng::Vec2& from, float distance, int steps = 3) {
        director()->getInputInjector()->drag(from, eng::Vec2(from.x, from.y + distance), steps);
        frames(1);
    }
    static float offsetY(MapScene* map) { return map->getScrollView()->getContentOffset().y; }
    static float minimumY(MapScene* map) { return map->getScrollView()->minContainerOffset().y; }

    // Signed in to the social account, with friends who play: each friend's
    // records are levels 1 to `level` (so the friend stands on `level`).
    struct MapFriend {
        std::string fbId;
        std::string userName;
        int level = 0;
    };
    void signIn(const std::vector<MapFriend>& friends) {
        m_users.clear();
        std::vector<FriendRecords> records;
        for (const MapFriend& f : friends) {
            m_users.push_back(std::make_unique<SocialUserData>(f.fbId, f.userName, ""));
            std::string list;
            for (int level = 1; level <= f.level; ++level) {
                list += (list.empty() ? "\"" : ",\"") + std::to_string(level) + "|100|1\"";
            }
            records.push_back({f.fbId, f.userName, list});
        }
        answerFriendRecords(records);
        FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
        platform.isAuthorized = [] { return true; };
        FBComponent::setSocialPlatform(std::move(platform));
        std::vector<SocialUserData*> users;
        for (const auto& user : m_users) {
            users.push_back(user.get());
        }
        FriendComponent::getInstance()->initFriendList(users, true);
    }

private:
    std::vector<std::unique_ptr<SocialUserData>> m_users;
};

}  // namespace orbis::test
