// The social login end to end: GameData::FBLogin asks the in-process Java
// side to log in (message 33); its answer comes back through the bridge to
// the social state, which pays the first login's reward, logs in to the
// backend stand-in with "FaceBook_Login", merges the backend's level
// records, asks the Java side for the friend list (35) and sends one
// "getFriend" per friend on the second client. The outcome reaches the
// application's bus at the next logic tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "GameData/DataComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/Friend.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
#include "PlatTestSupport.h"
#include "Platform/CustomNet.h"
#include "Platform/NetManager.h"
#include "Platform/SDKManager.h"
#include "Vesk/Vesk_App.h"
#include "net/FakeJavaSide.h"

namespace {

using Texts = std::vector<std::string>;

// Drives one login through the client objects against scripted backend answers, then checks the
// requests sent, the money, the friend rows and the bus payloads. Static hooks in DataComponent
// and GameData are pointed at this fixture, so game requests leave through m_game and friend
// requests through m_friends. A test scripts its answers before calling FBLogin, waits until the
// expected requests have been counted, and steps frames before it reads the bus. Since the hooks
// capture the fixture, TearDown has to clear them before the clients are destroyed.
class SocialFlowTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        harness.startApp();
        eng::FakeJavaSide::instance().installDefaultScript();
        m_game = std::make_unique<NetManager>(0);
        m_friends = std::make_unique<CustomNet>(0);
        // The hook captures this and dereferences m_game at each call, so it is valid only between
        // here and the matching nullptr in TearDown.
        DataComponent::setBackendSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& cb) {
                m_game->httpSend(function, body, cb);
            });
        DataComponent::setCustomNetSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& cb) {
                m_friends->httpSend(function, body, cb);
            });
        DataComponent::setNotifyPoster([](const std::string& name, const std::string& payload, bool immediate) {
            Vesk_App::getInstance()->postNotify(name, payload, immediate);
        });
        GameData::setDeviceIdSource([] { return std::string("device-7"); });
        SDKManager::connectSocial();
        // A map of five levels.
        m_points.loadText(
            "<map><p id=\"1\"><x>1</x><y>1</y><hide>0</hide></p><p id=\"2\"><x>1</x><y>2</y><hide>0</hide></p>"
            "<p id=\"3\"><x>1</x><y>3</y><hide>0</hide></p><p id=\"4\"><x>1</x><y>4</y><hide>0</hide></p>"
            "<p id=\"5\"><x>1</x><y>5</y><hide>0</hide></p></map>");
        // The table is handed over by address and belongs to the fixture, so TearDown resets the
        // pointer before m_points dies.
        LevelPointTable::setCurrent(&m_points);
        GameData::getInstance()->loadLocalUserData();
        // This name returns as userName in the FaceBook_Login body that the test compares word for
        // word.
        GameData::getInstance()->setUserName("ann");
    }

    void TearDown() override {
        // Runs first, while the hooks, the level table and both clients still exist for work that
        // is under way.
        settle();
        GameData::getInstance()->closeUserData();
        LevelPointTable::setCurrent(nullptr);
        SDKManager::disconnectSocial();
        GameData::setDeviceIdSource(nullptr);
        DataComponent::setNotifyPoster(nullptr);
        DataComponent::setCustomNetSender(nullptr);
        DataComponent::setBackendSender(nullptr);
        // The clients go only after their senders are cleared, so no hook can reach a null
        // pointer.
        m_friends.reset();
        m_game.reset();
        BackendTest::TearDown();
    }

    // Without a third argument the answer is tied to the function name alone. With one it is also
    // tied to that text, which is how two getFriend requests get different answers:
    // "fake-friend-1" occurs in the body of the first.
    static void script(const std::string& function, const std::string& body, const std::string& when = "") {
        BackendStandIn::Step step;
        step.body = body;
        if (when.empty()) {
            s_backend->script(function, step);
        } else {
            s_backend->scriptWhen(function, when, step);
        }
    }
    static Texts bodiesOf(const std::string& function) { return s_backend->bodiesOf(function); }
    // Takes a copy, so bodies can be compared without relying on the order in which they arrived.
    static Texts sorted(Texts texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    LevelPointTable m_points;
    std::unique_ptr<NetManager> m_game;
    std::unique_ptr<CustomNet> m_friends;
};

