#pragma once
// The level scene on a running game (the screen-test fixture): opened by
// name as the map opens it, with the views that follow a level stood in
// for by recording views, so a test reads which view came with which
// parameter and how it came: stacked over the scene, jumped to (the scene
// gone) or queued behind the HUD's slide-out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"
#include "object/Ref.h"
#include "support/RecordingView.h"
#include "support/ScreenTest.h"

namespace orbis::test {

// Hears one notification as the bus delivers it (not as it is posted).
// Made by PlaySceneTest::listen, which removes it at the test's end.
class HeardNotify : public eng::Ref {
public:
    explicit HeardNotify(const std::string& name) : m_sName(name) {
        Vesk_App::getInstance()->addNotifyListener(name, this, vesk_notify_selector(HeardNotify::onNotify));
    }
    ~HeardNotify() override = default;
    void stop() { Vesk_App::getInstance()->removeNotifyListener(this); }
    void onNotify(const std::string& payload) { payloads.push_back(payload); }

    std::vector<std::string> payloads;

private:
    std::string m_sName;
};

// The level scene with the HUD widgets a test puts in, where the HUD
// set-up will put them.
class PlayWithHud : public GameView_Play {
public:
    static void registerAsPlayScene() {
        Vesk_Mgr_DynamicView::create(kViewName, [](const std::string& parameter) {
            return Vesk_Mgr_DynamicView::createMeFor<PlayWithHud>(kViewName, parameter);
        });
    }
    // A pet figure in slot 0.
    GameWidget_PetAni* putPet(int petId) {
        GameWidget_PetAni* pet = GameWidget_PetAni::createPet(petId, 1, 3, true);
        if (pet != nullptr) {
            m_pPetAni[0] = pet;
            m_nPetCount = 1;
            m_pContentNode->addChild(pet, 1);
        }
        return pet;
    }
    // The top bar the HUD set-up made, showing the board.
    GameWidget_TopBox* putTopBox() {
        if (m_pTopBox != nullptr) {
            m_pTopBox->setModel(m_pChessboardModel);
        }
        return m_pTopBox;
    }

protected:
    explicit PlayWithHud(const std::string& parameter) : GameView_Play(parameter) {}

private:
    friend class ::Vesk_Mgr_DynamicView;
};

class PlaySceneTest : public ScreenTest {
public:
    // The views that follow a level and are not in the fixture's list.
    static const std::vector<std::string>& followingViews() {
        static const std::vector<std::string> names = {
            "LadderClearingLayer",    "DreamTargetLayer", "DreamWinLayer",
            "DreamOneLevelLoseLayer", "DreamLoseLayer",   "DreamQuitLayer",
        };
        return names;
    }

protected:
    using ScreenTest::ScreenTest;

    void SetUp() override {
        ScreenTest::SetUp();
        // The scene is tested by the views it opens, their parameters and
        // how it opens them: recording views stand in for every one of them,
        // built or not.
        for (const std::string& name : followingViews()) {
            RecordingView::registerAs(name);
        }
        for (const char* name : {"MapScene", "GameView_LevelInfo", "HideLevelEntranceLayer",
                                 "HideLevelEntranceBoxLayer", "HideDirectlyByAniLayer", "HideGameFinishLayer",
                                 "BattleScoreLayer", "BattleGoalsLayer", "NoMoreMoves", "QuitLevelDialog", "PauseLayer",
                                 "CountdownEndLayer", "GameView_FirstBuy", "GameView_Market", "GameView_BuyLifes"}) {
            RecordingView::registerAs(name);
        }
        // The dream table from the sample pack, as the loading step reads it.
        DreamComponent::getInstance()->readDreamConfig();
    }

    void TearDown() override {
        for (HeardNotify* heard : m_vHeard) {
            heard->stop();
            heard->release();
        }
        m_vHeard.clear();
        ScreenTest::TearDown();
    }

    HeardNotify* listen(const std::string& name) {
        m_vHeard.push_back(new HeardNotify(name));
        return m_vHeard.back();
    }

    // Opens the scene as the map does (the screen replaced) and runs two
    // frames; null, with a failure, when it did not open.
    GameView_Play* open(const std::string& parameter) {
        app()->jumpView(GameView_Play::kViewName, parameter, 0.0f);
        frames(2);
        auto* play = dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_Play::kViewName));
        EXPECT_NE(play, nullptr) << "GameView_Play:" << parameter << " did not open\n" << log().text();
        return play;
    }

    // Frames until the HUD has slid in and the start step is done.
    void settle(GameView_Play* play) {
        for (int i = 0; i < 300 && !(play->getUIState() == 1 && play->getStartTipsState() == 1); ++i) {
            frames(1);
        }
        ASSERT_EQ(play->getUIState(), 1);
        ASSERT_EQ(play->getStartTipsState(), 1);
    }

    bool onScreen(const GameView_Play* play) const {
        return play->getParent() != nullptr && play->getParent() == gameLayer()->getContentLayer();
    }

    // How a view came after the handler ran: "stack" (within two frames,
    // the scene still on the screen), "jump" (within two frames, the scene
    // gone), "queue" (only after the slide-out, the scene still there), or
    // "none" within a second.
    struct Opened {
        std::string how = "none";
        std::string parameter;
    };
    Opened howOpened(GameView_Play* play, const std::string& view) {
        play->retain();
        Opened opened;
        const size_t before = RecordingView::created(view).size();
        frames(2);
        std::vector<RecordingView::Entry> made = RecordingView::created(view);
        if (made.size() > before) {
            opened.how = onScreen(play) ? "stack" : "jump";
        } else {
            advance(1.0);
            made = RecordingView::created(view);
            if (made.size() > before) {
                opened.how = onScreen(play) ? "queue" : "late jump";
            }
        }
        if (made.size() > before) {
            opened.parameter = made.back().parameter;
        }
        play->release();
        return opened;
    }

private:
    std::vector<HeardNotify*> m_vHeard;
};

}  // namespace orbis::test
