// The map's feature buttons as a player uses them: each road starts on the
// real map with the levels that make its button available, taps the
// button with an injected touch, uses the screen it opens and comes back
// to the map, which shows the change (badges, the music). The pet house
// (first locked, with its notice), a dream run into the real play screen
// and back with "dream_true", the ladder screen filled from the backend's
// day data, and the settings panel's music switch.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/LadderComponent.h"
#include "GameData/PetConfigData.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "MapSceneFixture.h"
#include "Scenes/Dream/DreamEntranceLayer.h"
#include "Scenes/Dream/DreamQuitLayer.h"
#include "Scenes/Dream/DreamTargetLayer.h"
#include "Scenes/LevelDialogs/PauseLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetScene.h"
#include "Scenes/Social/LadderNode.h"
#include "Scenes/Social/RankingListScene.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Clock.h"
#include "platform/UserDefault.h"
#include "render/AudioEngine.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/extension/TableView.h"

namespace {

class MapFeatureFlowTest : public orbis::test::MapSceneTest {
protected:
    void SetUp() override {
        MapSceneTest::SetUp();
        // The screens the four roads go through are the game's own.
        Vesk_Mgr_DynamicView::registerType<PetScene>();
        Vesk_Mgr_DynamicView::registerType<DreamEntranceLayer>();
        Vesk_Mgr_DynamicView::registerType<GameView_Play>();
        finishGuides({24, 25});
    }
    void TearDown() override {
        DataComponent::setBackendSender(nullptr);
        MapSceneTest::TearDown();
    }

    template <class T>
    static T* live(const char* name) {
        return dynamic_cast<T*>(Vesk_Mgr_DynamicView::getViewWithViewType(name));
    }
    // Frames until the view of that type is live (null after `seconds`).
    template <class T>
    T* waitFor(const char* name, double seconds = 5.0) {
        const double from = elapsed();
        while (live<T>(name) == nullptr && elapsed() - from < seconds) {
            frames(1);
        }
        return live<T>(name);
    }
    // A new map, once the screen that left for it has gone and its start
    // (the touch mask) is over.
    MapScene* backOnTheMap(const MapScene* before) {
        for (int i = 0; i < 120 && (MapScene::getInstace() == nullptr || MapScene::getInstace() == before); ++i) {
            frames(1);
        }
        MapScene* map = MapScene::getInstace();
        EXPECT_NE(map, nullptr) << "no map";
        EXPECT_NE(map, before) << "the map was not opened again";
        advance(1.0);
        return map != before ? map : nullptr;
    }
    // A finger on the middle of a node.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    static bool badged(MapScene* map, const char* button) {
        return MapScene::badgeOf(map->getFeatureButton(button)) != nullptr;
    }
    static FunctionOffTipsBox* notice(MapScene* map) {
        const auto notices = childrenOf<FunctionOffTipsBox>(map);
        return notices.empty() ? nullptr : notices.back();
    }
    static std::string lockedText(int level) {
        return IntTemplate::fill(GameHelper::getLanguageString("function_off_tips_box", "tips", ""), level);
    }
    // Today's dream plays as stored at the day's reset.
    static void storeDreamPlays(int plays) {
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->setIntegerForKey(DreamComponent::kPlaysKey, plays);
        settings->setIntegerForKey(DreamComponent::kResetTimeKey, static_cast<int>(eng::Clock::now()));
        settings->flush();
        GameData::getInstance()->updateDreamData();
    }
    // The backend answers "getLadderData" with `body` when the test hands
    // the replies over (answerBackend), as replies arrive a few frames
    // after the request; every other function fails at once.
    void scriptLadderDay(const std::string& body) {
        DataComponent::setBackendSender([this, body](const std::string& function, const std::string& /*request*/,
                                                     const DataComponent::BackendCallback& done) {
            m_vAsked.push_back(function);
            if (function == "getLadderData") {
                m_vPending.emplace_back([done, body] { done(true, body); });
            } else {
                done(false, std::string());
            }
        });
    }
    void answerBackend() {
        std::vector<std::function<void()>> pending;
        pending.swap(m_vPending);
        for (const auto& reply : pending) {
            reply();
        }
        frames(2);
    }
    bool waitingDialogShown() const {
        const eng::Node* layer = gameLayer()->getSystemDialogLayer();
        return layer != nullptr && layer->isVisible() && !layer->getChildren().empty();
    }
    std::string pictureOf(eng::Node* root, const std::string& name) const {
        auto* image = dynamic_cast<eng::ui::ImageView*>(widget(root, name));
        return image != nullptr ? image->getTextureName() : "missing";
    }

