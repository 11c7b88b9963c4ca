/*
 * Checks the short-lived notices that GameHelper puts over a screen and the rules for the red
 * badge. The first fixture gives each notice a sized host in the scene and moves time on with
 * advance(), so positions, removal and the done callback can be checked at chosen moments. The
 * second fixture writes game state into the component singletons and then asks isCanRedDotIcon()
 * for one badge type at a time. Those singletons outlive a test, so its TearDown() puts back the
 * state that other tests would otherwise inherit.
 */
#include <gmock/gmock.h>

#include "GameData/AchieveComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GameData.h"
#include "GameData/LadderComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/TaskComponent.h"
#include "GameData/ToolComponent.h"
#include "UI/GameHelper.h"
#include "UIKitFixture.h"
#include "core/ActionInstant.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Layout.h"
#include "platform/UserDefault.h"

namespace {

class TipsTest : public UIKitTest {
protected:
    // Makes the host a notice is added to. Its size matters, because toasts and banners work out
    // their position from it.
    eng::Node* parent(float width, float height) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(eng::Size(width, height));
        scene()->addChild(node);
        return node;
    }
    eng::Sprite* icon(const std::string& file = "icon_40.png") { return eng::Sprite::create(file); }
    // The action captures the fixture and raises done each time it runs, so a test can tell a
    // callback that did not run from one that ran twice.
    eng::CallFuncN* countDone() {
        return eng::CallFuncN::create([this](eng::Node*) { ++done; });
    }
    int done = 0;
};

// The wide toast is centred, x = (720 - 600) / 2 = 60, and starts its own height of 250 below the
// host's bottom edge.
TEST_F(TipsTest, AWideToastSlidesInStaysFiveSecondsAndLeaves) {
    eng::Node* host = parent(720, 1280);
    eng::Node* panel = GameHelper::showPushTips(icon(), "Try the hammer", host, true, countDone(), 3);
    ASSERT_NE(panel, nullptr);
    // Leaving removes the panel from its host, which may hold the last reference. The extra
    // reference keeps it valid for the getParent() check and is given back at the end.
    panel->retain();
    EXPECT_EQ(panel->getParent(), host);
    EXPECT_EQ(panel->getLocalZOrder(), 3);
    EXPECT_EQ(panel->getContentSize(), eng::Size(600, 250));
    EXPECT_EQ(panel->getPosition(), eng::Vec2(60, -250));
    advance(0.2);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(60, 0));
    // 5.1 seconds have passed by now, so the toast is still in its five-second stay, which began
    // after the slide in. The next step ends at 5.45, when the slide out is over and the callback
    // has run.
    advance(4.9);
    EXPECT_EQ(panel->getParent(), host);
    EXPECT_EQ(done, 0);
    advance(0.35);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(done, 1);
    panel->release();
}

// The tall toast comes in from the right: it starts at x = 720, the host's edge, and stops at 720
// - 250 = 470. Its height is centred, (1280 - 600) / 2 = 340.
TEST_F(TipsTest, ATapMakesTheToastLeaveAtOnce) {
    eng::Node* host = parent(720, 1280);
    eng::Node* panel = GameHelper::showPushTips(icon("icon_276.png"), "Tap me", host, false, countDone(), 0);
    ASSERT_NE(panel, nullptr);
    panel->retain();
    EXPECT_EQ(panel->getContentSize(), eng::Size(250, 600));
    EXPECT_EQ(panel->getPosition(), eng::Vec2(720, 340));
    advance(0.25);
    EXPECT_EQ(panel->getPosition(), eng::Vec2(470, 340));
    // The tap hits the middle of the resting panel: 470 + 125 = 595 and 340 + 300 = 640. It has to
    // follow the slide in, as the panel is off the host before that.
    input()->tap(595, 640);
    advance(0.25);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(done, 1);
    // Six more seconds take the clock past the moment of the timed leaving. A second callback
    // would raise done to 2.
    advance(6);
    EXPECT_EQ(done, 1) << "the timed leaving was cancelled";
    panel->release();
}

