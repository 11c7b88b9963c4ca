/*
 * Plays out the end of a ladder match. The constructor does the bookkeeping: it copies the old
 * ladder score, records the match and reads the new rank, in that order. buildContent() then fills
 * the layout from those copies and starts a delayed tick, and updateScore() moves the points over
 * until it unschedules itself. The numbers drawn during the count live in separate shown values,
 * so the real scores stay untouched until the last tick.
 */
#include "Scenes/Social/LadderClearingLayer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "GameData/GameData.h"
#include "GameData/LadderConfigData.h"
#include "Scenes/Social/AwardLayer.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/CallFuncN.h"
#include "core/DelayTime.h"
#include "core/ScaleTo.h"
#include "core/Sequence.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr const char* kSection = "jjc_clearing";
constexpr float kAwardPanelY = 455.0f;
constexpr int kTitleFontSize = 40;
constexpr float kPulseSeconds = 0.5f;
constexpr double kWideHeightShare = 0.9;

// The sum of two scores, held within the 32-bit range.
int saturatedSum(int a, int b) {
    // Widening before the addition avoids signed overflow, which is undefined in C++. 2147483647 +
    // 1 comes out as 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
}

}  // namespace

LadderClearingLayer::LadderClearingLayer(const std::string& parameter)
    : PopupView(Rule(kLayoutFile)
                    .dim(PopupFrame::kDimOpacity, -1)
                    .tree(1)
                    .wideShare(kWideHeightShare, ShareSum::kFloatRatioDouble)
                    .needsTree()),
      m_nMatchScore(Vesk_Helper::string_atoi(parameter, 0)) {
    GameData* game = GameData::getInstance();
    // Must be read before endLadderLevel() below, which adds the match to the ladder score; read
    // later, the count-up would add the match a second time.
    m_nTotalScore = game->getLadderScore();
    m_nShownScore = m_nMatchScore;
    m_nShownTotal = m_nTotalScore;
    m_nStepsLeft = kSteps;
    // Integer division drops the remainder: a match score of 100 gives steps of 3, so 31 ticks
    // move 93 and the last tick settles the other 7. From 0 to 30 the step is 0 and the numbers
    // stand still until that last tick.
    m_nStep = m_nMatchScore / kSteps;
    m_bRewardPending = game->endLadderLevel(m_nMatchScore);
    // Read after the match is recorded, since recording ranks the player again and rewardText()
    // needs the new rank.
    m_nRank = game->getRank();
}

std::string LadderClearingLayer::rewardText(int kind) const {
    // A rank below 1 is not looked up at all. Kind 1 takes the first amount, another value the
    // second.
    const LadderConfigData* config = m_nRank >= 1 ? GameData::getInstance()->getLadderConfig(m_nRank) : nullptr;
    const int amount = config == nullptr ? 0 : (kind == 1 ? config->m_nMacaron1 : config->m_nMacaron2);
    return "\xc3\x97" + std::to_string(amount);
}

void LadderClearingLayer::buildParts() { Vesk_App::getInstance()->sound_play(kMusic, 0); }