    std::vector<std::string> m_vAsked;
    std::vector<std::function<void()>> m_vPending;
};

TEST_F(MapFeatureFlowTest, ThePetHouseOpensOnceItsLevelIsPlayedAndFeedingClearsTheMapsBadge) {
    // Pet 1 (a new player's) at level 1, with exactly the macarons of its
    // next feeding: the pet-house badge is due.
    const Macaron cost = GameData::getInstance()->getPetById(1)->m_vFeedCost.at(1);
    ASSERT_GT(cost.m_nMacaron1 + cost.m_nMacaron2, 0);
    setBalances(0, 0, cost.m_nMacaron1, cost.m_nMacaron2);

    // Level 11 with its hidden level not played: dimmed, and a tap shows
    // the notice naming level 11 instead of the house.
    openLevels(11);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->getFeatureButton("pethouse")->isBright());
    // The suggestion to feed pet 1 slides in over the menu panel on arrival
    // and goes after its time.
    advance(GameHelper::kToastSeconds + 0.5);
    ASSERT_TRUE(tapWidget(map, "PetHouseButton"));
    frames(2);
    FunctionOffTipsBox* locked = notice(map);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getText(), lockedText(11));
    EXPECT_EQ(live<PetScene>(PetScene::kViewName), nullptr);
    advance(0.6);
    tap(locked->getOkButton());
    advance(0.8);
    EXPECT_EQ(notice(map), nullptr) << "OK closed the notice";

    // The hidden level of 11 played and the records replaced: the map
    // rebuilds itself with the house open and its badge.
    record(11)->m_bHideDone = true;
    app()->postNotify("notify_get_overwrite_checkpoint", "", true);
    map = backOnTheMap(map);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getFeatureButton("pethouse")->isBright());
    EXPECT_TRUE(badged(map, "pethouse"));

    ASSERT_TRUE(tapWidget(map, "PetHouseButton"));
    auto* house = waitFor<PetScene>(PetScene::kViewName);
    ASSERT_NE(house, nullptr) << "the pet house did not open";
    EXPECT_EQ(MapScene::getInstace(), nullptr) << "the house replaced the map";
    advance(0.5);
    PetNode* pet = house->getPetNode(1);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->getPetNodeData().petId, 1);
    tapAt(pet->convertToWorldSpace(eng::Vec2(45, 55)));
    const auto dialogs = childrenOf<PetFeedLayer>(house);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getPetId(), 1);
    advance(0.5);
    ASSERT_TRUE(tapWidget(dialogs[0], "LevelUpButton"));
    EXPECT_EQ(GameData::getInstance()->getPetData(1)->m_nLevel, 2);
    EXPECT_EQ(GameData::getInstance()->getMacaron1(), 0);
    EXPECT_EQ(GameData::getInstance()->getMacaron2(), 0);
    EXPECT_EQ(pet->getPetNodeData().level, 2) << "the shelf shows the fed pet";

    // Back key closes the dialog, the back button leaves for the map.
    pressBack();
    advance(0.6);
    EXPECT_TRUE(childrenOf<PetFeedLayer>(house).empty());
    tap(house->getBackButton());
    map = backOnTheMap(nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(live<PetScene>(PetScene::kViewName), nullptr);
    EXPECT_EQ(map->getCurrentLevel(), 11);
    EXPECT_FALSE(badged(map, "pethouse")) << "nothing left to feed or buy";
}