// The wide icon is scaled by 138 / 276 = 0.5, while an icon below the cap is not enlarged to reach
// it. Both calls pass no callback, which is allowed.
TEST_F(TipsTest, ToastIconsAreCappedAt138Wide) {
    eng::Node* host = parent(720, 1280);
    eng::Sprite* wideIcon = icon("icon_276.png");
    eng::Sprite* smallIcon = icon();
    GameHelper::showPushTips(wideIcon, "a", host, true, nullptr, 0);
    GameHelper::showPushTips(smallIcon, "b", host, true, nullptr, 0);
    EXPECT_EQ(wideIcon->getScale(), 0.5f);
    EXPECT_EQ(smallIcon->getScale(), 1.0f);
    EXPECT_EQ(wideIcon->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

// The icon is required: without it the call returns null before anything is added, so the host is
// left without a half-built panel.
TEST_F(TipsTest, AToastWithoutIconAddsNothing) {
    eng::Node* host = parent(720, 1280);
    EXPECT_EQ(GameHelper::showPushTips(nullptr, "text", host, true, nullptr, 0), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

// The booster suggestion is the toast with the tool's icon frame and the
// recommendation text.
TEST_F(TipsTest, BoosterSuggestionShowsTheToolsIcon) {
    ToolComponent* tools = ToolComponent::getInstance();
    tools->clearToolConfig();
    ToolConfigData row(2, 0);
    // The table holds the icon's name without an ending. The frame looked up is icon_prop_2.png.
    row.m_sIcon = "icon_prop_2";
    tools->setToolConfig(row);
    model->addStringRes("recommend_box", "tool_use_recommend", "Try this booster");
    eng::Node* host = parent(720, 1280);
    EXPECT_EQ(GameHelper::showPropTips(2, host, true, nullptr, 64), nullptr);  // frame not loaded
    EXPECT_EQ(host->getChildrenCount(), 0u);

    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui02.plist");
    eng::Node* panel = GameHelper::showPropTips(2, host, true, countDone(), 64);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 64);
    EXPECT_EQ(panel->getContentSize(), eng::Size(600, 250));
    std::vector<std::string> texts;
    bool iconShown = false;
    // The panel's children are searched by type, so the test does not depend on their order.
    // Collecting the labels in a list also shows that there is exactly one, and the sprite must
    // use the very frame held by the cache.
    for (eng::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            texts.push_back(label->getString());
        }
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        iconShown = iconShown || (sprite != nullptr &&
                                  sprite->getSpriteFrame() ==
                                      eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("icon_prop_2.png"));
    }
    EXPECT_EQ(texts, std::vector<std::string>{"Try this booster"});
    EXPECT_TRUE(iconShown);
    tools->clearToolConfig();
}

// The two combo numbers take different forms: 2 builds three parts, one of them a particle effect,
// and 6 builds a single part. Both return the same length, so a caller can wait for it without
// knowing the form.
TEST_F(TipsTest, ComboBannerAddsItsPartsAndLeavesAfterItsLength) {
    eng::Node* host = parent(800, 600);
    EXPECT_EQ(GameHelper::showPlayComb(2, host, 9), GameHelper::kCombDuration);
    EXPECT_EQ(GameHelper::showPlayComb(6, host, 9), GameHelper::kCombDuration);
    ASSERT_EQ(host->getChildrenCount(), 2u);
    eng::Node* combo = host->getChildren().at(0);
    eng::Node* announcement = host->getChildren().at(1);
    EXPECT_EQ(combo->getPosition(), eng::Vec2(400, 300));
    EXPECT_EQ(combo->getChildrenCount(), 3u);
    EXPECT_EQ(announcement->getChildrenCount(), 1u);
    bool particles = false;
    for (size_t i = 0; i < combo->getChildrenCount(); ++i) {
        particles = particles || dynamic_cast<eng::ParticleSystemQuad*>(combo->getChildren().at(i)) != nullptr;
    }
    EXPECT_TRUE(particles);
    // Both banners are still there at 1.3 seconds and gone at 1.45, so they remove themselves
    // without any call from the host.
    advance(1.3);
    EXPECT_EQ(host->getChildrenCount(), 2u);
    advance(0.15);
    EXPECT_EQ(host->getChildrenCount(), 0u);
}

// The points are given in world space but the coin lives in the layer, which is moved to (100, 50)
// to make the difference visible. The start (200, 250) becomes (100, 200) and the end (600, 1050)
// becomes (500, 1000).
TEST_F(TipsTest, TheCoinFliesBetweenWorldPointsAndGoes) {
    eng::Node* layer = parent(720, 1280);
    layer->setPosition(100, 50);
    eng::Sprite* coin = icon();
    GameHelper::updateMoneyNumMoveAni(coin, layer, eng::Vec2(200, 250), eng::Vec2(600, 1050), 4);
    EXPECT_EQ(coin->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(coin->getScale(), 0.0f);
    advance(0.72);
    EXPECT_EQ(coin->getScale(), 1.5f);
    // The coin is about to leave the layer at the end of its flight. Retaining it first keeps it
    // valid for the last two checks.
    coin->retain();
    advance(0.45);
    EXPECT_EQ(coin->getPosition(), eng::Vec2(500, 1000));
    EXPECT_EQ(coin->getParent(), nullptr);
    coin->release();
}

class BadgeTest : public UIKitTest {
protected:
    // Empties the tables and counters these tests fill, since a leftover pet or achievement could
    // raise a badge in a later test. The base class is torn down last, after the components have
    // been reset.
    void TearDown() override {
        pets()->clearPetConfig();
        pets()->setOwnPetList({});
        achievements()->clearAchieveConfig();
        achievements()->setAchieveDataList({});
        LadderComponent::getInstance()->m_nLadderNum = 0;
        ResComponent::getInstance()->init(0, 0, 0, 0, 0);
        UIKitTest::TearDown();
    }
    GameData* data() const { return GameData::getInstance(); }
    static FriendComponent* friends() { return FriendComponent::getInstance(); }
    // A "getInviteList" reply naming `count` invited friends.
    static std::string inviteReply(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += (i == 0 ? "\"f" : ",\"f") + std::to_string(i) + "\"";
        }
        return "{\"inviteList\":[" + list + "]}";
    }
    static PetComponent* pets() { return PetComponent::getInstance(); }
    static AchieveComponent* achievements() { return AchieveComponent::getInstance(); }

    // A pet-table row: its kind, its macaron price and its feed costs.
    static PetConfigData petRow(int id, int kind, const Macaron& price, const std::vector<Macaron>& feed) {
        PetConfigData row;
        row.m_nId = id;
        row.m_nKind = kind;
        row.m_price = price;
        row.m_vFeedCost = feed;
        return row;
    }
    // The targets are the progress each tier needs, in rising order.
    static AchieveConfig achieveRow(int id, const std::vector<int32_t>& targets) {
        AchieveConfig row;
        row.m_nId = id;
        row.m_vTargets = targets;
        return row;
    }
};

// The feed costs are indexed by the pet's level. The cheap (1, 1) entries at index 0 and 4 are
// traps: reading one place too low would raise the badge in the "one short" case, and feeding at
// level 4 would raise it in the third.
TEST_F(BadgeTest, PetsCanBeFedBelowLevelFourOrBoughtWhenNotOwned) {
    // Pet 1 costs (10, 5) to feed at level 1 and (20, 10) at level 2 and 3.
    const std::vector<Macaron> feed{{1, 1}, {10, 5}, {20, 10}, {20, 10}, {1, 1}};
    pets()->setPetConfig(petRow(1, PetConfigData::kKindNotForSale, Macaron(0, 0), feed));
    pets()->setPetConfig(petRow(2, PetConfigData::kKindBuyable, Macaron(50, 30), feed));
    struct Case {
        const char* name;
        std::vector<PetData> owned;
        int m1, m2;
        bool badge;
    };
    // Each case leaves one possible reason for the badge. With (25, 12) pet 2 at (50, 30) is out
    // of reach, so only feeding could raise it; a pet 1 at level 4 in turn leaves only the
    // purchase. In the last case the missing second macaron rules pet 2 out, so only the unknown
    // pet 9 is tested.
    const Case cases[] = {
        {"level 1 with enough", {{1, 1}}, 10, 5, true},
        {"level 1 one short", {{1, 1}}, 10, 4, false},
        {"level 4 is never fed", {{1, 4}}, 25, 12, false},
        {"buyable and affordable", {{1, 4}}, 50, 30, true},
        {"buyable but owned", {{1, 4}, {2, 4}}, 999, 999, false},
        {"a missing table row counts nothing", {{9, 1}}, 999, 0, false},
    };
    for (const Case& c : cases) {
        pets()->setOwnPetList(c.owned);
        ResComponent::getInstance()->init(0, 0, c.m1, c.m2, 0);
        EXPECT_EQ(GameHelper::isCanRedDotIcon(RedDotType_Pet), c.badge) << c.name;
    }
    // A buyable pet with a price of one kind only is never offered.
    pets()->setOwnPetList({});
    // Setting row 2 again replaces its price. With 999 of both kinds and no pet owned, only the
    // zero in the price can hold the badge back.
    pets()->setPetConfig(petRow(2, PetConfigData::kKindBuyable, Macaron(50, 0), feed));
    ResComponent::getInstance()->init(0, 0, 999, 999, 0);
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Pet));
}

