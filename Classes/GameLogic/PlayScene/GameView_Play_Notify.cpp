// GameView_Play: the notification handlers and the routing at a level's
// end. Payloads are read with the framework's number helpers, so a payload
// that is not a number reads as 0 and takes the handler's empty case.

#include <cstdio>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_PlayTips.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideScene.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Helper.h"
#include "core/CallFunc.h"
#include "core/DelayTime.h"
#include "core/EaseSineIn.h"
#include "core/FadeIn.h"
#include "core/MoveBy.h"
#include "core/RotateBy.h"
#include "core/Sequence.h"
#include "core/Show.h"
#include "core/Spawn.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr const char* kPropAni = "notify_chessboard_prop_do_ani";
constexpr const char* kStepChange = "notify_chessboard_step_change";
constexpr const char* kGoalChange = "notify_chessboard_goal_change";
constexpr const char* kEndFailure = "notify_chessboard_end_play_failure";
constexpr const char* kMapScene = "MapScene";
// GameView_Play::onKeyBack looks the result view up by the same string, so the two constants have
// to stay equal.
constexpr const char* kResultView = "BattleScoreLayer";
// Taken when the payload of fun_game_add_steps is empty or reads as 0.
constexpr int kDefaultAddedSteps = 5;
// The amount given to addPetSp where a figure is to be filled up, whatever it already holds.
constexpr float kFullEnergy = 99999.0f;
// Serves both as the length of the boss's flight and as the wait before the next view, so the two
// end together.
constexpr float kBossExitTime = 1.5f;
constexpr int kTopBarRaisedZ = 10;
constexpr float kFiveMovesSlide = 0.2f;
constexpr float kFiveMovesStay = 1.2f;
constexpr const char* kFullSpFx = "pet_fx_ex_1";

void postNow(const char* name, const std::string& payload) { Vesk_App::getInstance()->postNotify(name, payload, true); }

// The handlers that use this test for two fields before they index the result, because a short
// payload gives a short list.
std::vector<std::string> splitFields(const std::string& payload) {
    std::vector<std::string> fields;
    Vesk_Helper::string_splitNoEmptyTail(payload, fields, ",");
    return fields;
}

void removeAllDialogs() {
    if (Vesk_GameLayer* root = Vesk_App::getInstance()->getGameLayer()) {
        root->removeAllDialog();
    }
}

}  // namespace

// ---- the top bar

void GameView_Play::widget_bar_steps_refresh(const std::string& /*payload*/) {
    if (m_pChessboardModel != nullptr && m_pTopBox != nullptr) {
        m_pTopBox->refresh_steps(m_pChessboardModel);
    }
}

// A number above 0 passes true to the top bar; an empty payload, 0 or a negative number passes
// false.
void GameView_Play::widget_bar_goal_refresh(const std::string& payload) {
    if (m_pChessboardModel != nullptr && m_pTopBox != nullptr) {
        m_pTopBox->refresh_goal(m_pChessboardModel, !payload.empty() && Vesk_Helper::string_atoi(payload, 0) > 0);
    }
}

void GameView_Play::widget_bar_score_refresh(const std::string& payload) {
    if (m_pChessboardModel != nullptr && m_pTopBox != nullptr) {
        m_pTopBox->refresh_score(m_pChessboardModel, Vesk_Helper::string_atoi(payload, 0));
    }
}

void GameView_Play::widget_bar_boss_hit(const std::string& /*payload*/) {}

void GameView_Play::fun_game_do_boss_skill(const std::string& /*payload*/) {
    if (m_pTopBox == nullptr) {
        return;
    }
    if (m_bDream) {
        m_pTopBox->doDreamBossSkillAni();
        // The board keeps its own copies of the boss's hand point and skill delay, so they are
        // read again from the top bar once the dream animation has been started.
        updateItemPointForChessboard();
    } else {
        m_pTopBox->doBossSkillAni();
    }
}

void GameView_Play::fun_game_do_role_ani(const std::string& payload) {
    // An empty payload is dropped here because it would read as 0, which is a value doRoleAni can
    // be given on purpose.
    if (m_pTopBox != nullptr && !payload.empty()) {
        m_pTopBox->doRoleAni(Vesk_Helper::string_atoi(payload, 0));
    }
}

