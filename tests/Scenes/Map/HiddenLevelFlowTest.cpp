// One hidden level's road over the sample level point 12, as a player goes
// it: the entrance on the map, the boss's walk, the box, a bribe paid with
// silver, the animation, the result with its reward, and the closing that
// tells the map the hidden level is finished.

#include <gmock/gmock.h>

#include <string>

#include "GameLogic/GameLogic.h"
#include "MapScreenTest.h"
#include "Scenes/Map/HideDirectlyByAniLayer.h"
#include "Scenes/Map/HideGameFinishLayer.h"
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"
#include "Scenes/Map/HideLevelEntranceLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/AudioEngine.h"
#include "ui/TextBMFont.h"

namespace {

class HiddenLevelFlowTest : public orbis::test::MapScreenTest {};

TEST_F(HiddenLevelFlowTest, FromTheEntranceThroughABribeToTheFinishedHiddenLevel) {
    openLevels(13);
    finishScreenGuides();
    setBalances(10, 450, 0, 0);

    // The map opens the entrance for level 12 and its hidden level 2.
    Abs_Vesk_UI_View* entrance = Vesk_Mgr_DynamicView::createView("HideLevelEntranceLayer", "12_2");
    ASSERT_NE(dynamic_cast<HideLevelEntranceLayer*>(entrance), nullptr);
    home()->addChild(entrance, 10);
    advance(3.6);
    HideLevelEntranceBoxLayer* box = static_cast<HideLevelEntranceLayer*>(entrance)->getButtonPanel();
    ASSERT_TRUE(isShown(box, "BribeButton"));
    EXPECT_EQ(textOf(box, "ValueLabel"), "300");

    bus().clear();
    ASSERT_TRUE(tapWidget(box, "BribeButton"));
    EXPECT_TRUE(record(12)->m_bHideDone);
    EXPECT_GE(bus().count("notify_coin_change"), 1u);
    auto animations = childrenOf<HideDirectlyByAniLayer>(home());
    ASSERT_EQ(animations.size(), 1u);
    const std::string parameter = animations[0]->getParameter();
    EXPECT_TRUE(childrenOf<HideLevelEntranceLayer>(home()).empty());
    frames(1);
    EXPECT_THAT(eng::AudioEngine::recorder().currentMusic(), testing::HasSubstr("bg_4"));
    EXPECT_EQ(eng::AudioEngine::recorder().musicState(), eng::AudioState::PAUSED);

    advance(6.0);
    EXPECT_TRUE(childrenOf<HideDirectlyByAniLayer>(home()).empty());
    auto results = childrenOf<HideGameFinishLayer>(home());
    ASSERT_EQ(results.size(), 1u);
    HideGameFinishLayer* result = results[0];
    EXPECT_EQ(result->getParameter(), parameter);
    EXPECT_EQ(result->getLocalZOrder(), 10);
    advance(1.5);
    ASSERT_NE(result->getRewardItem(), nullptr);
    EXPECT_EQ(result->getCountLabel()->getString(),
              "×" + std::to_string(HideGameFinishLayer::amountOfKind(GameLogic::csp_instance->getLevelPoint(12),
                                                                     result->getRewardKind())));

    ASSERT_TRUE(tapWidget(result, "ContinueButton"));
    advance(0.5);
    EXPECT_TRUE(childrenOf<HideGameFinishLayer>(home()).empty());
    EXPECT_EQ(bus().count("notify_hide_level_finish"), 1u);
    EXPECT_EQ(bus().count("notify_map_bar_show"), 1u);
    EXPECT_EQ(eng::AudioEngine::recorder().musicState(), eng::AudioState::PLAYING);
    // The bribe is settled: a second one is refused without charging.
    EXPECT_EQ(GameData::getInstance()->buyHideLevel(12), GameData::kHideLevelRefused);
}

}  // namespace
