/*
 * Builds one activity card from its layout and answers taps on its button. The title, tip, icon
 * and picture are chosen from the activity id in init, which also decides whether the card starts
 * with an arrow. A tap reads the game state afresh, so it follows an activity that has opened or
 * closed since the card was made. The same id indexes the look table, completes the language keys
 * and selects the branch of onTap. Popups go to the game layer's content layer, not into the card.
 */
#include "Scenes/Title/ActivityNode.h"

#include <new>
#include <string>

#include "GameData/ActivityData.h"
#include "GameData/GameData.h"
#include "Scenes/Shop/GameView_BuyTools.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "UI/GameHelper.h"
#include "UI/IntTemplate.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "core/LayerColor.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace {

// The values run from 1 without gaps because lookOf uses id - 1 as an index. A new id needs a row
// there, a case in onTap and the language keys "title_" and "tips_" with its number.
enum ActivityId { kFirstPurchase = 1, kToolSale = 2, kLadder = 3 };

struct CardLook {
    const char* picture;
    const char* icon;
    // Fills the "%d" of the tip. For the tool sale and the ladder it equals kToolSaleLevel (15)
    // and kLadderLevel (13); change both together, or the tip names another level than the one
    // onTap tests.
    int tipNumber;
};

// The card of an activity id, or null for an id without one.
const CardLook* lookOf(int activityId) {
    static const CardLook looks[] = {
        {"panel_huodong_03.png", "icon_huodong_03.png", 3},
        {"panel_huodong_01.png", "icon_huodong_01.png", 15},
        {"panel_huodong_02.png", "icon_huodong_02.png", 13},
    };
    // The rows follow the order of ActivityId: id 3 reads looks[2], the row with 13. The range
    // test comes first, so 0 or 4 gives null instead of an index outside the table.
    return activityId >= kFirstPurchase && activityId <= kLadder ? &looks[activityId - 1] : nullptr;
}

void styleWhite(eng::ui::Text* label, const std::string& text, int style) {
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    GameHelper::updateTextLabelWithType(label, style);
    // Set after the style, so that a colour the style brings does not replace the white.
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
}

eng::Node* rootContent() { return Vesk_App::getInstance()->getGameLayer()->getContentLayer(); }

}  // namespace

ActivityNode* ActivityNode::create(int activityId) {
    auto* card = new (std::nothrow) ActivityNode();
    if (card != nullptr && card->init(activityId)) {
        card->autorelease();
        return card;
    }
    // A card that failed in init was not handed to the autorelease pool, so it has to be deleted
    // here.
    delete card;
    return nullptr;
}