// ---- moves and seconds

void GameView_Play::fun_game_add_steps(const std::string& payload) {
    // Only 0 is replaced by the default: "3" adds 3 moves, while "" and "abc" add 5.
    int steps = Vesk_Helper::string_atoi(payload, 0);
    if (steps == 0) {
        steps = kDefaultAddedSteps;
    }
    if (m_pChessboardModel != nullptr) {
        m_pChessboardModel->add_playSteps(steps);
        postNow(kStepChange, "");
    }
    if (m_pChessboard != nullptr) {
        // Play may have been stopped when the moves ran out, so the board is opened to the player
        // again.
        m_pChessboard->setGameOperatingMode(true);
    }
}

// Unlike the moves there is no default: a payload without a positive number changes nothing.
void GameView_Play::fun_game_add_time(const std::string& payload) {
    const int seconds = Vesk_Helper::string_atoi(payload, 0);
    if (seconds <= 0 || m_pChessboardModel == nullptr || m_pChessboard == nullptr) {
        return;
    }
    m_pChessboard->setGameOperatingMode(true);
    // The time is added before the countdown starts, so the first tick already counts from the new
    // total. The start itself does nothing if the countdown still runs or is paused.
    m_pChessboardModel->add_playTime(seconds);
    starLevelCountDown();
    postNow(kStepChange, "");
}

void GameView_Play::fun_game_resume(const std::string& /*payload*/) {
    if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
        // The flag has to be cleared first, since starLevelCountDown returns at once while it is
        // set.
        m_bCountDownPaused = false;
        starLevelCountDown();
    }
}

void GameView_Play::fun_game_pause(const std::string& /*payload*/) {
    if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
        // Stopping the timer alone would not be enough: added time or the end of the opening
        // banner could start it again during the pause. The flag blocks those starts until
        // fun_game_resume.
        m_bCountDownPaused = true;
        stopLevelCountDown();
    }
}

// ---- the level's end

void GameView_Play::fun_game_end_win(const std::string& /*payload*/) {
    fun_game_exit_hero_mode("1");
    // This creates the tip that the next lines test, so it has to come before them. What happens
    // after the win hangs on the tip's callback.
    fun_game_finish_goal(GameHelper::getLanguageString("battle", "tips", ""));
    if (m_pPlayTips != nullptr) {
        m_pPlayTips->setFunc([this]() { continueWin(); });
    } else {
        // Without the tip there is nothing to wait for.
        continueWin();
    }
    if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
        stopLevelCountDown();
    }
    postPropAniOff();
}

// Second half of a win, reached from the tip's callback or directly when there is no tip. It waits
// for the boss, if there is one, and then picks the next view.
void GameView_Play::continueWin() {
    // On boss and hidden levels the boss flies out of the top bar first.
    float delay = 0.0f;
    const bool boss = m_pChessboardModel != nullptr && m_pChessboardModel->isBossLevel();
    if ((m_bHideLevel || boss) && m_pTopBox != nullptr) {
        delay = kBossExitTime;
        // Lifts the bar for the flight; the callback below puts it back on its usual layer.
        m_pTopBox->setLocalZOrder(kTopBarRaisedZ);
        m_pTopBox->witchFlyOut(kBossExitTime);
    }
    // Without a boss the delay is 0, but the routing still goes through the action, so there is
    // one path for both cases. The mode flags are read when the callback runs, not when it is set
    // up.
    runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this]() {
                                        // The hidden flag is tested before the dream flag. A
                                        // hidden level skips the result view and goes back to the
                                        // map, with "hide_12_1" for level 12.
                                        if (m_bHideLevel) {
                                            jumpView(kMapScene, hiddenLevelMapParameter(true));
                                        } else if (m_bDream) {
                                            // The reward has to be booked before the win view is
                                            // queued, so that it is there when that view opens.
                                            addDreamReward();
                                            queueView("DreamWinLayer", "");
                                        } else {
                                            queueView(kResultView, bossText());
                                        }
                                        if (m_pTopBox != nullptr) {
                                            m_pTopBox->setLocalZOrder(kZTopBar);
                                        }
                                        // Back over the bar, which came after it again.
                                        if (m_pBarLayout != nullptr) {
                                            m_pBarLayout->setLocalZOrder(kZPauseStrip);
                                        }
                                    }),
                                    nullptr));
}

