// The pet skill trial on a running game: the demo board as the current
// board while the dialog lives, a skill per trial button from the button
// as the pet's mouth, the buttons acting only while the board takes input
// (during a skill's flight, during a swap round), a skill hitting nothing
// leaving input on, the placements by opener and orientation, and closing
// (the board found at opening current again, the play sheet kept while a
// screen beneath uses it, no player state changed).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "PetDialogTest.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "object/RefPtr.h"
#include "platform/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

// The sound of a skill's launch.
constexpr const char* kSkillSound = "fx_45";

class PetTrialLayerTest : public orbis::test::PetDialogTest {
protected:
    PetTrialLayer* open(const std::string& parameter) {
        PetTrialLayer* trial = PetTrialLayer::createMe(parameter);
        EXPECT_NE(trial, nullptr);
        if (trial != nullptr) {
            home()->addChild(trial, 5);
            advance(0.5);
        }
        return trial;
    }
    bool waitForInput(PetTrialLayer* trial, double seconds = 20.0) {
        for (double t = 0.0; t < seconds; t += 0.1) {
            if (trial->getBoardView()->isPlayerOperatingMode()) {
                return true;
            }
            advance(0.1);
        }
        return trial->getBoardView()->isPlayerOperatingMode();
    }
    // A swap between a playable cell and its right neighbour, by touch.
    void swapOnTheBoard(PetTrialLayer* trial, int x, int y) {
        GameWidget_Chessboard* view = trial->getBoardView();
        const eng::Vec2 from = view->convertToWorldSpace(view->getItemPos(x, y));
        const eng::Vec2 to = view->convertToWorldSpace(view->getItemPos(x, y) + eng::Vec2(40.0f, 0.0f));
        director()->getInputInjector()->injectTouchBegan(1, from.x, from.y);
        director()->getInputInjector()->injectTouchMoved(1, to.x, to.y);
        director()->getInputInjector()->injectTouchEnded(1, to.x, to.y);
    }
    std::string saveFile() const {
        std::ifstream in(eng::FileUtils::getInstance()->getWritablePath() + GameData::kUserDataFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PetTrialLayerTest, TheDialogBuildsItsDemoBoardAsTheCurrentBoard) {
    PetTrialLayer* trial = open("1_petSelect");
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getPetId(), 1);
    EXPECT_EQ(trial->getOpener(), "petSelect");
    ASSERT_NE(trial->getBoardModel(), nullptr);
    EXPECT_EQ(GameModel_Chessboard::csp_instance, trial->getBoardModel());
    GameWidget_Chessboard* view = trial->getBoardView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), widget(trial, "ShowCheckerboardLayer"));
    EXPECT_EQ(view->getScale(), 0.88f);
    EXPECT_EQ(view->getParent()->getLocalZOrder(), 10);
    EXPECT_TRUE(view->isPlayerOperatingMode());
    EXPECT_EQ(textOf(trial, "Title"), "Skill trial");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(textOf(trial, "Lv_" + std::to_string(n)), "Lv." + std::to_string(n));
    }
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(trial->getTrialButton(level)->getNormalTextureName(), "icon_cwtx1.png") << level;
    }
    expectLayoutMatchesLookups(PetTrialLayer::kLayoutFile);
    expectLanguageKeys("pet_trial", {"title", "tips"});
    screenshot("pet_trial_1_petSelect");
}

TEST_F(PetTrialLayerTest, AButtonPlaysItsLevelFromItselfAndASecondWaitsForTheRound) {
    PetTrialLayer* trial = open("1_petSelect");
    ASSERT_NE(trial, nullptr);
    GameWidget_Chessboard* view = trial->getBoardView();
    eng::ui::Button* first = trial->getTrialButton(1);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_1"));
    EXPECT_EQ(effectPlays(kSkillSound), 1);
    EXPECT_FALSE(view->isPlayerOperatingMode());
    ASSERT_EQ(view->getPetMouthPoints().size(), 1u);
    const eng::Vec2 mouth = view->convertToNodeSpace(first->convertToWorldSpace(first->getAnchorPointInPoints()));
    EXPECT_NEAR(view->getPetMouthPoints()[0].x, mouth.x, 0.01f);
    EXPECT_NEAR(view->getPetMouthPoints()[0].y, mouth.y, 0.01f);

    // During the flight a second button does nothing.
    advance(0.3);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_2"));
    EXPECT_EQ(effectPlays(kSkillSound), 1);
    ASSERT_TRUE(waitForInput(trial));
    EXPECT_GE(bus().count(GameWidget_Chessboard::s_szRoundEnd), 1u);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_3"));
    EXPECT_EQ(effectPlays(kSkillSound), 2);
}

TEST_F(PetTrialLayerTest, ASwapRoundBlocksTheButtons) {
    PetTrialLayer* trial = open("1_PetFeed");
    ASSERT_NE(trial, nullptr);
    swapOnTheBoard(trial, 3, 4);
    frames(1);
    ASSERT_FALSE(trial->getBoardView()->isPlayerOperatingMode());
    ASSERT_TRUE(tapWidget(trial, "TrialButton_1"));
    EXPECT_EQ(effectPlays(kSkillSound), 0);
    ASSERT_TRUE(waitForInput(trial));
    ASSERT_TRUE(tapWidget(trial, "TrialButton_4"));
    EXPECT_EQ(effectPlays(kSkillSound), 1);
}

