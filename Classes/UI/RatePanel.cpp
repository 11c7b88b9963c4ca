/*
 * Builds the rating popup on PopupView and ties its two buttons to one closing, whose first step
 * gives the player's answer. showRatePanel() puts the panel on the root layer unless the shared
 * flag says one is up. init() raises that flag, and both the closing and onExit() release it.
 */
#include "UI/RatePanel.h"

#include <string>

#include "GameData/GameData.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_Plat_Review.h"
#include "core/CallFuncN.h"
#include "core/Sequence.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr const char* kLayoutFile = "RatePanel.json";
constexpr const char* kStarArmatureFile = "common_star_fx_1.ExportJson";
// The answer a close without rating stores.
constexpr int kClosedAnswer = 2;
constexpr int kRewardFontSize = 30;

}  // namespace

void RatePanel::showRatePanel() {
    if (GameHelper::getInstance()->m_bRatePanelShowing) {
        return;
    }
    // hasInstance() is asked first, so a request made without an app ends here and getInstance()
    // is not called.
    Vesk_GameLayer* root = Vesk_App::hasInstance() ? Vesk_App::getInstance()->getGameLayer() : nullptr;
    if (root == nullptr) {
        return;
    }
    if (RatePanel* panel = createMe("")) {
        root->addChild(panel, kZOrder);
    }
}

RatePanel::RatePanel(const std::string& /*parameter*/)
    : PopupView(Rule(kLayoutFile).dim(PopupFrame::kDimOpacity).vertical()) {}

bool RatePanel::init() {
    // Registered before the layout loads.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
    if (!PopupView::init()) {
        return false;
    }
    // Raised last: a panel whose init() failed has not marked itself as showing, so it does not
    // block later requests.
    m_shownFlag.raise(GameHelper::getInstance()->m_bRatePanelShowing);
    return true;
}

bool RatePanel::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("Text"), GameHelper::getLanguageString("comment", "tips", ""),
                        TEXT_TYEP_NORMAL);
    // Looked up as optional: the panel works without this label, only the reward amount is then
    // not shown.
    if (auto* reward = layout.findOptional<eng::ui::Text>("RewardLabel")) {
        reward->setString(std::to_string(GameData::kCommentRewardGold));
        GameHelper::updateTextLabelWithType(reward, TEXT_TYEP_WHITE_SHADOW);
        reward->setFontSize(kRewardFontSize);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(false); });
    TapHandler::attach(layout.find<eng::ui::Button>("RateButton"), [this] { close(true); });
    return true;
}

void RatePanel::onExit() {
    Abs_Vesk_UI_View::onExit();
    // Gone from the screen, by a button or with the root layer: the next
    // request may show.
    m_shownFlag.release();
}

void RatePanel::close(bool rated) {
    // Runs after the exit animation and before the removal, and only for the first accepted tap:
    // Close tapped while a Rate is leaving gives no second answer.
    closeAnimated([this, rated] {
        if (rated) {
            Vesk_Plat_Review::commit_review();
            GameData::getInstance()->getCommentReward();
        } else {
            Vesk_Plat_Review::commit_cancelReview(kClosedAnswer);
        }
        // onExit() releases again on the removal that follows; that call also covers a panel that
        // leaves without passing through here.
        m_shownFlag.release();
    });
}
