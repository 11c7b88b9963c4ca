#include "Scenes/Dream/TaskLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "Scenes/Dream/TaskNode.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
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

constexpr int kDimOpacity = 130;
const eng::Size kTableSize(540.0f, 490.0f);
constexpr float kTableY = 310.0f;
// The rows that follow other tasks' claims and changes.
constexpr int kLinkedTasks[] = {22, 23};

std::string taskText(const std::string& key) { return GameHelper::getLanguageString("task", key, ""); }

}  // namespace

TaskLayer::TaskLayer(const std::string& /*parameter*/) { getListData(); }

TaskLayer::~TaskLayer() {
    m_callback = nullptr;
    m_vAllTasks.clear();
    m_vRows.clear();
    m_pHeaderTask = nullptr;
    // The top bar's counters stop waiting for coins once the list is gone.
    GameData::getInstance()->setIsControlMoneyChange(false);
}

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
        if (task->m_nId != TaskConfig::kHeaderId) {
            m_vRows.push_back(task);
        } else if (m_pHeaderTask == nullptr) {
            m_pHeaderTask = task;
        }
    }
    m_nRowCount = static_cast<int>(m_vRows.size());
}

bool TaskLayer::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    m_pDim = PopupFrame::addDim(this, 0, kDimOpacity);
    ViewLayout layout(kLayoutFile);
    if (layout.getRoot() == nullptr) {
        return false;
    }
    addChild(layout.getRoot(), 1);
    m_pContentLayer = layout.find<eng::ui::Layout>("ContentLayer");
    if (m_pContentLayer == nullptr) {
        return false;
    }
    m_pContentLayer->ignoreAnchorPointForPosition(false);
    m_pContentLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    PopupFrame::setText(layout.find<eng::ui::Text>("TitleLabel"), taskText("title_0"), TEXT_TYEP_BOLD_LANGUAGE);
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("TipsLabel_1"), taskText("title_1"), TEXT_TYEP_BOLD, 0, true);

    GameData* state = GameData::getInstance();
    const TaskConfig* header = m_pHeaderTask != nullptr ? state->getTaskById(m_pHeaderTask->m_nId) : nullptr;
    ListPopupFrame::setLabel(layout.find<eng::ui::Text>("TipsLabel_2"),
                             header != nullptr ? taskText(header->m_sTextKey) : "", TEXT_TYEP_BOLD, 21, true);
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
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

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
    m_pTable = ListPopupFrame::addTable(this, m_pContentLayer, kTableSize,
                                        eng::Vec2(m_pContentLayer->getContentSize().width / 2.0f, kTableY), false);
}

void TaskLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    ListPopupFrame::layout(this, m_pContentLayer, m_pDim, width, height, m_closing.isClosed());
}

void TaskLayer::onKeyBack() { doQuitEvent(); }

void TaskLayer::doQuitEvent() { ListPopupFrame::close(this, m_pContentLayer, m_closing); }

eng::Size TaskLayer::cellSizeForTable(eng::extension::TableView* /*table*/) {
    return eng::Size(ListPopupFrame::kCellWidth, ListPopupFrame::kCellHeight);
}

ssize_t TaskLayer::numberOfCellsInTableView(eng::extension::TableView* /*table*/) { return m_nRowCount; }

eng::extension::TableViewCell* TaskLayer::tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) {
    TaskNode* row = ListPopupFrame::rowFor<TaskNode>(table, idx);
    if (row == nullptr) {
        return eng::extension::TableViewCell::create();
    }
    const int index = static_cast<int>(idx);
    if (idx < 0 || index >= m_nRowCount) {
        return row;
    }
    const TaskData* task = m_vRows[static_cast<size_t>(index)];
    const TaskConfig* config = GameData::getInstance()->getTaskById(task->m_nId);
    if (config == nullptr) {
        return row;
    }
    const int filled = task->m_nId == kLevelTaskId ? task->m_nCreateLevel : config->m_nTarget;
    row->updateNodeState(index, task->m_nId, IntTemplate::fill(taskText(config->m_sTextKey), filled), task->m_nProgress,
                         config->m_nTarget, config->m_sRewardKind, config->m_nRewardNum, task->m_nState);
    row->m_stateCallback = [this](eng::Ref* /*sender*/, int rowIndex, int kind, const eng::Vec2& point) {
        onRowChanged(rowIndex, kind, point);
    };
    return row;
}

void TaskLayer::tableCellTouched(eng::extension::TableView* /*table*/, eng::extension::TableViewCell* cell) {
    ListPopupFrame::logCellTouched(cell);
}

void TaskLayer::onRowChanged(int index, int kind, const eng::Vec2& point) {
    // The opener's callback may close the list.
    eng::RefPtr<TaskLayer> hold(this);
    getListData();
    if (m_pTable != nullptr) {
        m_pTable->updateCellAtIndex(index);
        for (int i = 0; i < m_nRowCount; ++i) {
            const auto* row = dynamic_cast<const TaskNode*>(m_pTable->cellAtIndex(i));
            if (row == nullptr) {
                continue;
            }
            for (const int linked : kLinkedTasks) {
                if (row->getTaskID() == linked) {
                    m_pTable->updateCellAtIndex(i);
                    break;
                }
            }
        }
    }
    if (m_callback) {
        m_callback(this);
    }
    showHeaderProgress();
    if (kind == TaskNode::kKindClaimed) {
        if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_yinbi_1.png")) {
            GameHelper::updateMoneyNumMoveAni(coin, this, point, m_silverPoint, kCoinZOrder);
        }
    }
}

void TaskLayer::claimHeader() {
    if (!GameData::getInstance()->collectTaskReward(TaskConfig::kHeaderId)) {
        return;
    }
    eng::RefPtr<TaskLayer> hold(this);
    if (m_pHeaderDone != nullptr) {
        m_pHeaderDone->setVisible(m_pHeaderTask != nullptr && m_pHeaderTask->m_nState == TaskData::kRewardTaken);
    }
    const eng::Vec2 from = ListPopupFrame::worldPositionOf(m_pHeaderButton);
    if (m_pHeaderButton != nullptr) {
        m_pHeaderButton->setVisible(false);
    }
    if (m_callback) {
        m_callback(this);
    }
    if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_jinbi_1.png")) {
        GameHelper::updateMoneyNumMoveAni(coin, this, from, m_goldPoint, kCoinZOrder);
    }
}
