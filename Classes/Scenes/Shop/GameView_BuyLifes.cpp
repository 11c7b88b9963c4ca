/*
 * Offers two packs of lives and switches the lives-full reminder. A tap on a pack goes to buy,
 * which first rules out a closing dialog and full lives, then asks the game state and acts on the
 * answer. The dialog leaves the screen in two ways: doQuitEvent closes it with the popup's
 * animation, while replaceBy removes it at once in favour of another view. The top bar exists just
 * during a level, so m_pTopBar can be null in the methods that use it.
 */
#include "Scenes/Shop/GameView_BuyLifes.h"

#include <cstdlib>

#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Scenes/Shop/GameView_BuySuccess.h"
#include "UI/CustomAlert.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;
// The top bar's mode: lives, silver and gold.
constexpr int kTopBarMode = 0;
// The kinds passed to buyLifeUseMoney. They are not numbers of lives: kind 2 is the pack of five.
constexpr int kOneLife = 1;
constexpr int kFiveLives = 2;
// The two prices are used for the labels alone. buyLifeUseMoney receives the kind and no price, so
// a change here alters the text and not the charge.
constexpr int kOneLifePrice = 3;
constexpr int kFiveLivesPrice = 9;
constexpr const char* kSection = "buy_life";

}  // namespace

// The parameter's integer as C reads it (blanks, a sign, digits; 0 when no
// digit follows).
GameView_BuyLifes::GameView_BuyLifes(const std::string& parameter)
    : GameView_BuyLifes(std::strtol(parameter.c_str(), nullptr, 10) != 0) {}

// The parameter "0" gives false and an offset of 100, "1" gives true and an offset of 0. Text
// without a leading number reads as 0 and so also raises the panel.
GameView_BuyLifes::GameView_BuyLifes(bool centred)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, 0).raise(centred ? 0.0f : kRaisedOffsetY, 0.0f)),
      m_bCentred(centred) {}

void GameView_BuyLifes::buildParts() {
    // A live chessboard instance is what counts as being in a level. It is looked up once here and
    // kept in m_bInLevel.
    m_bInLevel = GameModel_Chessboard::csp_instance != nullptr;
    if (m_bInLevel) {
        m_pTopBar = UpMenuLayer::create(kTopBarMode);
        if (m_pTopBar != nullptr) {
            addChild(m_pTopBar);
        }
    }
}

bool GameView_BuyLifes::buildContent(const ViewLayout& layout) {
    PopupFrame::setText(layout.find<eng::ui::Text>("Title"), GameHelper::getLanguageString(kSection, "title", ""),
                        TEXT_TYEP_BOLD_LANGUAGE);
    PopupFrame::setText(layout.find<eng::ui::Text>("InfoLabelss"),
                        GameHelper::getLanguageString(kSection, "label_1", ""), TEXT_TYEP_NORMAL);
    const struct {
        const char* widget;
        std::string text;
        int style;
    } fixed[] = {
        {"PrestigeBuyLifesNum", "\u00d71", TEXT_TYEP_BOLD},
        {"PrestigeBuyLifesValue", std::to_string(kOneLifePrice), TEXT_TYEP_WHITE_SHADOW},
        {"GoldBuyLifesNum", "\u00d75", TEXT_TYEP_BOLD},
        {"BuyLifeValue", std::to_string(kFiveLivesPrice), TEXT_TYEP_WHITE_SHADOW},
    };
    for (const auto& entry : fixed) {
        if (auto* text = layout.find<eng::ui::Text>(entry.widget)) {
            text->setString(entry.text);
            styleLabel(text, entry.style, 0);
        }
    }
    auto* notify = layout.find<eng::ui::Text>("NotifyLabel");
    PopupFrame::setText(notify, GameHelper::getLanguageString(kSection, "label_2", ""), TEXT_TYEP_NORMAL);
    styleLabel(notify, TEXT_TYEP_NORMAL, 20);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyLifesButton_1"), [this] { buy(kOneLife); });
    TapHandler::attach(layout.find<eng::ui::Button>("BuyLifesButton_2"), [this] { buy(kFiveLives); });

    // The switch is a pair of pictures of which one is visible, set here from the stored reminder
    // flag.
    auto* on = layout.find<eng::ui::ImageView>("SwitchNotifyOn");
    auto* off = layout.find<eng::ui::ImageView>("SwitchNotifyOff");
    const bool reminder = GameData::getInstance()->m_bLifeFullNotify;
    if (on != nullptr) {
        on->setVisible(reminder);
    }
    if (off != nullptr) {
        off->setVisible(!reminder);
    }
    // The switch gives no button feedback; it flips when the touch ends.
    if (auto* button = layout.find<eng::ui::Button>("SwitchNotifyButton")) {
        button->addTouchEventListener([on, off](eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::ENDED || on == nullptr || off == nullptr) {
                return;
            }
            // The new state comes from the visible picture, not from the stored flag, so the
            // pictures and the flag have to be changed together, as the next lines do. With the on
            // picture showing, a tap hides it, shows the off picture and stores false.
            const bool turnOn = !on->isVisible();
            on->setVisible(turnOn);
            off->setVisible(!turnOn);
            GameData::getInstance()->m_bLifeFullNotify = turnOn;
        });
    }
    return true;
}

