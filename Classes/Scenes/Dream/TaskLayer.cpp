/*
 * Shows the day's tasks as a header and a table, and keeps both in step with the task data. The
 * constructor loads the lists first, because buildContent reads the header task and the table
 * needs the row count. Each filled row reports back through its callback to onRowChanged, which
 * reloads the lists, refreshes the affected cells, tells the opener and updates the header. The
 * header's own reward goes through claimHeader instead.
 */
#include "Scenes/Dream/TaskLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "Scenes/Dream/TaskNode.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Log.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

// As wide as a cell. At a cell height of 120, a height of 490 shows four whole rows and a 10-unit
// strip of the next. Centred at y 310, the table spans 65 to 555 in the panel.
const eng::Size kTableSize(540.0f, 490.0f);
constexpr float kTableY = 310.0f;
// The rows that follow other tasks' claims and changes.
constexpr int kLinkedTasks[] = {22, 23};

std::string taskText(const std::string& key) { return GameHelper::getLanguageString("task", key, ""); }

}  // namespace

TaskLayer::TaskLayer(const std::string& /*parameter*/) : ListPopup(kLayoutFile) { getListData(); }

TaskLayer::~TaskLayer() {
    // The lists only borrow their tasks, so clearing them deletes none.
    m_vAllTasks.clear();
    m_vRows.clear();
    m_pHeaderTask = nullptr;
}

// Splits the current tasks into header and rows. Null entries and tasks without a configuration
// are dropped, so a row index counts listed tasks only: from tasks 1, 5, 30 and 22, task 1 becomes
// the header and the rows are 5, 30 and 22 at indexes 0, 1 and 2.
void TaskLayer::getListData() {
    GameData* state = GameData::getInstance();
    m_vAllTasks.clear();
    state->getCurrentTaskList(m_vAllTasks);
    m_vRows.clear();
    m_pHeaderTask = nullptr;
    for (TaskData* task : m_vAllTasks) {
        if (task == nullptr) {
            continue;
        }
        if (state->getTaskById(task->m_nId) == nullptr) {
            ENG_LOG_WARN("daily tasks: task %d has no table row; not listed", task->m_nId);
            continue;
        }
        // The first task with the header's id is kept; a further one is neither header nor row.
        if (task->m_nId != TaskConfig::kHeaderId) {
            m_vRows.push_back(task);
        } else if (m_pHeaderTask == nullptr) {
            m_pHeaderTask = task;
        }
    }
    // Keeps the count equal to the size of m_vRows, on which the unchecked access in fillRow
    // relies.
    setRowCount(static_cast<int>(m_vRows.size()));
}

bool TaskLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("TitleLabel"), taskText("title_0"), TEXT_TYEP_BOLD_LANGUAGE);
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("TipsLabel_1"), taskText("title_1"), TEXT_TYEP_BOLD, 0, true);

    GameData* state = GameData::getInstance();
    // Null when the day has no header task; the header's own texts then stay empty while the table
    // is still built.
    const TaskConfig* header = m_pHeaderTask != nullptr ? state->getTaskById(m_pHeaderTask->m_nId) : nullptr;
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("TipsLabel_2"),
                             header != nullptr ? taskText(header->m_sTextKey) : "", TEXT_TYEP_BOLD, 21, true);
    // Only styled here; showHeaderProgress writes the string, so it must run after the label and
    // the button have been looked up.
    m_pHeaderProgress = layout.find<eng::ui::Text>("TaskNum");
    if (m_pHeaderProgress != nullptr) {
        GameHelper::updateTextLabelWithType(m_pHeaderProgress, TEXT_TYEP_BOLD);
        m_pHeaderProgress->setFontSize(25);
    }
    if (auto* icon = layout.find<eng::ui::ImageView>("AwardTypeIcon")) {
        icon->loadTexture(TaskNode::awardIcon(header != nullptr ? header->m_sRewardKind : ""),
                          eng::ui::TextureResType::PLIST);
    }
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("AwardNum"),
                             header != nullptr ? "\u00d7" + std::to_string(header->m_nRewardNum) : "", TEXT_TYEP_BOLD,
                             20, false);
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("AwardLabel"), taskText("get_button"), TEXT_TYEP_WHITE_SHADOW,
                             0, true);
    m_pHeaderDone = layout.find<eng::ui::ImageView>("GouHaoIcon");
    if (m_pHeaderDone != nullptr) {
        m_pHeaderDone->setVisible(m_pHeaderTask != nullptr && m_pHeaderTask->m_nState == TaskData::kRewardTaken);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    m_pHeaderButton = layout.find<eng::ui::Button>("AwardButton");
    TapHandler::attach(m_pHeaderButton, [this] { claimHeader(); });
    showHeaderProgress();

    initAchievementList();
    return true;
}