// Pays out the number of items collected, not the goal's target, and only if the first item goal
// is of the dream reward type.
void GameView_Play::addDreamReward() {
    if (m_pChessboardModel == nullptr) {
        return;
    }
    const GameModel_GoalInfo goal = m_pChessboardModel->getTargetGoalInfo();
    if (!goal.m_vItemGoals.empty() && goal.m_vItemGoals[0].m_nType == ITEM_DREAM_REWARD) {
        DreamComponent::getInstance()->addBattleReward(goal.m_vItemGoals[0].m_nCollected);
    }
}

// Here the payload is the text to show, not a number. The tip is kept in m_pPlayTips, where
// fun_game_end_win hangs its callback on it and changeSize resizes it.
void GameView_Play::fun_game_finish_goal(const std::string& payload) {
    m_pPlayTips = GameWidget_PlayTips::create();
    if (m_pPlayTips != nullptr) {
        // The tip is given the address of the member that points to it, so that the member can be
        // reset from the tip's side. Other methods test the member for null before they use it.
        m_pPlayTips->setRefObj(&m_pPlayTips);
        m_pPlayTips->setContentSize(getContentSize());
        m_pPlayTips->setPosition(eng::Vec2(0.0f, 0.0f));
        m_pPlayTips->setTimeInfo(0.8f, 1.8f);
        m_pPlayTips->setTips(payload);
        m_pContentNode->addChild(m_pPlayTips, kZPlayTips);
    }
    if (m_pChessboard != nullptr) {
        Vesk_App::getInstance()->effect_play("fx_9", false);
    }
}

// One view is stacked, chosen in the order dream, ladder, hidden, ordinary. The hidden and
// ordinary ones get the boss id as text, which is "0" without a model.
void GameView_Play::fun_game_end_failure(const std::string& /*payload*/) {
    const std::string boss =
        std::to_string(m_pChessboardModel != nullptr ? static_cast<int>(m_pChessboardModel->getBossID()) : 0);
    if (m_bDream) {
        // The first dream level has a losing view of its own.
        const bool firstLevel = DreamComponent::getInstance()->m_nLevelNum == 1;
        stackView(firstLevel ? "DreamOneLevelLoseLayer" : "DreamLoseLayer", "");
    } else if (m_bLadder) {
        removeAllDialogs();
        const unsigned score = m_pChessboardModel != nullptr ? m_pChessboardModel->m_nScore : 0u;
        stackView("LadderClearingLayer", std::to_string(static_cast<int>(score)));
    } else if (m_bHideLevel) {
        stackView("CountdownEndLayer", boss);
    } else {
        stackView("NoMoreMoves", boss);
    }
    if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
        stopLevelCountDown();
    }
    postPropAniOff();
}

// Closes the board to the player, stops the clock and reports the failure through a notification.
// Ladder and hidden levels show a banner first; on other levels the notification follows after a
// delay of 0.
void GameView_Play::fun_game_arena_end_play(const std::string& /*payload*/) {
    if (m_pChessboard != nullptr) {
        m_pChessboard->setGameOperatingMode(false);
    }
    Vesk_App::getInstance()->effect_play("fx_1007", false);
    float delay = 0.0f;
    if (m_bLadder || m_bHideLevel) {
        // showPlayComb returns how long the banner takes. The failure waits 0.3 s more, so a
        // banner of 2 s delays it by 2.3 s.
        delay = GameHelper::showPlayComb(6, this, kZBanner) + 0.3f;
    }
    stopLevelCountDown();
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([]() { postNow(kEndFailure, ""); }), nullptr));
}

// A hidden level goes to the map marked as not won, for example "hide_12_0"; other levels pass the
// payload on to the result view.
void GameView_Play::fun_game_play_ani_exit(const std::string& payload) {
    if (m_bHideLevel) {
        jumpView(kMapScene, hiddenLevelMapParameter(false));
    } else {
        queueView(kResultView, payload);
    }
    postPropAniOff();
}

