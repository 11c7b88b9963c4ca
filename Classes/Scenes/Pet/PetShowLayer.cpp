/*
 * Shows one pet with the price and buttons that fit its state, and carries out its purchase. The
 * constructor settles the display kind from the owned list and the pet table, and buildContent
 * shows the groups for that kind. A purchase ends in buySuccessCallBack, which turns the dialog to
 * the owned kind, updates the figure and posts the notice that makes PetScene redraw its own.
 * Sharing is answered later through a notification, and m_bSharePending ties that answer to this
 * dialog. The feeding dialog, where wanted, is opened from the callback given to closeAnimated.
 */
#include "Scenes/Pet/PetShowLayer.h"

#include <cstdlib>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"
#include "GameData/ResComponent.h"
#include "GameData/talkData.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetPrices.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/Shader.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_Plat_SNS_Facebook.h"
#include "base/Log.h"
#include "core/CallFuncN.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr int kDimAlpha = 130;
constexpr float kWideHeightShare = 0.85f;
// Negated where it is passed to raise(), so a larger value here means a smaller raise.
constexpr float kWideDrop = 30.0f;

constexpr const char* kSection = "pet_show";
constexpr const char* kShareSection = "clearing_ranking_upgrade";

void showValue(eng::ui::Text* label, int value) {
    if (label != nullptr) {
        label->setString(std::to_string(value));
        GameHelper::updateTextLabelWithType(label, TEXT_TYEP_BOLD);
    }
}

void setShown(eng::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

}  // namespace

PetShowLayer::PetShowLayer(const std::string& parameter)
    : PopupView(
          Rule(kLayoutFile).dim(kDimAlpha).tree(1).wideShare(kWideHeightShare).raise(0.0f, -kWideDrop).needsContent()),
      m_nPetId(Vesk_Helper::string_atoi(parameter, 0)) {
    GameData* data = GameData::getInstance();
    std::vector<PetData*> owned;
    data->getOwnPetList(owned);
    for (const PetData* pet : owned) {
        if (pet->m_nId == m_nPetId) {
            m_nDisplayKind = kKindOwned;
            m_nLevel = pet->m_nLevel;
        }
    }
    // A pet not owned has no level yet, so the dialog works with level 1 for it.
    if (m_nLevel == 0) {
        m_nLevel = 1;
    }
    const PetConfigData* row = data->getPetById(m_nPetId);
    // An owned pet keeps its kind whatever the table says about its sale. A missing row is only
    // passed over here; init then refuses to build the dialog.
    if (m_nDisplayKind == kKindOwned || row == nullptr) {
        return;
    }
    if (row->m_nKind == PetConfigData::kKindNotForSale) {
        m_nDisplayKind = kKindNotForSale;
    } else if (row->m_nKind == PetConfigData::kKindBuyable) {
        // The first price that isn't zero decides, gold before silver, and macarons are the
        // fallback. A row with gold 50 and silver 100 is sold for gold; one with both at 0 is sold
        // for macarons.
        m_nDisplayKind = row->m_nGoldPrice != 0 ? kKindGold : row->m_nSilverPrice != 0 ? kKindSilver : kKindMacaron;
    }
}

// The check comes before the popup is built because buildContent and onBuy read the row without
// testing it for null.
bool PetShowLayer::init() {
    if (GameData::getInstance()->getPetById(m_nPetId) == nullptr) {
        ENG_LOG_WARN("PetShowLayer: pet %d has no row in the pet table", m_nPetId);
        return false;
    }
    return PopupView::init();
}