TEST_F(MapFeatureFlowTest, TheDreamButtonStartsARunOnThePlayScreenAndQuittingItBringsTheEntranceBackOnTheMap) {
    storeDreamPlays(1);
    openLevels(17);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getFeatureButton("dream"), nullptr);
    EXPECT_TRUE(badged(map, "dream")) << "a play is left today";

    ASSERT_TRUE(tapWidget(map, "DreamButton"));
    frames(2);
    const auto entrances = childrenOf<DreamEntranceLayer>(map);
    ASSERT_EQ(entrances.size(), 1u);
    EXPECT_EQ(entrances[0]->getLocalZOrder(), 10);
    EXPECT_EQ(textOf(entrances[0], "PlayNum"), "(1)");
    advance(0.6);
    ASSERT_TRUE(tapWidget(entrances[0], "PlayButton"));

    auto* play = waitFor<GameView_Play>(GameView_Play::kViewName);
    ASSERT_NE(play, nullptr) << "the play screen did not open\n" << log().text();
    EXPECT_EQ(MapScene::getInstace(), nullptr);
    EXPECT_EQ(DreamComponent::getInstance()->m_nLevelNum, 1);
    EXPECT_EQ(DreamComponent::getInstance()->getCurRewardCount(), DreamComponent::kFirstReward);
    EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), 0);
    auto* intro = waitFor<DreamTargetLayer>(DreamTargetLayer::kViewName);
    ASSERT_NE(intro, nullptr) << "the first level's goal intro";
    advance(0.6);
    ASSERT_TRUE(tapWidget(intro, "ContinueButton"));
    for (int i = 0; i < 600 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
        frames(1);
    }
    ASSERT_EQ(play->getUIState(), 1) << "the level is under way";

    // Pause, Quit, and the dream's own confirmation.
    advance(0.5);  // the touch lock after Continue
    tap(play->getPauseButton());
    frames(2);
    auto* pause = waitFor<PauseLayer>(PauseLayer::kViewName, 1.0);
    ASSERT_NE(pause, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(pause, "QuitButton"));
    auto* quit = waitFor<DreamQuitLayer>(DreamQuitLayer::kViewName, 2.0);
    ASSERT_NE(quit, nullptr);
    advance(0.6);
    ASSERT_TRUE(tapWidget(quit, "OkButton"));

    // "dream_true": the map with the entrance over it, the run over and
    // no play left, so neither the badge nor the play count.
    map = backOnTheMap(nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(live<GameView_Play>(GameView_Play::kViewName), nullptr);
    EXPECT_EQ(map->getParameter(), "dream_true");
    EXPECT_EQ(DreamComponent::getInstance()->getCurRewardCount(), 0) << "the run is over";
    EXPECT_FALSE(badged(map, "dream"));
    const auto again = childrenOf<DreamEntranceLayer>(map);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(isShown(again[0], "PlayNum"));
    EXPECT_TRUE(isShown(again[0], "BuyNumLayer")) << "the next play is bought";
    ASSERT_TRUE(tapWidget(again[0], "CloseButton"));
    advance(1.0);
    EXPECT_TRUE(childrenOf<DreamEntranceLayer>(map).empty());
    EXPECT_EQ(MapScene::getInstace(), map);
}