// The payload selects the step: "0" asks whether to quit, "1" leaves the level and "2" closes the
// dialogs. Any other text does nothing.
void GameView_Play::fun_game_show_pause(const std::string& payload) {
    if (payload == "0") {
        // Each mode has its own question, by view or by parameter: dream levels use another view,
        // while ladder and hidden levels tell the shared dialog apart by "-1" and "1".
        if (m_bDream) {
            stackView("DreamQuitLayer", "");
        } else if (m_bLadder) {
            stackView("QuitLevelDialog", "-1");
        } else if (m_bHideLevel) {
            stackView("QuitLevelDialog", "1");
        } else {
            stackView("QuitLevelDialog", "");
        }
    } else if (payload == "1") {
        if (m_bLadder) {
            jumpView(kMapScene, "isGoRankingListScene_1");
        } else if (m_bHideLevel) {
            jumpView(kMapScene, hiddenLevelMapParameter(false));
        } else {
            queueView(kResultView, "-1");
        }
        postPropAniOff();
    } else if (payload == "2") {
        removeAllDialogs();
    }
}

void GameView_Play::fun_game_end_retry(const std::string& /*payload*/) {
    // The level info view gets the id negated, so a retry of level 12 passes "-12".
    stackView("GameView_LevelInfo", std::to_string(-m_nLevelId));
}

void GameView_Play::fun_game_end_quit(const std::string& payload) { jumpView(kMapScene, payload); }

// Starts another level, or the same one again, inside this view. The order matters: parse the
// parameter, clear the model, load the map, hand the model to the widgets, then slide the HUD in
// and refresh its numbers.
void GameView_Play::fun_game_end_continue(const std::string& payload) {
    removeAllDialogs();
    if (m_pChessboardModel == nullptr) {
        return;
    }
    if (payload == "dream_next_level") {
        // The moves left are read here, before the model is cleared and loaded again; they come
        // back further down through getLastLevelLeftSteps.
        DreamComponent::getInstance()->goToNextLevel(m_pChessboardModel->getPlaySteps());
        // The payload is just a marker in this case, so the view's own parameter is parsed again.
        parseInfo(m_sParameter);
    } else {
        parseInfo(payload);
    }
    // Clearing comes before loading, so that it cannot wipe what the new map sets.
    m_pChessboardModel->clearInfo();
    m_pChessboardModel->resetPerGoalSteps();
    if (GameModel::csp_instance != nullptr) {
        GameModel::csp_instance->func_freshPropInfo();
    }
    if (m_bHideLevel) {
        m_pChessboardModel->loadHideLevelMapData(m_nLevelId);
    } else if (m_bDream) {
        m_pChessboardModel->loadDreamMapData();
        // Added after the map is loaded, so the moves carried over come on top of the level's own:
        // 4 left over and 20 new ones make 24.
        m_pChessboardModel->add_playSteps(DreamComponent::getInstance()->getLastLevelLeftSteps());
    } else if (m_bLadder) {
        // A ladder match replayed (no possible move) gets the arena board
        // again; it has no level of its own to load.
        m_pChessboardModel->loadArenaMapData();
    } else {
        m_pChessboardModel->loadMapData(m_nLevelId);
    }
    removeAllDialogs();
    if (m_pTopBox != nullptr) {
        m_pTopBox->refreshAgain(m_pChessboardModel);
        if (m_pChessboardModel->isDreamMode()) {
            m_pTopBox->playDreamSceneStartAni(false);
        }
    }
    if (m_pChessboard != nullptr) {
        // The board takes the model again after loading, so that it is built from the new map; the
        // cells are square.
        m_pChessboard->setModel(m_pChessboardModel, kCellSize, kCellSize);
    }
    if (const PetData* pet = GameData::getInstance()->getCurrentPetData()) {
        // Plain copies are taken for the lambda, so it holds no pointer into the pet data.
        const int petId = pet->m_nId;
        const int petLevel = pet->m_nLevel;
        const bool talent = pet->m_bTalent1;
        const bool dream = m_bDream;
        forEachPet([petId, petLevel, talent, dream](GameWidget_PetAni* figure) {
            figure->updatePetAni(petId, petLevel, true);
            figure->hidePetAndProgressBar(true, true);
            // A pet with the talent starts full in every mode. Without it an ordinary level starts
            // from empty, while a dream level keeps the energy from the level before and just
            // redraws the bar.
            if (talent) {
                figure->addPetSp(kFullEnergy);
            } else if (!dream) {
                figure->clearPetSp();
            } else {
                figure->updatePetEnergyProgress();
            }
        });
    }
    m_nStartTipsState = 2;
    setGameUIAni_enter();
    // Sent last, when model and widgets both hold the new level, so the goal and the moves are not
    // refreshed from old values.
    postNow(kGoalChange, "");
    postNow(kStepChange, "");
}