bool PetShowLayer::buildContent(const ViewLayout& layout) {
    const PetConfigData* row = GameData::getInstance()->getPetById(m_nPetId);
    m_pShowLayer = layout.find<eng::ui::Layout>("ShowLayer");
    m_pBuyGroup = layout.find<eng::ui::Layout>("BuyButtonLayer");
    m_pFeedGroup = layout.find<eng::ui::Layout>("FeedButtonLayer");
    m_pShareGroup = layout.find<eng::ui::Layout>("ShareButtonLayer");
    // Sharing is offered only after a purchase made in this dialog, so the group starts hidden
    // even for an owned pet.
    setShown(m_pShareGroup, false);

    auto* note = layout.find<eng::ui::Text>("Text");
    PopupFrame::setText(note, GameHelper::getLanguageString(kSection, "tips", ""), TEXT_TYEP_NORMAL);
    PopupFrame::setText(layout.find<eng::ui::Text>("NameLabel"),
                        GameHelper::getLanguageString(kSection, row->m_sNameKey, ""), TEXT_TYEP_NORMAL);
    PopupFrame::setText(layout.find<eng::ui::Text>("Feed"),
                        GameHelper::getLanguageString(kSection, "continue_button", ""), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("ShareLabel"),
                        GameHelper::getLanguageString(kSection, "share_button", ""), TEXT_TYEP_WHITE_SHADOW);
    PopupFrame::setText(layout.find<eng::ui::Text>("BuyLabel"),
                        GameHelper::getLanguageString(kSection, "unlock_button", ""), TEXT_TYEP_WHITE_SHADOW);

    // At most one of these three shows: the feed button for an owned pet, the buy button for one
    // on sale, or the note for one not for sale.
    setShown(m_pFeedGroup, m_nDisplayKind == kKindOwned);
    setShown(m_pBuyGroup, m_nDisplayKind != kKindOwned && m_nDisplayKind != kKindNotForSale);
    setShown(note, m_nDisplayKind == kKindNotForSale);
    setShown(layout.find<eng::ui::ImageView>("DuiHuaKuangImage"), false);
    m_pDuiHua = layout.find<eng::ui::Text>("DuiHua");

    // The owned flag decides between the animated and the frozen figure; after a purchase the same
    // node is updated, so it can play its thaw.
    m_pPetNode = PetNode::create(MyPetNodeData{m_nPetId, m_nLevel, m_nDisplayKind == kKindOwned});
    if (m_pPetNode != nullptr && m_pShowLayer != nullptr) {
        const eng::Size& area = m_pShowLayer->getContentSize();
        m_pPetNode->setScale(1.3f);
        m_pPetNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        m_pPetNode->setPosition(eng::Vec2(area.width / 2.0f, area.height / 2.0f));
        m_pShowLayer->addChild(m_pPetNode, 1);
    }

    auto* macaronPanel = layout.find<eng::ui::Layout>("MacaronBuyPetLayer");
    auto* goldPanel = layout.find<eng::ui::Layout>("GoldBuyPetLayer");
    auto* silverPanel = layout.find<eng::ui::Layout>("SilverBuyPetLayer");
    setShown(goldPanel, m_nDisplayKind == kKindGold);
    setShown(silverPanel, m_nDisplayKind == kKindSilver);
    // The macaron panel is the fallback for each kind other than gold and silver, so it also shows
    // for an owned pet and for one not for sale. The value labels below are chosen the same way.
    setShown(macaronPanel, m_nDisplayKind != kKindGold && m_nDisplayKind != kKindSilver);
    if (m_nDisplayKind == kKindGold) {
        showValue(layout.find<eng::ui::Text>("GoldBuyPetValue"), row->m_nGoldPrice);
    } else if (m_nDisplayKind == kKindSilver) {
        // The sign is dropped for display, so a stored -200 reads as 200.
        showValue(layout.find<eng::ui::Text>("SilverBuyPetValue"), std::abs(row->m_nSilverPrice));
    } else {
        showValue(layout.find<eng::ui::Text>("MacaronBuyPetValue_1"), row->m_price.m_nMacaron1);
        showValue(layout.find<eng::ui::Text>("MacaronBuyPetValue_2"), row->m_price.m_nMacaron2);
    }
    m_pRedDot = layout.find<eng::ui::ImageView>("RedDotIcon");
    updateRedDot();

    // The kind is read at the tap, not when the button is wired up. After a purchase the close
    // button therefore leads on to the feeding dialog, while for a pet not owned it just closes.
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { close(m_nDisplayKind == kKindOwned); });
    TapHandler::attach(layout.find<eng::ui::Button>("TrialButton"), [this] { onTrial(); });
    TapHandler::attach(layout.find<eng::ui::Button>("FeedButton"), [this] { close(true); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyButton"), [this] { onBuy(); });
    m_pShareButton = layout.find<eng::ui::Button>("ShareButton");
    TapHandler::attach(m_pShareButton, [this] { onShare(); });
    return true;
}

void PetShowLayer::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App::getInstance()->addNotifyListener(kShareAnswer, this,
                                               vesk_notify_selector(PetShowLayer::shareSuccessCallBack));
}