TEST_F(MapFeatureFlowTest, TheLadderButtonAsksForTheDayAndTheScreenShowsItsNumbers) {
    // The sample rank table, read as a start reads it (the fixture's reset
    // made the component before the resources were there).
    LadderComponent::getInstance()->reload();
    setBalances(50, 0, 10, 20);
    LadderComponent::getInstance()->m_nLadderScore = 600;
    scriptLadderDay("{\"ladderData\":[900,700,500,300],\"ladderNum\":3,\"lastTime\":3600}");
    openLevels(13);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getFeatureButton("ladder"), nullptr);
    EXPECT_TRUE(map->getFeatureButton("ladder")->isBright());

    ASSERT_TRUE(tapWidget(map, "LadderButton"));
    frames(2);
    EXPECT_EQ(m_vAsked, std::vector<std::string>{"getLadderData"});
    EXPECT_TRUE(waitingDialogShown()) << "the wait for the backend";
    EXPECT_EQ(map->getLadderScreen(), nullptr) << "nothing before the reply";
    answerBackend();
    EXPECT_FALSE(waitingDialogShown());
    RankingListScene* ladder = map->getLadderScreen();
    ASSERT_NE(ladder, nullptr) << "the reply opened no ladder screen\n" << log().text();
    EXPECT_EQ(ladder->getParent(), map);
    EXPECT_EQ(ladder->getLocalZOrder(), 2);
    advance(1.0);

    // The day the backend gave, as the map handed it to the screen.
    EXPECT_EQ(textOf(ladder, "ScoreNumLabel"), "600");
    EXPECT_EQ(textOf(ladder, "PlayNumLabel"), "(3)");
    EXPECT_EQ(textOf(ladder, "GoldNumLabel"), "50");
    EXPECT_EQ(textOf(ladder, "MacaronsNumLabel_1"), "10");
    EXPECT_EQ(textOf(ladder, "MacaronsNumLabel_2"), "20");
    EXPECT_EQ(textOf(ladder, "TimeLabel"), "00:59:59");
    // The first rows: the four opponents with the player third.
    ASSERT_GE(ladder->getRowCount(), 5);
    std::vector<std::string> scores;
    for (int i = 0; i < 5; ++i) {
        auto* row = dynamic_cast<LadderNode*>(ladder->getTable()->cellAtIndex(i));
        ASSERT_NE(row, nullptr) << i;
        scores.push_back(textOf(row, "TargetScoreLabel"));
        EXPECT_EQ(row->getState().isSelf, i == 2) << i;
    }
    EXPECT_EQ(scores, (std::vector<std::string>{"900", "700", "600", "500", "300"}));

    // Close: back on the map, and the button opens a new screen.
    ASSERT_TRUE(tapWidget(ladder, "CloseButton"));
    advance(1.0);
    EXPECT_EQ(map->getLadderScreen(), nullptr);
    EXPECT_TRUE(childrenOf<RankingListScene>(map).empty());
    EXPECT_EQ(MapScene::getInstace(), map);
    ASSERT_TRUE(tapWidget(map, "LadderButton"));
    frames(2);
    answerBackend();
    ASSERT_NE(map->getLadderScreen(), nullptr);
    EXPECT_EQ(childrenOf<RankingListScene>(map).size(), 1u);
}

TEST_F(MapFeatureFlowTest, TheSettingsButtonSwitchesTheMapsMusicOffAndTheBackKeyPanelShowsItStored) {
    openLevels(5);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    const eng::AudioRecorder& audio = eng::AudioEngine::recorder();
    ASSERT_EQ(audio.currentMusic(), app()->getAudioPath_sound("bg_1"));
    ASSERT_EQ(audio.musicState(), eng::AudioState::PLAYING);

    ASSERT_TRUE(tapWidget(map, "SettingsButton"));
    advance(0.6);
    auto panels = childrenOf<GameSettingLayer>(map);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getParameter(), "1");
    ASSERT_TRUE(tapWidget(panels[0], "MusicButton"));
    EXPECT_EQ(audio.musicState(), eng::AudioState::STOPPED);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("sound", true));
    EXPECT_EQ(pictureOf(panels[0], "MusicImage"), "btn_yinyueclose.png");
    advance(0.3);
    ASSERT_TRUE(tapWidget(panels[0], "CloseButton"));
    advance(1.0);
    EXPECT_TRUE(childrenOf<GameSettingLayer>(map).empty());
    EXPECT_EQ(MapScene::getInstace(), map);

    // The map opened again stays silent; the back key on the bare map opens
    // the panel with music off, and switching it on plays the map's music.
    app()->jumpView(MapScene::kViewName, "", 0.0f);
    map = backOnTheMap(map);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(audio.musicState(), eng::AudioState::STOPPED);
    pressBack();
    advance(0.6);
    panels = childrenOf<GameSettingLayer>(map);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(pictureOf(panels[0], "MusicImage"), "btn_yinyueclose.png");
    ASSERT_TRUE(tapWidget(panels[0], "MusicButton"));
    EXPECT_EQ(audio.currentMusic(), app()->getAudioPath_sound("bg_1"));
    EXPECT_EQ(audio.musicState(), eng::AudioState::PLAYING);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("sound", false));
}

}  // namespace
