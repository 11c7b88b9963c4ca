/*
 * Offers the lost reward for gold and leads on by one of two ways. Get asks GameData to charge the
 * price; on success the popup closes and puts the settlement in its own parent, on refusal it
 * stays open under the gold offer. Quit opens a confirmation, and its OK claims the closing and
 * jumps to the map. Both ways share the closing state, so the reward cannot be bought and given up
 * at once.
 */
#include "Scenes/Dream/DreamLoseLayer.h"

#include "GameData/GameData.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"

namespace {

constexpr int kTopBarZOrder = 2;
constexpr int kFigureZOrder = 2;
constexpr float kFigureRise = 60.0f;

}  // namespace

int DreamLoseLayer::rewardPrice(int reward) {
    // Whole-number division: 59 gives 2, 40 gives 2, 39 gives 1, and 19 or 0 gives 0, which the
    // next line raises to 1.
    const int share = reward / 20;
    return share >= 2 ? share : 1;
}

bool DreamLoseLayer::init() {
    if (!DreamPopup::init()) {
        return false;
    }
    // The bar is made in buildContent, so the slide can start no earlier than after the base init.
    GameHelper::doEdgeMoveInAnimation(EDGE_TYEP_TOP, m_pTopBar, this, kBarDelay, 0.0f, nullptr);
    return true;
}

bool DreamLoseLayer::buildContent(const ViewLayout& layout) {
    // Above the panel, placed by the size hook.
    m_pTopBar = UpMenuLayer::create(kBarMode);
    if (m_pTopBar != nullptr) {
        addChild(m_pTopBar, kTopBarZOrder);
        // Makes the anchor set next count for the position: the bar is then placed by the middle
        // of its bottom edge.
        m_pTopBar->ignoreAnchorPointForPosition(false);
        m_pTopBar->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    }
    setLabel(layout.find<eng::ui::Text>("TitleLabel"), kSection, "title_0", TEXT_TYEP_BOLD_LANGUAGE, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel"), kSection, "tips_0", TEXT_TYEP_NORMAL, true);
    setLabel(layout.find<eng::ui::Text>("TipsLabel_2"), kSection, "title_1", TEXT_TYEP_BOLD, true);
    setLabelText(layout.find<eng::ui::Text>("AwardNumLabel"), rewardText(), TEXT_TYEP_BOLD, false);
    setLabel(layout.find<eng::ui::Text>("TipsLabel_3"), kSection, "tips_1", TEXT_TYEP_BOLD, true);
    setLabel(layout.find<eng::ui::Text>("QuitLabel"), kSection, "quit_button", TEXT_TYEP_WHITE_SHADOW, true);
    setLabel(layout.find<eng::ui::Text>("GetLabel"), kSection, "get_button", TEXT_TYEP_WHITE_SHADOW, true);
    if (auto* price = layout.find<eng::ui::TextBMFont>("ValueLabel")) {
        // Worked out from the same reward count that onGet hands to buyDreamReward, so the label
        // and the purchase start from one number.
        price->setString(std::to_string(rewardPrice(GameData::getInstance()->getCurRewardCount())));
    }
    addSceneFigure(kFigureZOrder, kFigureRise, "ani_5");
    TapHandler::attach(layout.find<eng::ui::Button>("GetButton"), [this] { onGet(); });
    TapHandler::attach(layout.find<eng::ui::Button>("QuitButton"), [this] { onQuit(); });
    return true;
}

void DreamLoseLayer::fitContent(float width, float height) {
    // The base fits the panel first; the second call then sets it against the bar.
    DreamPopup::fitContent(width, height);
    fitBelowTopBar(m_pTopBar, width, height, false);
}

void DreamLoseLayer::onGet() {
    // Keeps a second tap during the leave animation from charging again.
    if (isClosing()) {
        return;
    }
    GameData* data = GameData::getInstance();
    if (!data->buyDreamReward(data->getCurRewardCount())) {
        // Nothing was charged; Get works again once gold was bought.
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder());
        return;
    }
    closeAnimated(
        [this] {
            // The settlement needs this popup's parent, so it is added in the first callback,
            // which runs before the popup is removed, and not in the second.
            if (getParent() == nullptr) {
                return;
            }
            if (DreamClearingLayer* settlement = DreamClearingLayer::createMe("")) {
                getParent()->addChild(settlement);
            }
        },
        nullptr);
}

CustomAlert* DreamLoseLayer::onQuit() {
    return openConfirmation("tips_2", [this](CustomAlert* /*alert*/) {
        // Claimed on the alert's OK and not when the alert opens, so after Cancel both Get and
        // Quit still work. If Get began closing meanwhile, the claim fails and nothing jumps.
        if (claimClosing()) {
            leaveForMap();
        }
    });
}

void DreamLoseLayer::doQuitEvent() {}