void PetShowLayer::onExit() {
    Abs_Vesk_UI_View::onExit();
    Vesk_App::getInstance()->removeNotifyListener(this);
}

void PetShowLayer::showGroups(bool buy, bool feed, bool share) {
    setShown(m_pBuyGroup, buy);
    setShown(m_pFeedGroup, feed);
    setShown(m_pShareGroup, share);
}

// Compares the current balances with the row's macaron price each time, so it has to be called
// again once a purchase may have changed them.
void PetShowLayer::updateRedDot() {
    const PetConfigData* row = GameData::getInstance()->getPetById(m_nPetId);
    setShown(m_pRedDot, row != nullptr && PetPrices::coversMacarons(row->m_price));
}

// Buys in the currency the display kind names; buyPet gets 1 for macarons, 2 for silver and 3 for
// gold. Owned pets and pets not for sale fall to the default and buy nothing. Popups are added to
// the dialog's parent, so they are its siblings and not its children.
void PetShowLayer::onBuy() {
    if (isClosing()) {
        return;
    }
    GameData* data = GameData::getInstance();
    const PetConfigData* row = data->getPetById(m_nPetId);
    eng::Node* parent = getParent();
    const int z = getLocalZOrder();
    switch (m_nDisplayKind) {
    case kKindMacaron:
        // Macarons are checked before buying, so too small a balance leads to the popup. If buyPet
        // refuses even though the price is covered, nothing opens.
        if (PetPrices::coversMacarons(row->m_price)) {
            if (data->buyPet(m_nPetId, 1)) {
                buySuccessCallBack();
            }
        } else if (GoldBuyPetLayer* popup = GoldBuyPetLayer::createMe(std::to_string(m_nPetId) + "_0")) {
            if (parent != nullptr) {
                parent->addChild(popup, z + 1);
            }
            popup->m_buyCallBack = OpenerCallback<eng::Ref*, int>(this, [this](eng::Ref* /*sender*/, int petId) {
                // The popup reports which pet was bought, and that id must be stored first because
                // buySuccessCallBack works from m_nPetId.
                m_nPetId = petId;
                buySuccessCallBack();
            });
        }
        break;
    case kKindGold:
        // There is no check beforehand in this case or the silver one: a refused purchase is
        // itself taken as the shortage and opens the matching purchase view.
        if (data->buyPet(m_nPetId, 3)) {
            buySuccessCallBack();
        } else {
            PurchaseViews::open(PurchaseViews::goldShortage(), parent, z + 10);
        }
        break;
    case kKindSilver:
        if (data->buyPet(m_nPetId, 2)) {
            buySuccessCallBack();
        } else {
            PurchaseViews::open(PurchaseViews::silverShop(), parent, z);
        }
        break;
    default:
        break;
    }
}