TEST_F(PetTrialLayerTest, ASkillThatHitsNothingLeavesInputOn) {
    // Pet 9 is in no table: its skill finds no cell.
    PetTrialLayer* trial = open("9_petShow");
    ASSERT_NE(trial, nullptr);
    ASSERT_TRUE(tapWidget(trial, "TrialButton_2"));
    EXPECT_TRUE(trial->getBoardView()->isPlayerOperatingMode());
    advance(2.0);
    EXPECT_TRUE(trial->getBoardView()->isPlayerOperatingMode());
}

TEST_F(PetTrialLayerTest, PlacementsByOpenerAndOrientation) {
    struct Case {
        std::string opener;
        float width, height;
        eng::Vec2 position;  // nan x: not moved
        float scale;         // 0: the 0.85 share
    };
    const float w = 639.0f, h = 1136.0f;
    const std::vector<Case> cases = {
        {"petShow", w, h, {w / 2, h / 2}, 1.0f},
        {"PetFeed", w, h, {w / 2, h / 2}, 1.0f},
        {"petSelect", w, h, {w / 2, h / 2 + 100}, 1.0f},
        {"petShow", h, w, {h / 2, w / 2 - 30}, 0.0f},
        {"PetFeed", h, w, {h / 2, w / 2 - 30}, 0.0f},
        {"petSelect", h, w, {h / 2, w / 2}, 0.0f},
        {"other", h, w, {h / 2, w / 2}, 0.0f},
        // Landscape high enough for the body: the scale stays.
        {"petSelect", 1400.0f, 1100.0f, {700.0f, 550.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener + " " + std::to_string(static_cast<int>(c.width)) + "x" +
                     std::to_string(static_cast<int>(c.height)));
        PetTrialLayer* trial = open("2_" + c.opener);
        ASSERT_NE(trial, nullptr);
        trial->setContentSize(eng::Size(c.width, c.height));
        trial->changeSize(c.width, c.height, c.width > c.height, 1.0f);
        eng::ui::Layout* content = trial->getContentLayer();
        EXPECT_EQ(content->getPosition(), c.position);
        const float expected = c.scale > 0.0f ? c.scale : c.height / content->getContentSize().height * 0.85f;
        EXPECT_NEAR(content->getScale(), expected, 1e-4f);
        trial->removeFromParent();
        frames(1);
    }
}

// Closing puts back the board the trial found (a play screen's under the
// dialog, or none) and keeps the play sheet while a screen beneath still
// uses it; no player state changes.
TEST_F(PetTrialLayerTest, ClosingRestoresTheBoardItFoundKeepsTheSheetInUseAndChangesNoPlayerState) {
    GameData::getInstance()->saveUserDataLocal();
    frames(2);
    const std::string saved = saveFile();
    const int gold = GameData::getInstance()->getMoney();
    const int pet = PetComponent::getInstance()->getCurrentPetId();
    ASSERT_FALSE(saved.empty());
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const bool overAPlayScreen : {true, false}) {
        SCOPED_TRACE(overAPlayScreen ? "over a play screen" : "alone");
        // What a play screen beneath holds: its board, current, and the sheet.
        std::unique_ptr<GameModel_Chessboard> playBoard;
        if (overAPlayScreen) {
            playBoard = std::make_unique<GameModel_Chessboard>();
            ASSERT_TRUE(cache->addSpriteFramesWithFile(PetTrialLayer::kSheet, PetTrialLayer::kSheetTexture));
        }
        {
            PetTrialLayer* trial = open("1_petShow");
            ASSERT_NE(trial, nullptr);
            EXPECT_EQ(GameModel_Chessboard::csp_instance, trial->getBoardModel());
            EXPECT_NE(cache->getSpriteFrameByName("mkl_1.png"), nullptr);
            for (int round = 0; round < 4; ++round) {
                ASSERT_TRUE(tapWidget(trial, "TrialButton_" + std::to_string(round + 1)));
                ASSERT_TRUE(waitForInput(trial)) << round;
            }
            trial->onKeyBack();
            advance(1.0);
            // Removed and freed: nothing on the home view holds its body.
            for (eng::Node* child : home()->getChildren()) {
                EXPECT_EQ(dynamic_cast<PetTrialLayer*>(child), nullptr);
            }
        }
        frames(2);
        EXPECT_EQ(GameModel_Chessboard::csp_instance, playBoard.get());
        EXPECT_EQ(cache->getSpriteFrameByName("mkl_1.png") != nullptr, overAPlayScreen);
        if (overAPlayScreen) {
            // The play screen goes: its sheet goes with it.
            cache->removeSpriteFramesFromFile(PetTrialLayer::kSheet);
            EXPECT_EQ(cache->getSpriteFrameByName("mkl_1.png"), nullptr);
        }
    }
    EXPECT_EQ(effectPlays(kSkillSound), 8);
    // The pet figure's shadow comes from a sheet loaded at start.
    EXPECT_NE(cache->getSpriteFrameByName("zd_dizuo_touying.png"), nullptr);
    EXPECT_EQ(saveFile(), saved);
    EXPECT_EQ(GameData::getInstance()->getMoney(), gold);
    EXPECT_EQ(PetComponent::getInstance()->getCurrentPetId(), pet);
}

}  // namespace