bool LadderClearingLayer::buildContent(const ViewLayout& layout) {
    m_pAwardPanel = layout.find<eng::ui::Layout>("AwardLayer");
    if (m_pAwardPanel != nullptr && m_pContentLayer != nullptr) {
        // Makes the position refer to the panel's centre, which puts it at mid width and lets the
        // pulse in updateScore() grow evenly from the middle.
        m_pAwardPanel->ignoreAnchorPointForPosition(false);
        m_pAwardPanel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pAwardPanel->setPosition(m_pContentLayer->getContentSize().width / 2.0f, kAwardPanelY);
    }
    m_pTitleLabel = layout.find<eng::ui::Text>("TitleLabel");
    m_pPictureImage = layout.find<eng::ui::ImageView>("ChaTu");
    const auto text = [](const char* key) { return GameHelper::getLanguageString(kSection, key, ""); };
    for (int kind = 1; kind <= 2; ++kind) {
        if (auto* award = layout.find<eng::ui::Text>("AwardNumLabel_" + std::to_string(kind))) {
            award->setString(rewardText(kind));
            GameHelper::updateTextLabelWithType(award, TEXT_TYEP_BOLD);
        }
    }
    for (const auto& [name, key] : {std::pair<const char*, const char*>{"TotalLabel", "tips_2"},
                                    std::pair<const char*, const char*>{"ScoreLabel", "tips_3"}}) {
        if (auto* label = layout.find<eng::ui::Text>(name)) {
            label->setString(text(key));
            GameHelper::updateTextLabelWithType(label, TEXT_TYEP_BOLD);
            label->setFontSize(30);
            GameHelper::updateTextLabelSize(label, eng::Size::ZERO, false);
        }
    }
    m_pGetLabel = layout.find<eng::ui::Text>("GetLabel");
    m_pTotalScoreLabel = layout.find<eng::ui::TextBMFont>("TotalScoreLabel");
    if (m_pTotalScoreLabel != nullptr) {
        m_pTotalScoreLabel->setString(std::to_string(m_nTotalScore));
    }
    m_pMatchScoreLabel = layout.find<eng::ui::TextBMFont>("CurScoreLabel");
    if (m_pMatchScoreLabel != nullptr) {
        m_pMatchScoreLabel->setString(std::to_string(m_nMatchScore));
    }
    TapHandler::attach(layout.find<eng::ui::Button>("GetButton"), [this] { onButton(); });
    if (m_pAwardPanel != nullptr) {
        m_pAwardPanel->setVisible(m_bRewardPending);
    }
    if (m_pPictureImage != nullptr) {
        m_pPictureImage->setVisible(!m_bRewardPending);
    }
    if (m_pTitleLabel != nullptr) {
        m_pTitleLabel->setString(GameHelper::getLanguageString(kSection, m_bRewardPending ? "title" : "tips_1", ""));
        GameHelper::updateTextLabelWithType(m_pTitleLabel, TEXT_TYEP_NORMAL);
        m_pTitleLabel->setFontSize(kTitleFontSize);
        GameHelper::updateTextLabelSize(m_pTitleLabel, eng::Size::ZERO, false);
    }
    PopupFrame::setText(
        m_pGetLabel, GameHelper::getLanguageString(kSection, m_bRewardPending ? "get_button" : "continue_button", ""),
        TEXT_TYEP_WHITE_SHADOW);
    // The tick is scheduled from a callback after the delay, so both scores first stand at rest.
    // 31 ticks of 0.016 s then take about half a second.
    runAction(eng::Sequence::create(eng::DelayTime::create(kCountDelay), eng::CallFuncN::create([this](eng::Node*) {
                                        schedule(ENG_SCHEDULE_SELECTOR(LadderClearingLayer::updateScore),
                                                 kStepInterval);
                                    }),
                                    nullptr));
    return true;
}

void LadderClearingLayer::onEnter() { Abs_Vesk_UI_View::onEnter(); }

void LadderClearingLayer::onExit() { Abs_Vesk_UI_View::onExit(); }

void LadderClearingLayer::onKeyBack() {}

void LadderClearingLayer::updateScore(float /*elapsed*/) {
    --m_nStepsLeft;
    m_nShownScore -= m_nStep;
    m_nShownTotal = saturatedSum(m_nShownTotal, m_nStep);
    if (m_pMatchScoreLabel != nullptr) {
        m_pMatchScoreLabel->setString(std::to_string(m_nShownScore));
    }
    if (m_pTotalScoreLabel != nullptr) {
        m_pTotalScoreLabel->setString(std::to_string(m_nShownTotal));
    }
    if (m_nStepsLeft > 0) {
        return;
    }
    // The exact values replace the stepped ones here, which brings in the remainder lost by the
    // division. m_nTotalScore also turns from the old score into the new one.
    m_nShownScore = 0;
    m_nShownTotal = saturatedSum(m_nTotalScore, m_nMatchScore);
    m_nTotalScore = m_nShownTotal;
    if (m_pMatchScoreLabel != nullptr) {
        m_pMatchScoreLabel->setString("0");
    }
    if (m_pTotalScoreLabel != nullptr) {
        m_pTotalScoreLabel->setString(std::to_string(m_nShownTotal));
    }
    if (m_bRewardPending && m_pAwardPanel != nullptr) {
        m_pAwardPanel->runAction(eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, 1.2f),
                                                       eng::ScaleTo::create(kPulseSeconds, 1.0f), nullptr));
    }
    // Without this the next tick would pass the check above again, as m_nStepsLeft stays below 1,
    // and add the match score to the total once more.
    unschedule(ENG_SCHEDULE_SELECTOR(LadderClearingLayer::updateScore));
}

void LadderClearingLayer::onButton() {
    if (isClosing()) {
        return;
    }
    // This call settles the reward as well as reporting it, so it stays behind the closing check,
    // where a second tap does not reach it.
    const int reward = GameData::getInstance()->getLadderReward();
    if (reward != 1) {
        claimClosing();
        Vesk_App::getInstance()->jumpView("MapScene", "isGoRankingListScene_1", 0.0f);
        return;
    }
    closeAnimated([this] {
        // The wheel goes to the parent, one step above, because a child of this screen would go
        // away with it.
        if (eng::Node* parent = getParent()) {
            if (AwardLayer* wheel = AwardLayer::createMe("1")) {
                parent->addChild(wheel, getLocalZOrder() + 1);
            }
        }
    });
}