// Expects the pet to be in GameData already, since the level is read from there and the posted
// notice makes PetScene look it up too. Setting the owned kind first also lets the close button
// open feeding and a share answer count.
void PetShowLayer::buySuccessCallBack() {
    GameData* data = GameData::getInstance();
    m_nDisplayKind = kKindOwned;
    if (const PetData* pet = data->getPetData(m_nPetId)) {
        m_nLevel = pet->m_nLevel;
    }
    // With a Facebook login the share button takes the place of the feed button, which comes back
    // once a share has succeeded.
    if (data->isFBLogined()) {
        showGroups(false, false, true);
    } else {
        showGroups(false, true, false);
    }
    if (m_pPetNode != nullptr) {
        m_pPetNode->updatePetAni(MyPetNodeData{m_nPetId, m_nLevel, true});
    }
    talkData::getInstance()->onEventParam(Vesk_Helper::string_formatInt("购买宠物%d", m_nPetId));
    Vesk_App::getInstance()->postNotify("notify_pet_scene_update_pet_ani", std::to_string(m_nPetId), true);
    updateRedDot();
}

void PetShowLayer::onTrial() {
    if (isClosing()) {
        return;
    }
    // The parameter joins the pet id and the calling dialog: pet 7 gives "7_petShow".
    PurchaseViews::open({kTrialView, std::to_string(m_nPetId) + "_petShow"}, getParent(), getLocalZOrder() + 1);
}

void PetShowLayer::onShare() {
    if (isClosing() || m_pShareButton == nullptr) {
        return;
    }
    m_pShareButton->stopAllActions();
    // The button stays off until shareSuccessCallBack runs, so a second tap can't start another
    // share meanwhile.
    m_pShareButton->setTouchEnabled(false);
    // Set before the share begins, so an answer that arrives during the call is still accepted.
    m_bSharePending = true;
    Vesk_Plat_SNS_Facebook::doAction_shareshotscreen(Vesk_App::getInstance()->m_appInfo.m_sAppName,
                                                     GameHelper::getLanguageString(kShareSection, "tips_3", ""), {});
}

void PetShowLayer::shareSuccessCallBack(const std::string& payload) {
    // Only the answer to this dialog's own share, for a pet now owned.
    if (!m_bSharePending) {
        return;
    }
    // Cleared before the answer is handled, so a repeated notification gives no second reward.
    m_bSharePending = false;
    // A payload of 0 means success. Any other number skips the reward and leaves the share button
    // up, enabled again below for another try.
    if (m_nDisplayKind == kKindOwned && Vesk_Helper::string_atoi(payload, 0) == 0) {
        CustomAlert* box = CustomAlert::createMe("");
        if (box != nullptr) {
            box->updateAlertView(GameHelper::getLanguageString(kShareSection, "tips_2", ""),
                                 GameHelper::getLanguageString(kShareSection, "continue_button", ""), nullptr, "",
                                 nullptr);
            if (getParent() != nullptr) {
                getParent()->addChild(box, getLocalZOrder() + 1);
            }
        }
        // Feed replaces share here, so the button that led to the reward is gone after one
        // success.
        showGroups(false, true, false);
        ResComponent::getInstance()->AddMoney(1);
    }
    if (m_pShareButton != nullptr) {
        m_pShareButton->setTouchEnabled(true);
    }
}

// The parent and z-order are read inside the callback, so the dialog must still be attached to its
// parent when that runs. The feeding dialog then takes over the same z-order.
void PetShowLayer::close(bool openFeed) {
    closeAnimated([this, openFeed] {
        if (!openFeed) {
            return;
        }
        PetFeedLayer* feed = PetFeedLayer::createMe(std::to_string(m_nPetId));
        if (feed != nullptr && getParent() != nullptr) {
            getParent()->addChild(feed, getLocalZOrder());
        }
    });
}

void PetShowLayer::onKeyBack() { doQuitEvent(); }

// The back key comes through here and never opens feeding, unlike the close button on an owned
// pet.
void PetShowLayer::doQuitEvent() { close(false); }
