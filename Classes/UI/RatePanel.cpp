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
    Vesk_GameLayer* root = Vesk_App::hasInstance() ? Vesk_App::getInstance()->getGameLayer() : nullptr;
    if (root == nullptr) {
        return;
    }
    if (RatePanel* panel = createMe("")) {
        root->addChild(panel, kZOrder);
    }
}

RatePanel::~RatePanel() { PopupFrame::dropContent(m_pContentLayer); }

bool RatePanel::init() {
    if (!Abs_Vesk_UI_View::init()) {
        return false;
    }
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kStarArmatureFile);
    m_shownFlag.raise(GameHelper::getInstance()->m_bRatePanelShowing);
    m_pShader = PopupFrame::addDim(this, 0);

    ViewLayout layout(kLayoutFile);
    if (eng::ui::Widget* root = layout.getRoot()) {
        addChild(root);
        m_pContentLayer = PopupFrame::findContent(layout);
        PopupFrame::setText(layout.find<eng::ui::Text>("Text"), GameHelper::getLanguageString("comment", "tips", ""),
                            TEXT_TYEP_NORMAL);
        if (auto* reward = layout.findOptional<eng::ui::Text>("RewardLabel")) {
            reward->setString(std::to_string(GameData::kCommentRewardGold));
            GameHelper::updateTextLabelWithType(reward, TEXT_TYEP_WHITE_SHADOW);
            reward->setFontSize(kRewardFontSize);
        }
        TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(false); });
        TapHandler::attach(layout.find<eng::ui::Button>("RateButton"), [this] { close(true); });
    }
    const eng::Size size = getContentSize();
    changeSize(size.width, size.height, true, 1.0f);
    GameHelper::doEnterAnimation(true, m_pContentLayer, this);
    return true;
}

void RatePanel::onExit() {
    Abs_Vesk_UI_View::onExit();
    // Gone from the screen, by a button or with the root layer: the next
    // request may show.
    m_shownFlag.release();
}

void RatePanel::close(bool rated) {
    if (m_bClosing) {
        return;
    }
    m_bClosing = true;
    eng::CallFuncN* answer = eng::CallFuncN::create([rated](eng::Node* /*node*/) {
        if (rated) {
            Vesk_Plat_Review::commit_review();
            GameData::getInstance()->getCommentReward();
        } else {
            Vesk_Plat_Review::commit_cancelReview(kClosedAnswer);
        }
    });
    eng::CallFuncN* remove = eng::CallFuncN::create([this](eng::Node* /*node*/) {
        m_shownFlag.release();
        removeFromParent();
    });
    if (m_pContentLayer == nullptr) {
        runAction(eng::Sequence::create(answer, remove, nullptr));
        return;
    }
    GameHelper::doRemoveAnimation(true, m_pContentLayer, this, answer, remove);
}

void RatePanel::changeSize(float width, float height, bool landscape, float scale) {
    Abs_Vesk_UI_View::changeSize(width, height, landscape, scale);
    PopupFrame::centre(this, m_pContentLayer, m_pShader, width, height, m_bClosing);
    // At its design size where it fits, else scaled down to fit.
    if (m_pContentLayer != nullptr && !m_bClosing) {
        m_pContentLayer->setScale(1.0f);
    }
    PopupFrame::fit(this, m_pContentLayer, width, height, m_bClosing);
}
