/*
 * Shows one achievement as a table cell and turns a tap on its button into a claim. The list
 * creates the row, which finds its widgets in the layout once, and then fills it through
 * updateNodeState as often as it is reused. Releasing the button collects the reward by
 * achievement id and, on success, calls m_stateCallback, through which the list refreshes the row
 * and calls starAni. The list and starAni both read records through readShownRecords, so a row
 * index means the same record in both.
 */
#include "Scenes/Dream/AchievementNode.h"

#include <cmath>

#include "GameData/GameData.h"
#include "Scenes/Dream/ListPopupFrame.h"
#include "UI/GameHelper.h"
#include "UI/ViewLayout.h"
#include "base/Log.h"
#include "core/DelayTime.h"
#include "core/EaseElasticOut.h"
#include "core/MoveTo.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "object/RefPtr.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace {

const eng::Color4B kWhite(255, 255, 255, 255);
constexpr float kPressedScale = 0.95f;
constexpr float kTrophySeconds = 0.2f;

// Accepts null, so a widget that was not found is skipped.
void show(eng::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

// Returns an autoreleased row, which the caller must retain to keep, or null when init fails.
AchievementNode* AchievementNode::create() {
    auto* node = new AchievementNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

AchievementNode::~AchievementNode() = default;

bool AchievementNode::init() {
    if (!eng::extension::TableViewCell::init()) {
        return false;
    }
    ViewLayout layout(kLayoutFile);
    if (!ListPopupFrame::addRowLayout(this, layout)) {
        return false;
    }
    // Layout names count from 1, the array from 0: Star_1 is m_pStars[0].
    for (int i = 0; i < kStars; ++i) {
        m_pStars[i] = layout.find<eng::ui::ImageView>("Star_" + std::to_string(i + 1));
    }
    m_pTitle = layout.find<eng::ui::Text>("TitleLabel");
    m_pTips = layout.find<eng::ui::Text>("TipsLabel");
    m_pProgressBg = layout.find<eng::ui::ImageView>("ProgressBg");
    m_pNum = layout.find<eng::ui::Text>("AchievementNum");
    m_pProgress = layout.find<eng::ui::LoadingBar>("AchievementProgress");
    m_pAwardNum = layout.find<eng::ui::Text>("AwardNum");
    m_pGetLabel = layout.find<eng::ui::Text>("GetLabel");
    m_pAwardButton = layout.find<eng::ui::Button>("AwardButton");
    m_pTrophy = layout.find<eng::ui::ImageView>("TrophyIcon");
    if (m_pAwardButton != nullptr) {
        m_pAwardButton->addTouchEventListener([this](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
            onAwardTouch(static_cast<int>(type));
        });
    }
    return true;
}

// Appends to the list without clearing it. Rows and starAni depend on this filter and order: a
// changed rule here shifts the indexes of both alike, while a second filter elsewhere would
// animate the wrong record.
void AchievementNode::readShownRecords(std::vector<AchieveData*>& list) {
    GameData* state = GameData::getInstance();
    std::vector<AchieveData*> records;
    state->getAchieveDataList(records);
    for (AchieveData* record : records) {
        const AchieveConfig* row = record != nullptr ? state->getAchieveConfig(record->m_nId) : nullptr;
        if (row == nullptr || row->m_vTargets.empty() || row->m_vRewards.empty()) {
            ENG_LOG_WARN("achievements: achievement %d has no table row with targets and awards; not listed",
                         record != nullptr ? record->m_nId : 0);
            continue;
        }
        list.push_back(record);
    }
}

// Progress 30 of 40 gives 75. Working in double keeps progress x 100 from overflowing an int and
// lets a zero target through: 0 of 0 is not a number and 5 of 0 is infinite, and both give a full
// bar.
float AchievementNode::progressPercent(int progress, int target) {
    const double percent = static_cast<double>(progress) * 100.0 / static_cast<double>(target);
    if (std::isnan(percent) || percent >= 100.0) {
        return 100.0f;
    }
    return static_cast<float>(percent);
}

// Takes star numbers from 1. Number 0, nothing collected, and numbers above kStars give null, so
// starAni pops no star for them.
eng::ui::ImageView* AchievementNode::getStar(int number) const {
    return number >= 1 && number <= kStars ? m_pStars[number - 1] : nullptr;
}

void AchievementNode::updateNodeState(int index, int achievementId, const std::string& title, const std::string& tips,
                                      int stage, int progress, int stageTarget, int stageAward, bool canClaim) {
    m_nAchievementId = achievementId;
    m_nIndex = index;
    // Stages beyond three keep the three stars.
    if (stage >= 0) {
        for (int i = 0; i < kStars; ++i) {
            // Two collected stages show Star_1 and Star_2 and hide Star_3.
            show(m_pStars[i], i < stage);
        }
    }
    ListPopupFrame::setLabel(m_pTitle, title, TEXT_TYEP_BOLD, 25, true);
    ListPopupFrame::setLabel(m_pTips, tips, TEXT_TYEP_BOLD_SHADOW, 20, false);
    if (m_pTips != nullptr) {
        m_pTips->setTextColor(kWhite);
        GameHelper::updateTextLabelSize(m_pTips, eng::Size::ZERO, true);
    }
    // The progress background and the claim button exclude each other: canClaim picks which one is
    // visible.
    show(m_pProgressBg, !canClaim);
    ListPopupFrame::setLabel(m_pNum, std::to_string(progress) + "/" + std::to_string(stageTarget),
                             TEXT_TYEP_BOLD_SHADOW, 15, false);
    if (m_pNum != nullptr) {
        m_pNum->setTextColor(kWhite);
    }
    if (m_pProgress != nullptr) {
        m_pProgress->setPercent(progressPercent(progress, stageTarget));
    }
    ListPopupFrame::setLabel(m_pAwardNum, "\u00d7" + std::to_string(stageAward), TEXT_TYEP_BOLD, 0, false);
    ListPopupFrame::setLabel(m_pGetLabel, GameHelper::getLanguageString("achieve", "get_button", ""),
                             TEXT_TYEP_WHITE_SHADOW, 0, true);
    show(m_pAwardButton, canClaim);
    if (m_pAwardButton != nullptr) {
        // A reused row may still carry the pressed scale from an earlier touch.
        m_pAwardButton->setScale(1.0f);
    }
    show(m_pTrophy, stage >= kStars && !canClaim);
}

// Only a release inside the button gets past the switch to the claim; press, move and cancel just
// set the scale and return.
void AchievementNode::onAwardTouch(int type) {
    if (m_pAwardButton == nullptr) {
        return;
    }
    GameHelper::updateButtonState(m_pAwardButton, type, 1.0f, nullptr, false);
    switch (static_cast<eng::ui::Widget::TouchEventType>(type)) {
    case eng::ui::Widget::TouchEventType::BEGAN:
    case eng::ui::Widget::TouchEventType::MOVED:
        m_pAwardButton->setScale(kPressedScale);
        return;
    case eng::ui::Widget::TouchEventType::CANCELED:
        m_pAwardButton->setScale(1.0f);
        return;
    case eng::ui::Widget::TouchEventType::ENDED:
        break;
    }
    m_pAwardButton->setScale(1.0f);
    GameData* state = GameData::getInstance();
    // The top bar's counters wait for the flying coin.
    state->setIsControlMoneyChange(true);
    // Collects by id, not by index. When nothing is collected, the list is not told and no
    // animation starts.
    if (!state->collectAchieveReward(m_nAchievementId)) {
        return;
    }
    if (m_stateCallback) {
        // The list may refresh and recycle this row inside the call.
        eng::RefPtr<AchievementNode> hold(this);
        m_stateCallback(this, m_nIndex, m_nAchievementId, ListPopupFrame::worldPositionOf(m_pAwardButton));
    }
}

// Must run after the claim is recorded, because it reads the new stage count: a claim that raises
// it from 1 to 2 pops Star_2. The row keeps no record pointer, so the record is found again by
// index, and an index past the current list does nothing.
void AchievementNode::starAni() {
    std::vector<AchieveData*> records;
    readShownRecords(records);
    if (m_nIndex < 0 || static_cast<size_t>(m_nIndex) >= records.size()) {
        return;
    }
    const int stage = records[static_cast<size_t>(m_nIndex)]->m_nCollected;
    if (eng::ui::ImageView* star = getStar(stage)) {
        // Ends a pop still running, so that two scale actions do not work on the same star.
        star->stopAllActions();
        star->setScale(0.0f);
        star->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.0f),
            eng::EaseElasticOut::create(eng::ScaleTo::create(kStarPopSeconds, kStarPopScale)), nullptr));
    }
    // Separate from the star: a stage of 4 has no star to pop, yet the trophy still moves. It
    // starts one trophy width to the right and slides back to its place.
    if (stage >= kStars && m_pTrophy != nullptr) {
        const eng::Vec2 at = m_pTrophy->getPosition();
        m_pTrophy->stopAllActions();
        m_pTrophy->setPosition(eng::Vec2(at.x + m_pTrophy->getContentSize().width, at.y));
        m_pTrophy->runAction(eng::MoveTo::create(kTrophySeconds, at));
    }
}