TEST_F(SocialFlowTest, TheFirstLoginPaysMergesTheRecordsAndTheFriendsAndTheLevelHasItsResults) {
    // The backend's level 1 record carries the score 500, which comes back below as the player's
    // own row.
    script("FaceBook_Login",
           R"({"FBStatus":3,"NeedUpdate":1,"userData":{"userName":"ann","checkpoint":["1|500|3|0","2|400|2|0"]}})");
    script("getFriend", R"({"friendName":"pal1","friendFBId":"fake-friend-1","checkpointData":["1|700|3","2|100|1"]})",
           "fake-friend-1");
    // An empty friendName marks a friend without a game account here: both friends are asked for,
    // yet only pal1 ends up in the playing list.
    script("getFriend", R"({"friendName":"","friendFBId":"fake-friend-2","checkpointData":[]})", "fake-friend-2");
    NotifyRecorder* connect = listen("notify_fb_connect");
    GameData* state = GameData::getInstance();
    const int gold = state->getMoney();

    state->FBLogin();
    // These results arrive independently, so the wait ends only when both friend requests, the one
    // level upload and the merged count of 3 are there together.
    ASSERT_TRUE(waitFor([] {
        return bodiesOf("getFriend").size() == 2 && bodiesOf("updateCheckpointData").size() == 1 &&
               LevelComponent::getInstance()->getCheckpointCount() == 3;
    }));
    std::vector<Friend*> playing;
    // The first wait counts requests, not their answers, so the friend list needs a wait of its
    // own. Clearing on each poll keeps only the latest result.
    ASSERT_TRUE(waitFor([&] {
        playing.clear();
        state->getGameFriendList(playing);
        return !playing.empty();
    }));
    EXPECT_EQ(state->getMoney(), gold + 20);
    EXPECT_TRUE(state->isFBReward());
    EXPECT_EQ(bodiesOf("FaceBook_Login"),
              Texts{R"({"userName":"ann","fbId":"fake-user-1","deviceNumber":"device-7"})"});
    EXPECT_EQ(sorted(bodiesOf("getFriend")), (Texts{R"({"fbId":"fake-friend-1"})", R"({"fbId":"fake-friend-2"})"}));
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->m_sUserName, "pal1");
    EXPECT_EQ(FBComponent::getInstance()->getFBId(), "fake-user-1");

    // Nothing reached the bus before the logic tick.
    EXPECT_TRUE(connect->payloads.empty());
    // Twenty frames of 1/60 s make a third of a second, enough for the logic tick to deliver the
    // payload.
    harness.stepFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(connect->payloads, Texts{"1"});

    std::vector<CheckpointResult> rows;
    state->getFriendCheckpointData(1, rows);
    // Level 1 has two rows, the higher score first: 700 for pal1, then 500 for the player. Level 2
    // plays no part.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_sId, "pal1");
    EXPECT_EQ(rows[0].m_nScore, 700);
    EXPECT_EQ(rows[1].m_sId, "fake-user-1");
    EXPECT_EQ(rows[1].m_sName, "Fake Player");
    EXPECT_EQ(rows[1].m_nScore, 500);

    // A second login on the same save pays nothing.
    ASSERT_TRUE(state->flushUserData());
    // Reloading what was just flushed shows that the paid reward is remembered in the save and not
    // just in memory.
    state->loadLocalUserData();
    FBComponent::getInstance()->reset();
    state->FBLogin();
    ASSERT_TRUE(waitFor([] { return bodiesOf("FaceBook_Login").size() == 2 && bodiesOf("getFriend").size() == 4; }));
    EXPECT_EQ(state->getMoney(), gold + 20);
    harness.stepFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(connect->payloads, (Texts{"1", "1"}));
}

}  // namespace