bool ActivityNode::init(int activityId) {
    if (!eng::ui::Widget::init()) {
        return false;
    }
    // The armature's data must be registered before Armature::create asks for it by name below.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArrowFile);
    setContentSize(eng::Size(kWidth, kHeight));
    // Set before the isOpen call below, which reads this field and not the parameter.
    m_nActivityId = activityId;
    ViewLayout layout(kLayoutFile);
    // Without its layout the card still counts as created: it keeps its size and id but has no
    // texts, button or arrow.
    if (layout.getRoot() == nullptr) {
        return true;
    }
    addChild(layout.getRoot());
    layout.getRoot()->setPosition(eng::Vec2::ZERO);
    auto* title = layout.find<eng::ui::Text>("TitleLabel");
    auto* tips = layout.find<eng::ui::Text>("TipsLabel");
    auto* icon = layout.find<eng::ui::ImageView>("GoodsIcon");
    auto* button = layout.find<eng::ui::Button>("ActivityButton");
    TapHandler::attach(button, [this] { onTap(); });

    GameData* state = GameData::getInstance();
    if (isOpen() && (activityId != kFirstPurchase || !state->isFirstCharge())) {
        m_pArrow = eng::Armature::create(kArrowArmature);
        if (m_pArrow != nullptr) {
            addChild(m_pArrow, kArrowZOrder);
            m_pArrow->setScale(kArrowScale);
            // Measured from the bottom left corner: 530 - 70 = 460 and 180 - 50 = 130.
            m_pArrow->setPosition(eng::Vec2(kWidth - kArrowRight, kHeight - kArrowTop));
            m_pArrow->getAnimation()->play(kArrowMovement);
        }
    }
    // Language texts may come from a downloaded package: only "%d" is
    // filled, never a printf format.
    const std::string id = std::to_string(activityId);
    // The layout's own tip is kept for an id that has no row in the look table.
    std::string tipText = tips != nullptr ? tips->getString() : "";
    if (const CardLook* look = lookOf(activityId)) {
        if (button != nullptr) {
            button->loadTextures(look->picture, look->picture, "", eng::ui::TextureResType::PLIST);
        }
        if (icon != nullptr) {
            icon->loadTexture(look->icon, eng::ui::TextureResType::PLIST);
        }
        tipText = IntTemplate::fill(GameHelper::getLanguageString(kSection, "tips_" + id, ""), look->tipNumber);
    }
    styleWhite(title, IntTemplate::fill(GameHelper::getLanguageString(kSection, "title_" + id, ""), kTitleNumber),
               TEXT_TYEP_BOLD_SHADOW);
    styleWhite(tips, tipText, TEXT_TYEP_NORMAL);
    return true;
}

void ActivityNode::onEnter() {
    eng::ui::Widget::onEnter();
    if (m_nActivityId == kFirstPurchase) {
        Vesk_App::getInstance()->addNotifyListener("notify_get_first_recharge", this,
                                                   vesk_notify_selector(ActivityNode::firstBuySuccessCallBack));
    }
}

void ActivityNode::firstBuySuccessCallBack(const std::string& /*payload*/) {
    // The purchase must already be recorded in GameData when the notification arrives, or the
    // arrow stays. Clearing the pointer after the removal makes a repeated notification do
    // nothing.
    if (m_nActivityId == kFirstPurchase && GameData::getInstance()->isFirstCharge() && m_pArrow != nullptr) {
        m_pArrow->removeFromParentAndCleanup(true);
        m_pArrow = nullptr;
    }
}

// An activity that GameData has no entry for counts as closed.
bool ActivityNode::isOpen() const {
    const ActivityData* activity = GameData::getInstance()->getActivity(m_nActivityId);
    return activity != nullptr && activity->m_bOpen;
}

void ActivityNode::onTap() {
    if (!isOpen()) {
        return;
    }
    GameData* state = GameData::getInstance();
    // The level is the current checkpoint id. For the tool sale, 14 still gives the notice and 15
    // opens the dialog.
    const int level = state->getCurrentCheckpointId();
    switch (m_nActivityId) {
    case kFirstPurchase:
        if (!state->isFirstCharge()) {
            if (GameView_FirstBuy* offer = GameView_FirstBuy::createMe("")) {
                rootContent()->addChild(offer);
            }
        }
        break;
    case kToolSale:
        if (level < kToolSaleLevel) {
            openLockedNotice(kToolSaleLevel);
        } else if (GameView_BuyTools* dialog = GameView_BuyTools::createMe("2,2")) {
            rootContent()->addChild(dialog);
        }
        break;
    case kLadder:
        if (level < kLadderLevel) {
            openLockedNotice(kLadderLevel);
        } else {
            // No view is opened here; the tap only calls for the ladder data.
            state->getLadderData();
        }
        break;
    default:
        break;
    }
}

void ActivityNode::openLockedNotice(int level) {
    FunctionOffTipsBox* notice = FunctionOffTipsBox::createMe("");
    if (notice == nullptr) {
        return;
    }
    rootContent()->addChild(notice);
    // The number in the text is the level required, not the player's own.
    notice->updateState(
        IntTemplate::fill(GameHelper::getLanguageString(FunctionOffTipsBox::kSection, "tips", ""), level));
}