void GameView_Play::fun_game_end_nochess(const std::string& /*payload*/) {
    CustomAlert* box = CustomAlert::createMe("");
    if (box == nullptr) {
        return;
    }
    // Retry runs the whole restart with the view's own parameter, which loads the same level
    // again. The second button has neither a text nor a callback.
    box->updateAlertView(
        "No possible move!", "Retry", [this](CustomAlert*) { fun_game_end_continue(m_sParameter); }, "", nullptr);
    addChild(box, 1);
}

// ---- the goal intro, pets and the bonus phase

void GameView_Play::fun_game_disappear_goal(const std::string& /*payload*/) {
    if (m_pChessboardModel == nullptr) {
        return;
    }
    // A level counted in moves has no clock to start, so this is the moment for the tutorial. Its
    // tools are added only if the guide was shown and its instance exists.
    if (!m_pChessboardModel->isCountDownLevel()) {
        if (GuideScene::showGuideSceneOnBattle(this, m_nLevelId) && GuideScene::getInstance() != nullptr) {
            GuideScene::getInstance()->addGuideTools(this, m_nLevelId);
        }
        return;
    }
    Vesk_App::getInstance()->effect_play("fx_1006", false);
    const float banner = GameHelper::showPlayComb(7, this, kZBanner);
    // The clock starts when the banner is over, so the player loses no seconds to it. If the game
    // was paused meanwhile, starLevelCountDown declines and fun_game_resume starts the clock
    // later.
    runAction(eng::Sequence::create(eng::DelayTime::create(banner),
                                    eng::CallFunc::create([this]() { starLevelCountDown(); }), nullptr));
}

// "3,25" gives 25 to the figures of pet 3. A payload with fewer than two fields fills up every
// figure instead.
void GameView_Play::fun_game_add_pet_energy(const std::string& payload) {
    const std::vector<std::string> fields = splitFields(payload);
    if (fields.size() < 2) {
        forEachPet([](GameWidget_PetAni* pet) { pet->addPetSp(kFullEnergy); });
        return;
    }
    const int petId = Vesk_Helper::string_atoi(fields[0], 0);
    const float amount = Vesk_Helper::string_atof(fields[1], 0.0f);
    const GuideScene* guide = GuideScene::getInstance();
    // At this one tutorial step the amount in the payload is ignored: the pet is filled up after a
    // second, so that the step does not depend on how much was collected.
    const bool chargeStep = GameData::getInstance()->m_bGuideRunning && guide != nullptr &&
                            guide->getCurrentGuideId() == 1 && guide->getCurrentGuideStepIndex() == 4;
    forEachPet([petId, amount, chargeStep](GameWidget_PetAni* pet) {
        if (pet->getPetId() != petId) {
            // Leaves the lambda for this figure only; forEachPet goes on with the others.
            return;
        }
        if (chargeStep) {
            // The figure itself runs the delayed call, not this view, so the captured pointer is
            // used by the node it points to.
            pet->runAction(eng::Sequence::create(
                eng::DelayTime::create(1.0f), eng::CallFunc::create([pet]() { pet->addPetSp(kFullEnergy); }), nullptr));
        } else {
            pet->addPetSp(amount);
        }
    });
}

// "3,2" plays animation 2 on pet 3, and a negative number, as in "3,-1", moves on to the next
// animation. With fewer than two fields nothing happens.
void GameView_Play::fun_game_update_pet_status(const std::string& payload) {
    const std::vector<std::string> fields = splitFields(payload);
    if (fields.size() < 2) {
        return;
    }
    const int petId = Vesk_Helper::string_atoi(fields[0], 0);
    const int animation = Vesk_Helper::string_atoi(fields[1], 0);
    forEachPet([petId, animation](GameWidget_PetAni* pet) {
        if (pet->getPetId() != petId) {
            return;
        }
        if (animation < 0) {
            pet->playNextAni(0.6f);
        } else {
            pet->playAni(animation);
        }
    });
}

