/*
 * Shows the goal of a dream level with the scene figure above it, until Continue closes the popup.
 * The constructor takes the goal from the running board, and buildContent later draws from that
 * member without asking the board again. A level without a usable goal still gets its popup, with
 * the goal text emptied.
 */
#include "Scenes/Dream/DreamTargetLayer.h"

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kFigureZOrder = 2;
constexpr float kFigureRise = 80.0f;
constexpr float kIconLeft = 150.0f;

}  // namespace

DreamTargetLayer::DreamTargetLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, true) {
    if (const GameModel_Chessboard* board = GameModel_Chessboard::csp_instance) {
        // The flag records that a board was there, so that initGoalLine can log "no level" apart
        // from "no item goal".
        m_goal = board->getTargetGoalInfo();
        m_bHasBoard = true;
    }
}

bool DreamTargetLayer::buildContent(const ViewLayout& layout) {
    setLabel(layout.find<eng::ui::Text>("TipsLabel_1"), kSection, "title_1", TEXT_TYEP_BOLD, true);
    initGoalLine(layout);
    setLabel(layout.find<eng::ui::Text>("ContinueLabel"), kSection, "continue_button", TEXT_TYEP_WHITE_SHADOW, true);
    addSceneFigure(kFigureZOrder, kFigureRise, "ani_5");
    TapHandler::attach(layout.find<eng::ui::Button>("ContinueButton"), [this] { onContinue(); });
    return true;
}

void DreamTargetLayer::initGoalLine(const ViewLayout& layout) {
    auto* area = layout.find<eng::ui::Layout>("CollectItemsLevelLayer");
    auto* text = layout.find<eng::ui::Text>("TipsLabel_2");
    // The return in the last branch leaves only the complete case out of the clearing below: with
    // no board, no item goal or no area the layout's own text is replaced by an empty one.
    if (!m_bHasBoard) {
        ENG_LOG_WARN("%s: no level is running, the goal line is left out", kViewName);
    } else if (m_goal.m_nKind != GOAL_ITEMS || m_goal.m_vItemGoals.empty()) {
        ENG_LOG_WARN("%s: the level has no item goal, the goal line is left out", kViewName);
    } else if (area != nullptr && text != nullptr) {
        // One goal is shown, the first; further entries of m_vItemGoals are passed over. The check
        // above made sure that front() has an element.
        const GameModel_ItemGoal& first = m_goal.m_vItemGoals.front();
        setLabelText(text, GameHelper::getCollectInfoString(first.m_nType), TEXT_TYEP_NORMAL, true);
        if (eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(first)) {
            const eng::Size size = area->getContentSize();
            // Starting place, left of the middle: in an area 500 wide the icon begins at x = 100.
            // The centring below then arranges icon and text with kGoalGap; without an icon the
            // text stays where the layout put it.
            icon->setPosition(eng::Vec2(size.width / 2.0f - kIconLeft, size.height / 2.0f));
            area->addChild(icon);
            GameHelper::resetNodePositionCenter(area, icon, text, kGoalGap, NODE_TYEP_CENTRE_LEFT);
        }
        return;
    }
    if (text != nullptr) {
        text->setString("");
    }
}

void DreamTargetLayer::onContinue() { closeAnimated(nullptr, nullptr); }

// Empty on purpose of the flow: the back key leaves the popup open, and Continue is the way on.
void DreamTargetLayer::doQuitEvent() {}