// Writes progress and target, such as "3/5", and shows the claim button just in the finished
// state: it is hidden while the task runs and again once the reward is taken.
void TaskLayer::showHeaderProgress() {
    const TaskConfig* header =
        m_pHeaderTask != nullptr ? GameData::getInstance()->getTaskById(m_pHeaderTask->m_nId) : nullptr;
    if (m_pHeaderProgress != nullptr) {
        m_pHeaderProgress->setString(header != nullptr ? std::to_string(m_pHeaderTask->m_nProgress) + "/" +
                                                             std::to_string(header->m_nTarget)
                                                       : "");
    }
    if (m_pHeaderButton != nullptr) {
        m_pHeaderButton->setVisible(m_pHeaderTask != nullptr && m_pHeaderTask->m_nState == TaskData::kDone);
    }
}

void TaskLayer::initAchievementList() {
    // The content panel must exist by now, as its width centres the table. The table is placed
    // first and loaded afterwards.
    addTable(kTableSize, eng::Vec2(m_pContentLayer->getContentSize().width / 2.0f, kTableY), false);
}

eng::extension::TableViewCell* TaskLayer::newRow() { return TaskNode::create(); }

void TaskLayer::fillRow(eng::extension::TableViewCell* cell, int index) {
    auto* row = dynamic_cast<TaskNode*>(cell);
    if (row == nullptr) {
        return;
    }
    const TaskData* task = m_vRows[static_cast<size_t>(index)];
    const TaskConfig* config = GameData::getInstance()->getTaskById(task->m_nId);
    if (config == nullptr) {
        return;
    }
    // The number put into the task's text: with a target of 5 the text gets 5, but the level task
    // gets the level stored with it, while its progress still counts against the target.
    const int filled = task->m_nId == kLevelTaskId ? task->m_nCreateLevel : config->m_nTarget;
    row->updateNodeState(index, task->m_nId, IntTemplate::fill(taskText(config->m_sTextKey), filled), task->m_nProgress,
                         config->m_nTarget, config->m_sRewardKind, config->m_nRewardNum, task->m_nState);
    // Set on each fill, since the cell may be new. The index comes back from the row, which
    // received it in updateNodeState above.
    row->m_stateCallback = [this](eng::Ref* /*sender*/, int rowIndex, int kind, const eng::Vec2& point) {
        onRowChanged(rowIndex, kind, point);
    };
}

void TaskLayer::onRowChanged(int index, int kind, const eng::Vec2& point) {
    // The opener's callback may close the list.
    eng::RefPtr<TaskLayer> hold(this);
    // Reloaded before any cell is refreshed: a change may have put another task at this index, and
    // fillRow reads m_vRows.
    getListData();
    if (m_pTable != nullptr) {
        m_pTable->updateCellAtIndex(index);
        for (int i = 0; i < getRowCount(); ++i) {
            // Rows scrolled out of view have no cell and are skipped; they are filled from the
            // reloaded list when they come into view.
            const auto* row = dynamic_cast<const TaskNode*>(m_pTable->cellAtIndex(i));
            if (row == nullptr) {
                continue;
            }
            for (const int linked : kLinkedTasks) {
                if (row->getTaskID() == linked) {
                    m_pTable->updateCellAtIndex(i);
                    // The update may have handed this cell to the reuse queue, so the row is not
                    // looked at again.
                    break;
                }
            }
        }
    }
    if (m_callback) {
        m_callback(this);
    }
    showHeaderProgress();
    // A changed task pays nothing, so just a claim sends a coin, from the button position the row
    // measured before the refresh.
    if (kind == TaskNode::kKindClaimed) {
        if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_yinbi_1.png")) {
            GameHelper::updateMoneyNumMoveAni(coin, this, point, getSilverWorldPoint(), kCoinZOrder);
        }
    }
}

void TaskLayer::claimHeader() {
    // A refused collection leaves the header as it is: no mark, no callback, no coin.
    if (!GameData::getInstance()->collectTaskReward(TaskConfig::kHeaderId)) {
        return;
    }
    eng::RefPtr<TaskLayer> hold(this);
    if (m_pHeaderDone != nullptr) {
        m_pHeaderDone->setVisible(m_pHeaderTask != nullptr && m_pHeaderTask->m_nState == TaskData::kRewardTaken);
    }
    // Measured before the opener's callback, which may close the list.
    const eng::Vec2 from = ListPopupFrame::worldPositionOf(m_pHeaderButton);
    if (m_pHeaderButton != nullptr) {
        m_pHeaderButton->setVisible(false);
    }
    if (m_callback) {
        m_callback(this);
    }
    if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_jinbi_1.png")) {
        GameHelper::updateMoneyNumMoveAni(coin, this, from, getGoldWorldPoint(), kCoinZOrder);
    }
}
