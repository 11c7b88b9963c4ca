// GameView_Play: the HUD's slide triggers, the countdown of timed levels,
// the end of the bonus phase's decoration and the points handed to the
// board view.

#include <cstdio>
#include <vector>

#include "GameLogic/GameModel.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_GlassPanel.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "UI/GameHelper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/FadeOut.h"
#include "core/Hide.h"
#include "core/Sequence.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "platform/UserDefault.h"

namespace {

// Booster suggestions come only this close to the end of the moves.
constexpr int kTipsMovesLeft = 5;
// Booster ids, compared with the first number of each pair in the model's booster list.
constexpr int kSingleCellBooster = 1;
constexpr int kAreaBooster = 2;
constexpr int kTipsZOrder = 64;

}  // namespace

// Sets the state alone; no node is moved here.
void GameView_Play::setGameUIAni_enter() { m_nUIState = UI_SLIDE_IN; }

// The next view's name and parameter are kept in members while the HUD slides out; nothing is
// opened here.
void GameView_Play::setGameUIAni_exit(const std::string& name, const std::string& parameter) {
    m_nUIState = UI_SLIDE_OUT;
    m_sNextViewName = name;
    m_sNextViewParam = parameter;
}

// May be called at any time: a running countdown is not scheduled twice, and while the pause flag
// is set the call does nothing. fun_game_resume has to clear the flag first.
void GameView_Play::starLevelCountDown() {
    if (isLevelCountDownRunning() || m_bCountDownPaused) {
        return;
    }
    schedule(ENG_SCHEDULE_SELECTOR(GameView_Play::doLevelCountDown), 1.0f, 10000, 0.0f);
}

void GameView_Play::stopLevelCountDown() {
    if (isLevelCountDownRunning()) {
        unschedule(ENG_SCHEDULE_SELECTOR(GameView_Play::doLevelCountDown));
    }
}

bool GameView_Play::isLevelCountDownRunning() const {
    return isScheduled(ENG_SCHEDULE_SELECTOR(GameView_Play::doLevelCountDown));
}

// One tick: the model counts down first, so the label and the check for the end both see the new
// time.
void GameView_Play::doLevelCountDown(float delta) {
    if (m_pChessboardModel == nullptr) {
        return;
    }
    m_pChessboardModel->doLevelCountDown(delta);
    widget_bar_steps_refresh("");
    // If the time runs out while the board is not in player operating mode, the end is left to a
    // later tick, as the countdown goes on. fun_game_arena_end_play then switches the mode off and
    // stops the countdown, so the end is not started twice.
    if (m_pChessboard != nullptr && m_pChessboard->isPlayerOperatingMode() && m_pChessboardModel->isEndPlay() &&
        !m_pChessboardModel->isWin()) {
        fun_game_arena_end_play("");
    }
}

// The payload is the length of the fade in seconds; fun_game_end_win calls this directly with "1".
// The background and the stars are faded or hidden but not removed, so fun_game_enter_hero_mode
// can use them again.
void GameView_Play::fun_game_exit_hero_mode(const std::string& payload) {
    const float seconds = Vesk_Helper::string_atof(payload, 0.0f);
    if (m_pGlassPanel != nullptr) {
        m_pGlassPanel->showHeroModeAni(false, seconds);
    }
    if (m_pHeroBackground != nullptr) {
        m_pHeroBackground->runAction(eng::FadeOut::create(seconds));
    }
    if (m_pBonusStars[0] != nullptr && m_pBonusStars[1] != nullptr) {
        for (eng::ParticleSystemQuad* stars : m_pBonusStars) {
            // The stars vanish halfway through the fade: after 0.5 s for a payload of "1".
            stars->runAction(eng::Sequence::create(eng::DelayTime::create(seconds / 2), eng::Hide::create(), nullptr));
        }
    }
}

