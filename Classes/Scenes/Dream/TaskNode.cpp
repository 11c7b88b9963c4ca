/*
 * Builds one task row and turns its two buttons into requests to the game data. init loads the
 * layout and looks up the widgets once; updateNodeState then refills them whenever the list
 * assigns the row a task. claim and change act on the stored task id and, on success, report the
 * stored index through m_stateCallback, leaving the refresh of the table to the list.
 */
#include "Scenes/Dream/TaskNode.h"

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "UI/GameHelper.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "base/Log.h"
#include "object/RefPtr.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

void show(eng::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

TaskNode* TaskNode::create() {
    auto* node = new TaskNode();
    // A row whose layout did not load is deleted here and null is returned. A good one is
    // autoreleased, so a caller has to retain it or add it to a parent to keep it.
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

TaskNode::~TaskNode() = default;

const char* TaskNode::awardIcon(const std::string& awardKind) {
    return awardKind == TASK_REWARD_GOLD ? "icon_jinbi_1.png" : "icon_yinbi_1.png";
}

bool TaskNode::init() {
    if (!eng::extension::TableViewCell::init()) {
        return false;
    }
    // The layout object lives only in this method; the widgets found through it stay alive because
    // its root has become a child of the row.
    ViewLayout layout(kLayoutFile);
    if (!ListPopupFrame::addRowLayout(this, layout)) {
        return false;
    }
    m_pTips = layout.find<eng::ui::Text>("TaskTipsLabel");
    m_pNum = layout.find<eng::ui::Text>("TaskNum");
    m_pAwardNum = layout.find<eng::ui::Text>("AwardNum");
    m_pAwardIcon = layout.find<eng::ui::ImageView>("AwardTypeIcon");
    m_pAwardLabel = layout.find<eng::ui::Text>("AwardLabel");
    m_pChangeLabel = layout.find<eng::ui::Text>("UpdateTaskLabel");
    m_pChangePrice = layout.find<eng::ui::TextBMFont>("UpdateValue");
    m_pDoneMark = layout.find<eng::ui::ImageView>("GouHaoIcon");
    m_pChangeButton = layout.find<eng::ui::Button>("UpdateTaskButton");
    m_pAwardButton = layout.find<eng::ui::Button>("AwardButton");
    TapHandler::attach(
        m_pChangeButton, [this] { change(); }, false);
    TapHandler::attach(
        m_pAwardButton, [this] { claim(); }, false);
    return true;
}

void TaskNode::updateNodeState(int index, int taskId, const std::string& tips, int progress, int target,
                               const std::string& awardKind, int awardAmount, int state) {
    // Remembered for the buttons: they act on this id and report this index, so both must be
    // replaced together when the row is reused.
    m_nIndex = index;
    m_nTaskId = taskId;
    ListPopupFrame::setLabel(m_pTips, tips, TEXT_TYEP_BOLD, 21, true);
    ListPopupFrame::setLabel(m_pNum, std::to_string(progress) + "/" + std::to_string(target), TEXT_TYEP_BOLD, 22,
                             false);
    if (m_pAwardIcon != nullptr) {
        m_pAwardIcon->loadTexture(awardIcon(awardKind), eng::ui::TextureResType::PLIST);
    }
    ListPopupFrame::setLabel(m_pAwardNum, "\u00d7" + std::to_string(awardAmount), TEXT_TYEP_BOLD, 20, false);
    if (m_pChangePrice != nullptr) {
        // The same price that change tests the player's gold against.
        m_pChangePrice->setString("1");
    }
    ListPopupFrame::setLabel(m_pAwardLabel, GameHelper::getLanguageString("task", "get_button", ""),
                             TEXT_TYEP_WHITE_SHADOW, 0, true);
    ListPopupFrame::setLabel(m_pChangeLabel, GameHelper::getLanguageString("task", "change_button", ""),
                             TEXT_TYEP_WHITE_SHADOW, 0, true);
    // The three states exclude each other, so at most one of these controls is visible; all three
    // are set each time because a reused row keeps its old visibility.
    show(m_pChangeButton, state == TaskData::kRunning);
    show(m_pAwardButton, state == TaskData::kDone);
    show(m_pDoneMark, state == TaskData::kRewardTaken);
}

void TaskNode::claim() {
    GameData* state = GameData::getInstance();
    // The top bar's counters wait for the flying coin.
    state->setIsControlMoneyChange(true);
    if (!state->collectTaskReward(m_nTaskId) || !m_stateCallback) {
        return;
    }
    // The callback refreshes the table, which can take this row out of it; the reference keeps the
    // row alive until the call returns. The button's position is worked out before the callback
    // starts, so the coin leaves from where it was tapped.
    eng::RefPtr<TaskNode> hold(this);
    m_stateCallback(this, m_nIndex, kKindClaimed, ListPopupFrame::worldPositionOf(m_pAwardButton));
}

void TaskNode::change() {
    GameData* state = GameData::getInstance();
    state->setIsControlMoneyChange(false);
    // Read before the change: a refused change takes no gold.
    const bool goldShort = state->getMoney() < 1;
    // Two refusals are told apart: with 0 gold the gold shortage view opens, while with 5 gold the
    // refusal is just logged. Either way the list is not told, since the task stayed the same.
    if (!state->changeNewTask(m_nTaskId)) {
        if (!goldShort) {
            ENG_LOG_WARN("daily tasks: task %d cannot be changed now", m_nTaskId);
            return;
        }
        Vesk_GameLayer* root = Vesk_App::hasInstance() ? Vesk_App::getInstance()->getGameLayer() : nullptr;
        if (root != nullptr) {
            PurchaseViews::open(PurchaseViews::goldShortage(), root->getContentLayer(), 0);
        }
        return;
    }
    if (m_stateCallback) {
        eng::RefPtr<TaskNode> hold(this);
        // A change sends no coin, so the point is a mere filler.
        m_stateCallback(this, m_nIndex, kKindChanged, eng::Vec2(0.0f, 0.0f));
    }
}