// The walk goes up from tier 1, passes the tiers already claimed, and stops at the first one that
// is either open, which gives the badge, or not met, which gives none. With 5 invited, tiers 1 and
// 2 are claimed and tier 3 needs exactly 5, so it is open.
TEST_F(BadgeTest, InviteTiersAreWalkedUntilTheFirstUnmetOne) {
    // Tiers 1 to 6 need 1, 3, 5, 10, 20 and 30 invited friends.
    struct Case {
        int invited;
        const char* stored;  // the claimed tiers as stored
        bool badge;
    };
    const Case cases[] = {
        {0, "", false},    // tier 1 not met, whatever the later tiers need
        {1, "", true},     // tier 1 met, not claimed
        {1, "11", false},  // tier 1 claimed, tier 2 not met
        {5, "512", true},  // tier 3 met and open
        {30, "9123456", false},
    };
    for (const Case& c : cases) {
        // The claims are stored before reload() and the invite reply is fed in after it, so each
        // case starts from its own claims, table and number of friends. The empty string matters
        // too, as it overwrites what an earlier run may have stored.
        eng::UserDefault::getInstance()->setStringForKey(FriendComponent::kInviteRewardKey, c.stored);
        friends()->reload("badge_tiers.txt");
        friends()->NET_getInviteList(true, inviteReply(c.invited));
        EXPECT_EQ(GameHelper::isCanRedDotIcon(RedDotType_Friends), c.badge) << c.invited << " invited";
    }
    // A tier missing from the table ends the walk without a badge.
    eng::UserDefault::getInstance()->setStringForKey(FriendComponent::kInviteRewardKey, "912");
    friends()->reload("badge_tiers_short.txt");
    friends()->NET_getInviteList(true, inviteReply(50));
    // Confirms that the short table really lacks tier 3. With 50 friends the need of a tier cannot
    // be what stops the walk.
    ASSERT_EQ(friends()->getShareRewardById(3), nullptr);
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Friends));
}