// The widgets report world points and the board wants them in its own space. The results depend on
// the board's position and scale, so this has to run again after either changes, as changeSize
// does at its end.
void GameView_Play::updateItemPointForChessboard() {
    if (m_pChessboard == nullptr) {
        return;
    }
    GameWidget_Chessboard* board = m_pChessboard;
    const auto local = [board](const eng::Vec2& world) { return board->convertToNodeSpace(world); };
    // Without a top bar the board keeps the goal and boss points it had; the pets' points below
    // are still renewed.
    if (m_pTopBox != nullptr) {
        std::vector<eng::Vec2> goals = m_pTopBox->getAllGoalPiecePoints();
        for (eng::Vec2& point : goals) {
            point = local(point);
        }
        board->setChessGoalPoint(goals);
        board->setMoveStepLabelPoint(local(m_pTopBox->getMoveStepLabelPoint()));
        board->setBossHandPoint(local(m_pTopBox->getBossHandPoint()));
        board->setBossSkillDelay(m_pTopBox->getBossSkillDelayTime());
        board->setProgressLightPoint(local(m_pTopBox->getProgressLightPoint()));
    }
    std::vector<eng::Vec2> mouths;
    forEachPet([&local, &mouths](GameWidget_PetAni* pet) {
        if (pet->isPetVisible()) {
            mouths.push_back(local(pet->getPetMouthPoint()));
        }
    });
    // Handed over even when no pet is visible, so an empty list replaces the old points.
    board->setPetMouthPoint(mouths);
}

// Runs at the end of a round. Timed levels, finished ones and those with more than five moves left
// get no suggestion.
void GameView_Play::checkToShowTipsPanel() {
    if (m_pChessboardModel == nullptr || m_pChessboardModel->isCountDownLevel() ||
        m_pChessboardModel->getPlaySteps() > kTipsMovesLeft || m_pChessboardModel->isEndPlay()) {
        return;
    }
    const GameModel_GoalInfo goal = m_pChessboardModel->getTargetGoalInfo();
    if (goal.m_nKind == GOAL_ITEMS) {
        // A collectables goal never gets a suggestion.
        if (goal.m_vItemGoals.empty() || goal.m_vItemGoals.front().m_nType == ITEM_COLLECTABLE) {
            return;
        }
        // The first item goal alone decides; further ones are not looked at.
        const GameModel_ItemGoal& first = goal.m_vItemGoals.front();
        // With a target of 20 and 13 collected, 7 are left and the "some" hint is chosen. From 10
        // left upwards there is no hint.
        const int left = static_cast<int>(first.m_nTarget) - static_cast<int>(first.m_nCollected);
        if (left < 3) {
            showPorpTipsPanel(TIPS_FEW_ITEMS_LEFT);
        } else if (left <= 9) {
            showPorpTipsPanel(TIPS_SOME_ITEMS_LEFT);
        }
    } else if (goal.m_nKind == GOAL_SCORE && goal.m_nTargetScore > 0) {
        // A target of 0 would make the percentage meaningless: no suggestion.
        const double percent = static_cast<double>(goal.m_nCurScore) * 100.0 / goal.m_nTargetScore;
        // Both bounds are excluded. 3500 of 5000 points is 70 percent and gets the hint; exactly
        // 60 or 80 percent does not.
        if (percent > 60.0 && percent < 80.0) {
            showPorpTipsPanel(TIPS_SCORE_NEAR);
        }
    }
}

// Few items left suggests the single-cell booster, the other two kinds the area booster. The board
// notification goes out on every call that finds the booster in the list, the toast once per
// booster.
void GameView_Play::showPorpTipsPanel(PropTipsKind kind) {
    const int booster = kind == TIPS_FEW_ITEMS_LEFT ? kSingleCellBooster : kAreaBooster;
    if (GameModel::csp_instance == nullptr) {
        return;
    }
    const std::vector<int>& pairs = GameModel::csp_instance->m_propInfo.getPairs();
    bool usable = false;
    // The list is flat, with an id at each even index, hence the step of 2. The second number of a
    // pair is not read here.
    for (size_t i = 0; i < pairs.size(); i += 2) {
        usable = usable || pairs[i] == booster;
    }
    if (!usable) {
        return;
    }
    char payload[32];
    // The id and then 1 for on, such as "2,1". postPropAniOff sends "0,0" to the same notification
    // to end it.
    std::snprintf(payload, sizeof(payload), "%d,%d", booster, 1);
    Vesk_App::getInstance()->postNotify("notify_chessboard_prop_do_ani", payload, true);

    char key[48];
    std::snprintf(key, sizeof(key), "battle_show_prop_tips_%d", booster);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // The flag is stored per booster and flushed to the settings, so the toast stays away in later
    // sessions too.
    if (settings->getBoolForKey(key, false)) {
        return;
    }
    settings->setBoolForKey(key, true);
    settings->flush();
    const eng::Size size = getContentSize();
    // changeSize removes the toast through this pointer, so the callback has to clear it when the
    // toast ends by itself; otherwise it would point to a dead node.
    m_pPropTips = GameHelper::showPropTips(
        booster, this, size.width < size.height,
        eng::CallFuncN::create([this](eng::Node* /*toast*/) { m_pPropTips = nullptr; }), kTipsZOrder);
}