float GameView_BuyLifes::playEntrance() {
    const float enter = ShopPopup::playEntrance();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(0, m_pTopBar, this, 0.0f, 0.0f, nullptr);
    }
    // The bar slides in alongside the panel and does not change the time reported, which stays
    // that of the base entrance.
    return enter;
}

void GameView_BuyLifes::onExit() {
    ShopPopup::onExit();
    unscheduleAllCallbacks();
}

void GameView_BuyLifes::fitContent(float width, float height) {
    ShopPopup::fitContent(width, height);
    fitBelowTopBar(m_pTopBar, width, height, true);
}

void GameView_BuyLifes::doQuitEvent() {
    // Keeps a second tap or back key from starting the bar's exit animation again while the dialog
    // is already closing.
    if (isClosing()) {
        return;
    }
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveOutAnimation(0, m_pTopBar, this, 0.0f, nullptr);
    }
    close(nullptr, nullptr);
}

// More than a query: at 98 lives it returns false and changes nothing, at 99 it has already taken
// the dialog out of its parent when it returns true. A caller must stop there, as buy does.
bool GameView_BuyLifes::isLifesFull() {
    if (GameData::getInstance()->getCurrentLife() < kLivesCap) {
        return false;
    }
    CustomAlert* box = CustomAlert::createMe("");
    if (box != nullptr) {
        box->updateAlertView(GameHelper::getLanguageString("life_max_tips_box", "tips", ""),
                             GameHelper::getLanguageString("mainmenu", "ok_button", ""), nullptr, "", nullptr);
    }
    // Runs even if the box could not be created; the dialog is then removed with nothing in its
    // place.
    replaceBy(box);
    return true;
}

void GameView_BuyLifes::replaceBy(eng::Node* view) {
    // The dialog may be the last owner of itself once it leaves its parent.
    retain();
    // Read before the removal, after which the dialog has no parent to add the new view to.
    eng::Node* parent = getParent();
    if (parent != nullptr && view != nullptr) {
        parent->addChild(view, getLocalZOrder());
    }
    removeFromParent();
    // Balances the retain above, but only when the pool drains, so the button handler or purchase
    // answer that is still running can return through a living object.
    autorelease();
}

void GameView_BuyLifes::buy(int kind) {
    // The order matters: the closing test comes first, so a dialog on its way out does not put up
    // the lives-full box as well.
    if (isClosing() || isLifesFull()) {
        return;
    }
    GameData::getInstance()->buyLifeUseMoney(kind, [this, kind](bool bought) {
        if (bought) {
            // The success popup splits this text at the underscore: "-1_5" is item -1 with a count
            // of 5.
            replaceBy(GameView_BuySuccess::createMe(kind == kOneLife ? "-1_1" : "-1_5"));
            return;
        }
        // Any answer other than success leads here. The dialog stays in the tree, so its parent
        // and z-order are still there to place the offer.
        PurchaseViews::open(PurchaseViews::goldShortage(), getParent(), getLocalZOrder());
    });
}