void GameView_Play::fun_game_showPetFullSpFx(const std::string& payload) {
    const int petId = Vesk_Helper::string_atoi(payload, 0);
    GameWidget_PetAni* found = nullptr;
    // Several figures can show the same pet; the first visible one gets the effect.
    for (GameWidget_PetAni* pet : m_pPetAni) {
        if (pet != nullptr && pet->getPetId() == petId && pet->isVisible()) {
            found = pet;
            break;
        }
    }
    // The null test comes first because the other tests read the figure. A figure at the origin is
    // passed over, since the effect is placed at its position, and while one effect plays a second
    // is not started.
    if (found == nullptr || found->getPosition() == eng::Vec2(0.0f, 0.0f) || m_pPetFullSpFx != nullptr ||
        !found->isPetVisible()) {
        return;
    }
    m_pPetFullSpFx = eng::Armature::create(kFullSpFx);
    if (m_pPetFullSpFx == nullptr) {
        return;
    }
    m_pPetFullSpFx->getAnimation()->play("1_0_3", -1, 0);
    m_pPetFullSpFx->setPosition(found->getPosition());
    m_pContentNode->addChild(m_pPetFullSpFx, 10);
    m_pPetFullSpFx->getAnimation()->setMovementEventCallFunc(
        [this](eng::Armature* armature, eng::MovementEventType type, const std::string& /*movement*/) {
            if (type == eng::MovementEventType::COMPLETE) {
                armature->removeFromParent();
                // Clearing the pointer is what lets the next effect start; without it the test
                // above would refuse every later one.
                m_pPetFullSpFx = nullptr;
            }
        });
}

void GameView_Play::fun_game_player_op_enable(const std::string& payload) {
    if (m_pPauseButton != nullptr) {
        m_pPauseButton->setTouchEnabled(Vesk_Helper::string_atob(payload));
    }
}

// Counterpart of fun_game_exit_hero_mode, with the length of the fade in seconds as payload. It
// may run more than once: the background and the stars are created the first time and used again
// later.
void GameView_Play::fun_game_enter_hero_mode(const std::string& payload) {
    const float seconds = Vesk_Helper::string_atof(payload, 0.0f);
    postPropAniOff();
    // The clock stops here, so the bonus phase does not use up the level's time.
    if (m_pChessboardModel != nullptr && m_pChessboardModel->isCountDownLevel()) {
        stopLevelCountDown();
    }
    if (m_pGlassPanel != nullptr) {
        m_pGlassPanel->showHeroModeAni(true, seconds);
    }
    if (m_pHeroBackground == nullptr && m_pBackground != nullptr) {
        m_pHeroBackground = eng::Sprite::create(kHeroBackground);
        if (m_pHeroBackground != nullptr) {
            const eng::Size& size = m_pBackground->getContentSize();
            m_pHeroBackground->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            // A child of the background, so it follows the background's scale and position when
            // the screen changes size.
            m_pBackground->addChild(m_pHeroBackground);
        }
    }
    if (m_pHeroBackground != nullptr) {
        // Set before the fade, so that a background left over from an earlier phase does not flash
        // up at full strength.
        m_pHeroBackground->setOpacity(0);
        m_pHeroBackground->runAction(eng::FadeIn::create(seconds));
    }
    if (m_pBonusStars[0] == nullptr && m_pBonusStars[1] == nullptr) {
        for (eng::ParticleSystemQuad*& stars : m_pBonusStars) {
            stars = eng::ParticleSystemQuad::create(kBonusStars);
            if (stars == nullptr) {
                // A picture that fails to load leaves its slot null, which is why each slot is
                // tested again below.
                continue;
            }
            // Created hidden; the action at the end shows them halfway through the fade.
            stars->setVisible(false);
            m_pContentNode->addChild(stars);
            if (eng::ParticleSystemQuad* inner = eng::ParticleSystemQuad::create(kBonusStarsInner)) {
                inner->setPosition(eng::Vec2(0.0f, 0.0f));
                stars->addChild(inner);
            }
        }
    }
    const eng::Size content = m_pContentNode->getContentSize();
    // The stars are scaled against a width of 320, as in changeSize: a view 640 wide draws them at
    // twice the size.
    const float scale = getContentSize().width / 320.0f;
    if (eng::ParticleSystemQuad* top = m_pBonusStars[0]) {
        top->setPosition(eng::Vec2(content.width / 2, content.height - 20.0f));
        top->setScale(scale);
    }
    if (eng::ParticleSystemQuad* bottom = m_pBonusStars[1]) {
        bottom->setPosition(eng::Vec2(content.width / 2, 20.0f));
        bottom->setScaleX(scale);
        // The negative scale turns the lower stars upside down, so they mirror the upper ones.
        bottom->setScaleY(-scale);
    }
    for (eng::ParticleSystemQuad* stars : m_pBonusStars) {
        if (stars != nullptr) {
            stars->runAction(eng::Sequence::create(eng::DelayTime::create(seconds / 2), eng::Show::create(), nullptr));
        }
    }
}

