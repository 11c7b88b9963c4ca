/*
 * Fills the popup shown after a won dream level and carries out its two ways out. buildContent
 * sets the texts, stands the scene figure and ties the two buttons to their handlers. Continue
 * closes with an animation and posts a notification; Get opens a confirmation whose OK runs
 * takeReward, which pays, opens the settlement and removes the popup. doQuitEvent is empty, so a
 * quit request leaves the popup open.
 */
#include "Scenes/Dream/DreamWinLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Sprite.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kFigureZOrder = 1;
constexpr float kFigureRise = 60.0f;
constexpr float kGroundY = 70.0f;

}  // namespace

bool DreamWinLayer::buildContent(const ViewLayout& layout) {
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "title_0", TEXT_TYEP_BOLD_LANGUAGE, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel"), kSection, "title_1", TEXT_TYEP_BOLD, true);
    setLabelText(layout.find<eng::ui::Text>("AwardNumLabel"), rewardText(), TEXT_TYEP_BOLD, false);
    setLabel(layout.find<eng::ui::Text>("TipsLabel_2"), kSection, "tips_1", TEXT_TYEP_BOLD, true);
    setLabel(layout.find<eng::ui::Text>("GetLabel"), kSection, "get_button", TEXT_TYEP_WHITE_SHADOW, true);
    setLabel(layout.find<eng::ui::Text>("ContinueLabel"), kSection, "continue_button", TEXT_TYEP_WHITE_SHADOW, true);
    initFigure();
    TapHandler::attach(layout.find<eng::ui::Button>("GetButton"), [this] { onGet(); });
    TapHandler::attach(layout.find<eng::ui::Button>("ContinueButton"), [this] { onContinue(); });
    return true;
}

void DreamWinLayer::initFigure() {
    eng::Armature* figure = addSceneFigure(kFigureZOrder, kFigureRise, kFigureMovement);
    if (figure == nullptr) {
        return;
    }
    // The scene stands still in its full-grown pose.
    figure->getAnimation()->gotoAndPause(kFigureFrame);
    // The ground is a child of the figure at z-order -1, so it is drawn behind it and moves with
    // it. Without a figure there is no ground either.
    if (eng::Sprite* ground = eng::Sprite::createWithSpriteFrameName(kFigureGround)) {
        ground->setPosition(eng::Vec2(0.0f, kGroundY));
        figure->addChild(ground, -1);
    }
}

void DreamWinLayer::onContinue() {
    // The next level is loaded while the popup is still in the tree.
    closeAnimated([] { Vesk_App::getInstance()->postNotify(kContinueNotify, kContinuePayload, true); }, nullptr);
}

CustomAlert* DreamWinLayer::onGet() {
    return openConfirmation("tips_1", [this](CustomAlert* alert) { takeReward(alert); });
}

void DreamWinLayer::takeReward(CustomAlert* alert) {
    // Claimed before anything is paid: with two confirmations open, the second OK stops here and
    // the reward is paid once.
    if (!claimClosing()) {
        return;
    }
    GameData* data = GameData::getInstance();
    data->getDreamReward(data->getCurRewardCount());
    // The settlement goes where the alert hangs, or beside the popup when the alert is null or
    // already detached.
    eng::Node* parent = alert != nullptr && alert->getParent() != nullptr ? alert->getParent() : getParent();
    if (parent != nullptr) {
        if (DreamClearingLayer* settlement = DreamClearingLayer::createMe("")) {
            parent->addChild(settlement);
        }
    }
    // Last, since the popup may be destroyed here and its members must not be used afterwards.
    removeFromParent();
}

void DreamWinLayer::doQuitEvent() {}
