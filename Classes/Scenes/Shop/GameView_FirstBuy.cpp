/*
 * Shows the first-purchase offer and waits for the purchase to be reported. buildContent fills the
 * labels from a table and lets the buy button start the purchase without closing anything. The
 * listener set in onEnter leads to firstBuySuccess, which closes the offer and puts the award
 * popup in its place. Both ways of closing pass postResetTime to close, so the reset notice goes
 * out in either case.
 */
#include "Scenes/Shop/GameView_FirstBuy.h"

#include "GameData/GameData.h"
#include "GameData/talkData.h"
#include "Scenes/Shop/GetAwardView.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;
const eng::Color4B kWhite(255, 255, 255, 255);

// One text of the offer: a fixed text or a language key of "first_buy",
// its label style, a font size (0: the style's) or fitting, and white.
struct OfferText {
    // The name of the widget in the layout; an entry whose widget is missing is skipped.
    const char* widget;
    const char* text;
    bool languageKey;
    int style;
    // Used only when fitted is false, since PopupFrame::styleText takes no size.
    int fontSize;
    bool fitted;
    bool white;
};

// These amounts and prices are display text only; changing them does not change what buyCoin
// starts.
const OfferText kTexts[] = {
    {"Title", "title", true, TEXT_TYEP_BOLD_LANGUAGE, 0, true, false},
    {"OffLabel", "label", true, TEXT_TYEP_BOLD_SHADOW, 0, true, true},
    {"OriginalValue", "$9.99", false, TEXT_TYEP_BOLD_SHADOW, 0, false, true},
    {"CurrentValue", "$0.99", false, TEXT_TYEP_BOLD, 40, false, false},
    {"FileNum", "\u00d75", false, TEXT_TYEP_BOLD, 35, false, false},
    {"MoveNum", "\u00d73", false, TEXT_TYEP_BOLD, 35, false, false},
    {"Buy", "buy_button", true, TEXT_TYEP_WHITE_SHADOW, 0, true, false},
    {"BuyGoodsNum", "\u00d7100", false, TEXT_TYEP_BOLD, 35, false, false},
};

}  // namespace

GameView_FirstBuy::GameView_FirstBuy(const std::string& /*parameter*/)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, -1, 0)) {}

bool GameView_FirstBuy::buildContent(const ViewLayout& layout) {
    for (const OfferText& entry : kTexts) {
        auto* text = layout.find<eng::ui::Text>(entry.widget);
        if (text == nullptr) {
            continue;
        }
        text->setString(entry.languageKey ? GameHelper::getLanguageString("first_buy", entry.text, "")
                                          : std::string(entry.text));
        if (entry.fitted) {
            PopupFrame::styleText(text, entry.style);
        } else {
            styleLabel(text, entry.style, entry.fontSize);
        }
        // Colour comes after the styling, so white wins over a colour the style may set.
        if (entry.white) {
            text->setTextColor(kWhite);
        }
    }
    m_pBuyButton = layout.find<eng::ui::Button>("BuyButton");
    TapHandler::attach(
        m_pBuyButton,
        [] {
            // Reported at the tap, before the purchase starts, so attempts that are never
            // completed count too.
            talkData::getInstance()->onEventParam("点击首冲BUY按钮次数");
            GameData::getInstance()->buyCoin(1, 0);
        },
        false);
    TapHandler::attach(layout.find<eng::ui::Button>("CloseButton"), [this] { doQuitEvent(); });
    return true;
}

void GameView_FirstBuy::onEnter() {
    Abs_Vesk_UI_View::onEnter();
    Vesk_App::getInstance()->addNotifyListener("notify_get_first_recharge", this,
                                               vesk_notify_selector(GameView_FirstBuy::firstBuySuccess));
}

// Static and without captures, so it can be handed to close as a plain function and needs nothing
// from the offer.
void GameView_FirstBuy::postResetTime() {
    Vesk_App::getInstance()->postNotify("notify_no_more_moves_reset_time", "", true);
}

void GameView_FirstBuy::doQuitEvent() { close(nullptr, &GameView_FirstBuy::postResetTime); }

void GameView_FirstBuy::firstBuySuccess(const std::string& /*payload*/) {
    close(
        [this] {
            // The parent is read inside the callback, while the offer is still attached; without a
            // parent no award is shown.
            eng::Node* parent = getParent();
            GetAwardView* award = GetAwardView::createMe("");
            if (parent != nullptr && award != nullptr) {
                parent->addChild(award, getLocalZOrder());
            }
        },
        &GameView_FirstBuy::postResetTime);
}