// ---- rounds

void GameView_Play::fun_game_round_end(const std::string& /*payload*/) {
    if (m_pChessboardModel == nullptr) {
        return;
    }
    const int steps = m_pChessboardModel->getPlaySteps();
    // The icon comes when the count arrives at 5, not at each round that ends there. If moves are
    // added, going from 3 up to 5 shows it again.
    if (!m_pChessboardModel->isCountDownLevel() && steps == 5 && m_nLastSteps != 5 && !m_pChessboardModel->isWin()) {
        showFiveMovesIcon();
    }
    // Stored after the test, which needs the count of the round before.
    m_nLastSteps = steps;
    checkToShowTipsPanel();
}

// The sprite is created once and stays a child after its slide, parked off the screen for the next
// time. changeSize removes it and clears the pointer, and then it is created again here.
void GameView_Play::showFiveMovesIcon() {
    if (m_pFiveMovesIcon == nullptr) {
        m_pFiveMovesIcon = eng::Sprite::createWithSpriteFrameName(kFiveMovesFrame);
        if (m_pFiveMovesIcon == nullptr) {
            return;
        }
    }
    if (m_pFiveMovesIcon->getParent() == nullptr) {
        addChild(m_pFiveMovesIcon);
    }
    const float width = m_pFiveMovesIcon->getContentSize().width;
    m_pFiveMovesIcon->setRotation(0.0f);
    // Starts with its right edge on the left border of the screen. An icon 100 wide goes from x =
    // -50 by 125 to 75, which leaves a gap of 25 to the border.
    m_pFiveMovesIcon->setPosition(eng::Vec2(-(width / 2), getContentSize().height / 2));
    auto* slideIn =
        eng::EaseSineIn::create(eng::Spawn::create(eng::MoveBy::create(kFiveMovesSlide, eng::Vec2(width + 25.0f, 0.0f)),
                                                   eng::RotateBy::create(kFiveMovesSlide, 30.0f), nullptr));
    // The reversed slide takes the icon back out and undoes the turn of 30 degrees. The whole run
    // lasts 0.2 + 1.2 + 0.2 = 1.6 s.
    m_pFiveMovesIcon->runAction(
        eng::Sequence::create(slideIn, eng::DelayTime::create(kFiveMovesStay), slideIn->reverse(), nullptr));
}

// Brings the HUD in with the same start state as fun_game_end_continue, and with the state's time
// counted from 0.
void GameView_Play::fun_topbox_dream_ani_finish(const std::string& /*payload*/) {
    setGameUIAni_enter();
    m_nStartTipsState = 2;
    m_fStateTime = 0.0f;
}

void GameView_Play::fun_game_update_item_point(const std::string& /*payload*/) { updateItemPointForChessboard(); }

// ---- helpers

std::string GameView_Play::hiddenLevelMapParameter(bool won) const {
    char text[48];
    std::snprintf(text, sizeof text, "hide_%d_%d", m_nLevelId, won ? 1 : 0);
    return text;
}

void GameView_Play::postPropAniOff() { postNow(kPropAni, "0,0"); }
