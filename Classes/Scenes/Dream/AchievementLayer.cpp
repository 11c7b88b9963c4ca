#include "Scenes/Dream/AchievementLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/AchievementNode.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kDimOpacity = 130;
const eng::Size kTableSize(540.0f, 630.0f);

}  // namespace

AchievementLayer::AchievementLayer(const std::string& /*parameter*/) { getListData(); }

AchievementLayer::~AchievementLayer() {
    m_callback = nullptr;
    m_vAchievements.clear();
    // The top bar's counters stop waiting for coins once the list is gone.
    GameData::getInstance()->setIsControlMoneyChange(false);
}

void AchievementLayer::getListData() {
    m_vAchievements.clear();
    AchievementNode::readShownRecords(m_vAchievements);
    m_nRowCount = static_cast<int>(m_vAchievements.size());
}

bool AchievementLayer::init() {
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
    PopupFrame::setText(layout.find<eng::ui::Text>("TitleLabel"),
                        GameHelper::getLanguageString("achieve", "title_0", ""), TEXT_TYEP_BOLD_LANGUAGE);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    initAchievementList();
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, size.width > size.height, 1.0f);
    GameHelper::doEnterAnimation(false, m_pContentLayer, this);
    return true;
}

void AchievementLayer::initAchievementList() {
    const eng::Size content = m_pContentLayer->getContentSize();
    m_pTable = ListPopupFrame::addTable(this, m_pContentLayer, kTableSize,
                                        eng::Vec2(content.width / 2.0f, content.height / 2.0f - 20.0f), true);
}

void AchievementLayer::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    ListPopupFrame::layout(this, m_pContentLayer, m_pDim, width, height, m_closing.isClosed());
}

void AchievementLayer::onKeyBack() { doQuitEvent(); }

void AchievementLayer::doQuitEvent() { ListPopupFrame::close(this, m_pContentLayer, m_closing); }

eng::Size AchievementLayer::cellSizeForTable(eng::extension::TableView* /*table*/) {
    return eng::Size(ListPopupFrame::kCellWidth, ListPopupFrame::kCellHeight);
}

ssize_t AchievementLayer::numberOfCellsInTableView(eng::extension::TableView* /*table*/) { return m_nRowCount; }

eng::extension::TableViewCell* AchievementLayer::tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) {
    AchievementNode* row = ListPopupFrame::rowFor<AchievementNode>(table, idx);
    if (row == nullptr) {
        return eng::extension::TableViewCell::create();
    }
    const int index = static_cast<int>(idx);
    if (idx < 0 || index >= m_nRowCount) {
        return row;
    }
    GameData* state = GameData::getInstance();
    const AchieveData* record = m_vAchievements[static_cast<size_t>(index)];
    const AchieveConfig* config = state->getAchieveConfig(record->m_nId);
    if (config == nullptr || config->m_vTargets.empty() || config->m_vRewards.empty()) {
        return row;
    }
    const std::vector<int32_t>& targets = config->m_vTargets;
    const std::vector<int32_t>& awards = config->m_vRewards;
    int reached = 0;
    for (const int32_t target : targets) {
        if (target <= record->m_nProgress) {
            ++reached;
        }
    }
    const int stage = record->m_nCollected;
    const size_t at = static_cast<size_t>(stage < 0 ? 0 : stage);
    const int stageTarget = at < targets.size() ? targets[at] : targets.back();
    const int stageAward = at < awards.size() ? awards[at] : awards.back();
    const bool canClaim = reached > 0 && stage < reached;
    const std::string title = GameHelper::getLanguageString("achieve", config->m_sTitleKey, "");
    const std::string tips =
        IntTemplate::fill(GameHelper::getLanguageString("achieve", config->m_sTipsKey, ""), stageTarget);
    row->updateNodeState(index, record->m_nId, title, tips, stage, record->m_nProgress, stageTarget, stageAward,
                         canClaim);
    row->m_stateCallback = [this](eng::Ref* /*sender*/, int rowIndex, int /*achievementId*/, const eng::Vec2& point) {
        onRowClaimed(rowIndex, point);
    };
    return row;
}

void AchievementLayer::tableCellTouched(eng::extension::TableView* /*table*/, eng::extension::TableViewCell* cell) {
    ListPopupFrame::logCellTouched(cell);
}

void AchievementLayer::onRowClaimed(int index, const eng::Vec2& point) {
    // The opener's callback may close the list.
    eng::RefPtr<AchievementLayer> hold(this);
    getListData();
    if (m_pTable != nullptr) {
        m_pTable->updateCellAtIndex(index);
    }
    if (m_callback) {
        m_callback(this);
    }
    if (m_pTable != nullptr) {
        if (auto* row = dynamic_cast<AchievementNode*>(m_pTable->cellAtIndex(index))) {
            row->starAni();
        }
    }
    if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_jinbi_1.png")) {
        GameHelper::updateMoneyNumMoveAni(coin, this, point, m_goldPoint, kCoinZOrder);
    }
}