// An achievement raises the badge while more tiers are reached than collected. With targets 10, 20
// and 30 a progress of 25 reaches two, both collected, so nothing is waiting.
TEST_F(BadgeTest, AchievementsTasksAndCounters) {
    achievements()->setAchieveConfig(achieveRow(1, {10, 20, 30}));
    achievements()->setAchieveDataList({AchieveData(1, 25, 2, 2)});
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Achieve)) << "2 tiers reached, 2 collected";
    // Achievement 7 has no table row and stands before the entry that counts, so the search must
    // skip it and go on. Progress 30 reaches a third tier with only two collected.
    achievements()->setAchieveDataList({AchieveData(1, 25, 2, 2), AchieveData(7, 99, 0, 0), AchieveData(1, 30, 2, 3)});
    EXPECT_TRUE(GameHelper::isCanRedDotIcon(RedDotType_Achieve)) << "a missing row is skipped";
    achievements()->setAchieveDataList({AchieveData(1, 5, 0, 0)});
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Achieve));

    // Only a finished task whose reward is still to be taken counts. Neither a running task nor
    // one already rewarded does.
    TaskComponent::getInstance()->setTaskList(
        {TaskData(1, 0, TaskData::kRunning), TaskData(2, 3, TaskData::kRewardTaken)});
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Task));
    TaskComponent::getInstance()->setTaskList({TaskData(1, 0, TaskData::kRunning), TaskData(2, 3, TaskData::kDone)});
    EXPECT_TRUE(GameHelper::isCanRedDotIcon(RedDotType_Task));

    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Ladder));
    LadderComponent::getInstance()->m_nLadderNum = 2;
    EXPECT_TRUE(GameHelper::isCanRedDotIcon(RedDotType_Ladder));
    // The counter has to be above zero, so a value of -1 gives no badge.
    DreamComponent::getInstance()->m_nDreamNum = -1;
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(RedDotType_Dream));
    DreamComponent::getInstance()->m_nDreamNum = 1;
    EXPECT_TRUE(GameHelper::isCanRedDotIcon(RedDotType_Dream));
    data()->setIsNewActivity(true);
    EXPECT_TRUE(GameHelper::isCanRedDotIcon(RedDotType_Activity));
    // A number that is no known badge type gives no badge.
    EXPECT_FALSE(GameHelper::isCanRedDotIcon(7));
}

}  // namespace
