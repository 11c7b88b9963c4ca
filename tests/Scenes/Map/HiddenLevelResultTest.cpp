// The bribe animation and the hidden-level result on a running game: the
// hand-over at 6.0 s, the figure's entrance, the three parameter forms
// (a battle's result settles the hidden level once, a bribe's only shows
// it), the reveal's times and amount, the map's bar around level 11, the
// closing order with the map music, and one closing only.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameLogic/GameLogic.h"
#include "GameData/LevelPoint.h"
#include "GameData/ResComponent.h"
#include "MapScreenTest.h"
#include "Scenes/Map/HideDirectlyByAniLayer.h"
#include "Scenes/Map/HideGameFinishLayer.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "platform/FileUtils.h"
#include "render/AudioEngine.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"

namespace {

// The tests start with level 13 current, so level 12, whose hidden level most of them use, is
// already behind the player. The balances are set to known values so that a grant shows up as a
// difference.
class HiddenLevelResultTest : public orbis::test::MapScreenTest {
protected:
    void SetUp() override {
        MapScreenTest::SetUp();
        openLevels(13);
        setBalances(10, 100, 0, 0);
    }
    // A copy of the four purse values, compared as a whole, so one comparison before and after
    // tells whether a result granted money of any of these kinds. Tools are not part of it.
    struct Balances {
        int gold, silver, macaron1, macaron2;
        bool operator==(const Balances& o) const {
            return gold == o.gold && silver == o.silver && macaron1 == o.macaron1 && macaron2 == o.macaron2;
        }
    };
    static Balances balances() {
        GameData* state = GameData::getInstance();
        return {state->getMoney(), state->getCoin(), state->getMacaron1(), state->getMacaron2()};
    }
    // Adds the result to the map as the game does, at depth 10. The null check is a non-fatal
    // EXPECT because a gtest ASSERT cannot be used in a function that returns a value. After the
    // call the map holds the layer, so a test that looks at it after it has closed must keep its
    // own reference.
    HideGameFinishLayer* openResult(const std::string& parameter) {
        HideGameFinishLayer* result = HideGameFinishLayer::createMe(parameter);
        EXPECT_NE(result, nullptr);
        if (result != nullptr) {
            home()->addChild(result, 10);
        }
        return result;
    }
    static const LevelPoint* point(int level) { return GameLogic::csp_instance->getLevelPoint(level); }
    // Compares the frame object itself with the one the cache holds under the name. A node that is
    // not a sprite, such as the coin armature, gives false.
    static bool frameIs(eng::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        return sprite != nullptr &&
               sprite->getSpriteFrame() == eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
};

// The layer goes in at depth 7, not the usual 10, so that the check at the end proves the result
// takes over the animation's own depth and not a fixed one.
TEST_F(HiddenLevelResultTest, TheBribeAnimationHandsOverToTheResultAtSixSeconds) {
    // Some music has to be playing first, or the pause checked below would have nothing to act on.
    Vesk_App::getInstance()->sound_play("bg_4", -1);
    // Counted before the layer is made, because creating it already plays the sound, before it is
    // added to the map.
    const int sounds = effectPlays("fx_47");
    HideDirectlyByAniLayer* animation = HideDirectlyByAniLayer::createMe("buyHide_12_1_3");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(effectPlays("fx_47"), sounds + 1);
    home()->addChild(animation, 7);
    // The layer removes itself when it hands over. Without this reference the getParent() check
    // after that would read a deleted object.
    eng::RefPtr<HideDirectlyByAniLayer> kept(animation);
    frames(1);
    EXPECT_EQ(eng::AudioEngine::recorder().musicState(), eng::AudioState::PAUSED);
    // One frame and 5.9 s stay just short of the hand-over at 6.0 s; the further 0.15 s below
    // crosses it. A change of the animation's length has to move both steps.
    advance(5.9);
    EXPECT_EQ(animation->getParent(), home());
    EXPECT_TRUE(childrenOf<HideGameFinishLayer>(home()).empty());
    advance(0.15);
    EXPECT_EQ(animation->getParent(), nullptr);
    const auto results = childrenOf<HideGameFinishLayer>(home());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->getParameter(), "buyHide_12_1_3");
    EXPECT_EQ(results[0]->getLocalZOrder(), 7);
}

TEST_F(HiddenLevelResultTest, TheFigureRisesAndLandsAtTheBottomCentre) {
    HideDirectlyByAniLayer* animation = HideDirectlyByAniLayer::createMe("buyHide_12_1_3");
    home()->addChild(animation, 10);
    eng::Sprite* figure = animation->getFigure();
    ASSERT_NE(figure, nullptr);
    const eng::Size size = animation->getContentSize();
    // The figure starts one full height of its own under the bottom edge.
    EXPECT_FLOAT_EQ(figure->getPositionY(), -figure->getContentSize().height) << "below the screen at first";
    // The entrance is over by 0.85 s, so position and scale are compared with their final values
    // and not with values on the way.
    advance(0.85);
    EXPECT_EQ(figure->getPosition(), eng::Vec2(size.width / 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(figure->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(figure->getScaleY(), 1.5f);
    // A size change during the entrance leaves it landed at once.
    HideDirectlyByAniLayer* other = HideDirectlyByAniLayer::createMe("buyHide_12_1_3");
    home()->addChild(other, 10);
    // 0.2 s is in the middle of the entrance, which takes up to 0.85 s, so the size change meets a
    // figure still moving.
    advance(0.2);
    other->changeSize(639.0f, 1136.0f, false, 1.0f);
    // Half of the new width: 639 / 2 = 319.5.
    EXPECT_EQ(other->getFigure()->getPosition(), eng::Vec2(319.5f, 0.0f));
    EXPECT_FLOAT_EQ(other->getFigure()->getScale(), 1.5f);
    // The entrance has to be stopped as well as finished. A move still running would pull the
    // figure off its new place in the next frame.
    EXPECT_EQ(other->getFigure()->getNumberOfRunningActions(), 0u);
    // The back key stops nothing.
    other->onKeyBack();
    EXPECT_EQ(other->getParent(), home());
}

// The last field of "hide_12_0" is the battle's outcome, 0 for lost. Losing still uses up the
// hidden level: the record is marked done although no reward kind is chosen and no balance
// changes.
TEST_F(HiddenLevelResultTest, ALostBattleMarksTheHiddenLevelAndGrantsNothing) {
    const Balances before = balances();
    HideGameFinishLayer* result = openResult("hide_12_0");
    // Checked without running a frame, so the settling is done by the time the layer has been made
    // and added.
    EXPECT_TRUE(record(12)->m_bHideDone);
    EXPECT_TRUE(balances() == before);
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(result->getRewardKind(), -1);
    EXPECT_EQ(textOf(result, "Text"), "The witch got away this time.");
    EXPECT_TRUE(isShown(result, "FailedBossImage"));
    EXPECT_EQ(result->getItemBox(), nullptr);
    // Twice the time at which a won result shows its reward, so a late reveal would be noticed.
    advance(2.0);
    EXPECT_EQ(result->getRewardItem(), nullptr);
}

TEST_F(HiddenLevelResultTest, AWonBattleGrantsOnceAndShowsTheLastPairsAmount) {
    const Balances before = balances();
    HideGameFinishLayer* first = openResult("hide_12_1");
    // The kind granted is not fixed by the parameter, so the test accepts the kinds listed for the
    // level and uses the one it got for the amount below.
    const int kind = first->getRewardKind();
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 3) << "level 12 lists kinds 1, 2 and 3";
    // Kinds 1 to 3 all have to show up in one of the four balances, otherwise this comparison
    // could not tell a grant from none.
    EXPECT_FALSE(balances() == before);
    // Taken between the two results, so that the second can be compared with the state the first
    // one left.
    const Balances granted = balances();
    EXPECT_TRUE(record(12)->m_bHideDone);
    EXPECT_EQ(textOf(first, "Text"), "You beat the witch! Here is your reward.");
    EXPECT_FALSE(isShown(first, "FailedBossImage"));
    ASSERT_NE(first->getItemBox(), nullptr);
    // Made again (the map entered once more): nothing more is granted.
    HideGameFinishLayer* second = openResult("hide_12_1");
    // The record marked by the first result stops the second: it chooses no kind, which is
    // reported as -1.
    EXPECT_EQ(second->getRewardKind(), -1);
    EXPECT_TRUE(balances() == granted);
    advance(1.3);
    ASSERT_NE(first->getCountLabel(), nullptr);
    // With kind 2 the label must read ×800, as (2, 800) comes after (2, 500) in the level's list.
    EXPECT_EQ(first->getCountLabel()->getString(),
              "×" + std::to_string(HideGameFinishLayer::amountOfKind(point(12), kind)));
}

// Kind 2 is the telling case, since it is listed twice: a search that stopped at the first match
// would give 500, and one that added the pairs up 1300.
TEST_F(HiddenLevelResultTest, TheAmountShownIsThatOfTheLastPairOfTheKind) {
    // Level 12: (1, 20), (2, 500), (3, 5), (2, 800).
    const struct { int kind, amount; } cases[] = {{1, 20}, {2, 800}, {3, 5}, {4, 0}, {-1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HideGameFinishLayer::amountOfKind(point(12), c.kind), c.amount) << "kind " << c.kind;
    }
    // A missing level point counts as a level without rewards, so the amount is 0 and not a crash.
    EXPECT_EQ(HideGameFinishLayer::amountOfKind(nullptr, 1), 0);
}

// The fourth field of "buyHide_12_1_4" is the reward kind already settled by the bribe. The times
// below add up from the opening: item between 0.95 and 1.05 s, count by 1.3 s, sound by 1.95 s,
// item at rest by 3.95 s.
TEST_F(HiddenLevelResultTest, ABribesResultOnlyShowsItsRewardOnTime) {
    const Balances before = balances();
    const int sounds = effectPlays("fx_7");
    HideGameFinishLayer* result = openResult("buyHide_12_1_4");
    EXPECT_TRUE(balances() == before);
    EXPECT_FALSE(record(12)->m_bHideDone) << "the bribe settled the level, not the result";
    EXPECT_EQ(result->getRewardKind(), 4);
    EXPECT_TRUE(result->isWon());
    advance(0.95);
    EXPECT_EQ(result->getRewardItem(), nullptr);
    advance(0.1);
    ASSERT_NE(result->getRewardItem(), nullptr);
    EXPECT_TRUE(frameIs(result->getRewardItem(), "zd_chuizi.png"));
    // The item is a child of the box, so the target position further down is in the box's own
    // coordinates.
    EXPECT_EQ(result->getRewardItem()->getParent(), result->getItemBox());
    // The label exists as soon as the item does but stays hidden at first, so existence alone does
    // not mean that the count can be read on screen.
    EXPECT_FALSE(result->getCountLabel()->isVisible());
    advance(0.25);
    EXPECT_TRUE(result->getCountLabel()->isVisible());
    EXPECT_EQ(result->getCountLabel()->getString(), "×0") << "level 12 lists no tool 1";
    EXPECT_EQ(effectPlays("fx_7"), sounds);
    advance(0.65);
    EXPECT_EQ(effectPlays("fx_7"), sounds + 1);
    advance(2.0);
    // The resting place is at x = 0, 20 units below half the box's height.
    const eng::Vec2 target(0.0f, result->getItemBox()->getContentSize().height / 2.0f - 20.0f);
    EXPECT_NEAR(result->getRewardItem()->getPositionX(), target.x, 0.5f);
    EXPECT_NEAR(result->getRewardItem()->getPositionY(), target.y, 0.5f);
    EXPECT_NEAR(result->getRewardItem()->getScale(), 1.1f, 0.01f);
}

// Kinds 1 and 2 appear as an armature and not as a sprite, and the last digit of the movement name
// follows the kind. The cast below gives null for a plain sprite and fails the test.
TEST_F(HiddenLevelResultTest, GoldAndSilverFlyOutAsTheCoinFigure) {
    const struct {
        const char* parameter;
        const char* movement;
        const char* count;
    } cases[] = {{"buyHide_12_1_1", "1_0_1", "×20"}, {"buyHide_12_1_2", "1_0_2", "×800"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        HideGameFinishLayer* result = openResult(c.parameter);
        advance(1.3);
        auto* coin = dynamic_cast<eng::Armature*>(result->getRewardItem());
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->getName(), "common_money_fx_1");
        EXPECT_EQ(coin->getAnimation()->getCurrentMovementID(), c.movement);
        EXPECT_EQ(result->getCountLabel()->getString(), c.count);
        // Taken straight off the map without the closing steps, so that the next case starts
        // without this layer.
        result->removeFromParent();
    }
}

// The first two parameters cannot be read: an unknown form, and one without an outcome. They give
// level -1 and log nothing. The last two are read, so the level is known, but there is nothing to
// settle and one line is logged.
TEST_F(HiddenLevelResultTest, ResultsThatRecordNothing) {
    const struct {
        const char* parameter;
        int level;
        const char* logged;
    } cases[] = {
        {"xyz", -1, nullptr},
        {"hide_12", -1, nullptr},
        {"hide_3_1", 3, "has no record or no hidden level"},
        {"hide_40_1", 40, "has no record or no hidden level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        // Cleared for each case, because the line count below would otherwise include the lines of
        // the cases before.
        log().clear();
        const Balances before = balances();
        HideGameFinishLayer* result = openResult(c.parameter);
        EXPECT_EQ(result->getLevelId(), c.level);
        EXPECT_EQ(result->getRewardKind(), -1);
        EXPECT_TRUE(balances() == before);
        // Level 3 has a record that could have been marked by mistake, so it is the one looked at.
        if (c.level == 3) {
            EXPECT_FALSE(record(3)->m_bHideDone);
        }
        EXPECT_EQ(logLines("has no record or no hidden level").size(), c.logged != nullptr ? 1u : 0u);
        advance(1.5);
        EXPECT_EQ(result->getRewardItem(), nullptr);
        result->removeFromParent();
    }
}

TEST_F(HiddenLevelResultTest, ClosingTellsTheMapThenLeavesThenBringsTheMapMusicBack) {
    const struct {
        int currentLevel;
        bool bar;
    } cases[] = {{13, true}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("current level " + std::to_string(c.currentLevel));
        // Level 12's result hides the map's bar when the current level is 13 but leaves it alone
        // at 11. The closing must match: it shows the bar again in the first case and posts
        // nothing about it in the second.
        openLevels(c.currentLevel);
        bus().clear();
        // The hidden level's music is put on first, so that bg_1 at the end can only come from the
        // closing.
        Vesk_App::getInstance()->sound_play("bg_4", -1);
        HideGameFinishLayer* result = openResult("buyHide_12_1_3");
        eng::RefPtr<HideGameFinishLayer> kept(result);
        frames(1);
        EXPECT_EQ(bus().count("notify_map_bar_hide"), c.bar ? 1u : 0u);
        EXPECT_EQ(eng::AudioEngine::recorder().musicState(), eng::AudioState::PAUSED);
        advance(0.5);
        // Three requests to close come within about 0.1 s: Continue, then Close, then the quit
        // request. The exact lists below allow one closing, since a second would repeat a
        // notification.
        ASSERT_TRUE(tapWidget(result, "ContinueButton"));
        advance(0.1);
        ASSERT_TRUE(tapWidget(result, "CloseButton"));
        result->doQuitEvent();
        // About 0.3 s after the first tap the exit is still running and nothing may have been
        // posted; by 0.6 s the layer is gone.
        advance(0.2);
        EXPECT_EQ(bus().count("notify_hide_level_finish"), 0u) << "after the exit animation";
        advance(0.3);
        EXPECT_EQ(result->getParent(), nullptr);
        std::vector<std::string> order;
        // Keeps just the two closing notifications, in the order they were posted, so that others
        // in between do not disturb the comparison.
        for (const auto& post : bus().posts()) {
            if (post.name == "notify_hide_level_finish" || post.name == "notify_map_bar_show") {
                order.push_back(post.name);
                EXPECT_TRUE(post.immediate);
            }
        }
        if (c.bar) {
            EXPECT_THAT(order, testing::ElementsAre("notify_hide_level_finish", "notify_map_bar_show"));
        } else {
            EXPECT_THAT(order, testing::ElementsAre("notify_hide_level_finish"));
        }
        EXPECT_THAT(eng::AudioEngine::recorder().currentMusic(), testing::HasSubstr("bg_1"));
        EXPECT_EQ(eng::AudioEngine::recorder().musicState(), eng::AudioState::PLAYING);
    }
}

TEST_F(HiddenLevelResultTest, APetSuggestionShowsOncePerRun) {
    setBalances(10, 100, 9999, 9999);
    // The suggestion's toast is recognised by its depth, 64, among the result's direct children.
    // Another child at that depth would be counted too.
    const auto toasts = [](eng::Node* view) {
        int count = 0;
        for (eng::Node* child : view->getChildren()) {
            count += child->getLocalZOrder() == 64 ? 1 : 0;
        }
        return count;
    };
    // Asking does not use the suggestion up: the first result still shows its toast after this
    // call. Showing it is what makes the next call return 0.
    const int suggested = GameData::getInstance()->showPetUpPushBox();
    ASSERT_NE(suggested, 0) << "the macarons in hand pay a feeding";
    HideGameFinishLayer* first = openResult("hide_12_0");
    frames(1);
    EXPECT_EQ(toasts(first), 1);
    EXPECT_EQ(GameData::getInstance()->showPetUpPushBox(), 0) << "marked as shown";
    HideGameFinishLayer* second = openResult("hide_12_0");
    frames(1);
    EXPECT_EQ(toasts(second), 0);
}

TEST_F(HiddenLevelResultTest, ThePanelKeepsWithinALandscapeScreenAndTheShadesChangeDepth) {
    HideGameFinishLayer* result = openResult("hide_12_0");
    // Lets the entrance run before the panel's scale is compared.
    advance(0.5);
    eng::Node* content = result->getContentLayer();
    const float panelHeight = content->getContentSize().height;
    result->changeSize(1136.0f, 639.0f, true, 1.0f);
    EXPECT_EQ(content->getPosition(), eng::Vec2(568.0f, 319.5f));
    // The panel is scaled to 90 % of the screen's height: 0.9 × 639 = 575.1 units, divided by the
    // panel's own height. Back in portrait it must return to scale 1.
    EXPECT_FLOAT_EQ(content->getScale(), 0.9f * 639.0f / panelHeight);
    result->changeSize(639.0f, 1136.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
}

TEST_F(HiddenLevelResultTest, TheSampleFilesHoldWhatTheScreensUse) {
    // A lost and a won result together go through both sides of the layout, the failed picture and
    // the item box, so that the lookups compared below include both.
    openResult("hide_12_0");
    openResult("buyHide_12_1_3");
    // Past the reveal at about 1.0 s, so what the reward uses has been loaded as well.
    advance(1.2);
    expectLayoutMatchesLookups("HideFinishLayer.json");
    EXPECT_THAT(logLines("layout [HideFinishLayer"), testing::IsEmpty());
    expectLanguageKeys("hide_level_game_finish", {"continue_button", "tips_win", "tips_lose"});
    expectLanguageKeys("recommend_box", {"pet_up_recommend", "pet_buy_recommend"});
    expectFramesExist({"panel_zzht2.png", "panel_nvwuchhl.png", "icon_hbdg1.png", "icon_hbdg2.png", "zd_chuizi.png",
                       "zd_mofabang.png"});
    expectArmaturesExist({{"mapui.bundle/ani_prop_ItemBox.ExportJson", "ani_prop_ItemBox"},
                          {"mapui.bundle/common_money_fx_1.ExportJson", "common_money_fx_1"}});
    expectEffectsExist({"fx_6", "fx_7", "fx_47"});
    EXPECT_NE(eng::Sprite::create(HideDirectlyByAniLayer::kBackground), nullptr);
    EXPECT_NE(eng::ParticleSystemQuad::create(HideDirectlyByAniLayer::kCoins), nullptr);
    for (const char* music : {"bg_1", "bg_4"}) {
        EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(app()->getAudioPath_sound(music))) << music;
    }
}

TEST_F(HiddenLevelResultTest, ScreenshotOfTheAnimation) {
    home()->addChild(HideDirectlyByAniLayer::createMe("buyHide_12_1_3"), 10);
    // The figure has landed by 0.85 s, so the picture shows it at rest.
    advance(1.0);
    screenshot("HideDirectlyByAniLayer");
}

TEST_F(HiddenLevelResultTest, ScreenshotOfABribesResult) {
    openResult("buyHide_12_1_3");
    // By now the item, its count and the sound, the last of them due by 1.95 s, have all come.
    advance(3.5);
    screenshot("HideGameFinishLayer");
}

}  // namespace
