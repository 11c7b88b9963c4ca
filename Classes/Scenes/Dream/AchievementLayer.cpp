/*
 * Feeds the achievement records to the popup's table and answers a claimed row. The constructor
 * reads the records and sets the row count before the content is built; filling a row then looks
 * up the record at its index and works out the stage, target and award to show. A claim comes back
 * through the callback set on the row, which reads the records again, redraws that row, tells the
 * opener and starts the star and coin animations.
 */
#include "Scenes/Dream/AchievementLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/AchievementNode.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "object/RefPtr.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

const eng::Size kTableSize(540.0f, 630.0f);

}  // namespace

AchievementLayer::AchievementLayer(const std::string& /*parameter*/) : ListPopup(kLayoutFile) { getListData(); }

AchievementLayer::~AchievementLayer() { m_vAchievements.clear(); }

void AchievementLayer::getListData() {
    // The read below appends, so old entries must go first. The vector holds plain pointers;
    // clearing it frees no record.
    m_vAchievements.clear();
    AchievementNode::readShownRecords(m_vAchievements);
    setRowCount(static_cast<int>(m_vAchievements.size()));
}

bool AchievementLayer::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("TitleLabel"),
                        GameHelper::getLanguageString("achieve", "title_0", ""), TEXT_TYEP_BOLD_LANGUAGE);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    initAchievementList();
    return true;
}

void AchievementLayer::initAchievementList() {
    const eng::Size content = m_pContentLayer->getContentSize();
    addTable(kTableSize, eng::Vec2(content.width / 2.0f, content.height / 2.0f - 20.0f), true);
}

eng::extension::TableViewCell* AchievementLayer::newRow() { return AchievementNode::create(); }

void AchievementLayer::fillRow(eng::extension::TableViewCell* cell, int index) {
    auto* row = dynamic_cast<AchievementNode*>(cell);
    if (row == nullptr) {
        return;
    }
    GameData* state = GameData::getInstance();
    const AchieveData* record = m_vAchievements[static_cast<size_t>(index)];
    const AchieveConfig* config = state->getAchieveConfig(record->m_nId);
    if (config == nullptr || config->m_vTargets.empty() || config->m_vRewards.empty()) {
        return;
    }
    // m_nCollected counts collected stages, so it also indexes the next one. With targets 10, 50,
    // 100, progress 60 and one collected, reached is 2, the row shows target 50 and can be
    // claimed; after that claim it shows 100 and cannot. Once all are collected, the last target
    // and award stay.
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
}

void AchievementLayer::onRowClaimed(int index, const eng::Vec2& point) {
    // The opener's callback may close the list.
    eng::RefPtr<AchievementLayer> hold(this);
    // Read before the redraw, since fillRow takes its record from this list.
    getListData();
    if (m_pTable != nullptr) {
        m_pTable->updateCellAtIndex(index);
    }
    if (m_callback) {
        m_callback(this);
    }
    // Checked again because the opener's callback has run in between. The star pops after the
    // redraw, on the cell now at that index; without such a cell it is skipped.
    if (m_pTable != nullptr) {
        if (auto* row = dynamic_cast<AchievementNode*>(m_pTable->cellAtIndex(index))) {
            row->starAni();
        }
    }
    if (eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("icon_jinbi_1.png")) {
        GameHelper::updateMoneyNumMoveAni(coin, this, point, getGoldWorldPoint(), kCoinZOrder);
    }
}
