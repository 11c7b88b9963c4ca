/*
 * Builds and runs a dialog that sells up to three packs of one tool. The constructor reads the
 * tool, the purchase kind and the discount state; buildContent collects the widgets, and initData
 * fills them with texts, prices and button skins, again after a discount purchase or when the
 * discount ends. A tap on a pack goes to buy, which lets GameData decide and then closes or
 * refreshes the dialog, or hands a refusal to buyToolCallBack. A one-second timer keeps the
 * countdown current. Later methods read m_pTool without a check, so they depend on init having
 * refused a missing tool.
 */
#include "Scenes/Shop/GameView_BuyTools.h"

#include <cstdlib>
#include <vector>

#include "GameData/ActivityData.h"
#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/SaveStep.h"
#include "GameData/ToolConfigData.h"
#include "Scenes/Shop/GameView_BuySuccess.h"
#include "UI/PopupFrame.h"
#include "UI/GameHelper.h"
#include "UI/PurchaseViews.h"
#include "UI/TapHandler.h"
#include "UI/UpMenuLayer.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/Text.h"

namespace {

constexpr uint8_t kDimAlpha = 130;
// The top bar's mode: silver and gold.
constexpr int kTopBarMode = 2;
constexpr int kTopBarZOrder = 3;
constexpr int kTreeZOrder = 2;
constexpr int kSuccessZOrder = 1;
// Two numbers, the pack and its flag, for each of the three packs.
constexpr int kDiscountStateNumbers = 6;
constexpr const char* kSection = "buy_tool";
constexpr const char* kTimerKey = "buy_tools_countdown";
const eng::Color4B kWhite(255, 255, 255, 255);

// A label the layout lacks is skipped. The size update comes last, once the final text and style
// are on the label.
void fitText(eng::ui::Text* label, const std::string& text, int style, int fontSize) {
    if (label == nullptr) {
        return;
    }
    label->setString(text);
    ShopPopup::styleLabel(label, style, fontSize);
    GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
}

void showNode(eng::Node* node, bool visible) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

// The name is that of a sprite frame in a loaded atlas (PLIST), not a file path.
void setFrame(eng::ui::ImageView* image, const std::string& frame) {
    if (image != nullptr) {
        image->loadTexture(frame, eng::ui::TextureResType::PLIST);
    }
}

// The entry or 0 past the end of the list.
int32_t entryOr0(const std::vector<int32_t>& list, size_t index) { return index < list.size() ? list[index] : 0; }

}  // namespace

// "2,3" gives tool 2 and kind 3. A parameter without numbers gives tool 0 and the default kind.
GameView_BuyTools::GameView_BuyTools(const std::string& parameter)
    : ShopPopup(shopRule(kLayoutFile, kDimAlpha, 0, kTreeZOrder).raise(0.0f, kWideOffsetY)) {
    std::vector<int> numbers;
    Vesk_Helper::string_splitInt(parameter, numbers, ",");
    m_nToolId = numbers.empty() ? 0 : numbers[0];
    m_nKind = static_cast<int8_t>(numbers.size() >= 2 ? numbers[1] : TOOL_PRICE_DEFAULT);
    GameData* state = GameData::getInstance();
    // The table lookup logs an id it lacks; the initialisation then refuses.
    m_pTool = state->getToolById(m_nToolId);
    const ActivityData* discount = state->getActivity(kDiscountActivity);
    // The discount needs both the right tool and an open activity. It is decided here once;
    // afterwards it can only be switched off, by scheduleTime.
    m_bDiscount = m_nToolId == kDiscountTool && discount != nullptr && discount->m_bOpen;
    m_nCountdown = state->getToolActivityCountdown();
}

// The check comes before the base initialisation, so nothing is built for an unknown tool.
bool GameView_BuyTools::init() { return m_pTool != nullptr && ShopPopup::init(); }

void GameView_BuyTools::buildParts() {
    m_pTopBar = UpMenuLayer::create(kTopBarMode);
    if (m_pTopBar != nullptr) {
        addChild(m_pTopBar, kTopBarZOrder);
    }
}

// Any widget may be absent from the layout, so the pointers stored here can be null and are
// checked wherever they are used.
bool GameView_BuyTools::buildContent(const ViewLayout& layout) {
    if (m_pContentLayer != nullptr) {
        // With the anchor in the middle, half the dialog's size as position centres the panel.
        m_pContentLayer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Size size = getContentSize();
        m_pContentLayer->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    m_pName = layout.find<eng::ui::Text>("Name");
    m_pIcon = layout.find<eng::ui::ImageView>("icon");
    m_pText = layout.find<eng::ui::Text>("Text");
    // Widgets and pack numbers count from 1, the arrays from 0: index 0 holds "Value_1", and its
    // button calls buy(1).
    for (int k = 0; k < kPacks; ++k) {
        const std::string n = std::to_string(k + 1);
        m_pValue[k] = layout.find<eng::ui::Text>("Value_" + n);
        m_pBuyToolNum[k] = layout.find<eng::ui::Text>("BuyToolNum_" + n);
        m_pToolImage[k] = layout.find<eng::ui::ImageView>("ToolImage_" + n);
        m_pCoinIcon[k] = layout.find<eng::ui::ImageView>("CoinIcon_" + n);
        m_pBuyToolButton[k] = layout.find<eng::ui::Button>("BuyToolButton_" + n);
        TapHandler::attach(m_pBuyToolButton[k], [this, k] { buy(k + 1); });
    }
    m_pActivityIconBg = layout.find<eng::ui::ImageView>("ActivityIconBg");
    m_pActivityTime = layout.find<eng::ui::Text>("ActivityTime");
    if (m_pActivityTime != nullptr) {
        m_pActivityTime->setString(getTimeStr(m_nCountdown));
        styleLabel(m_pActivityTime, TEXT_TYEP_WHITE_SHADOW, 25);
        m_pActivityTime->setTextColor(kWhite);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("btnClose"), [this] { doQuitEvent(); });
    // Has to follow the loop above, because it shows, hides and moves the buttons found there.
    layOutPacks(layout.find<eng::ui::Layout>("ButtonLayer"));
    return true;
}

// The first fill of the widgets, which relies on the pointers stored by buildContent.
void GameView_BuyTools::finishBuild() { initData(m_nToolId, m_nKind); }

// Returns the base's entrance value unchanged; the top bar's own slide is not added to it.
float GameView_BuyTools::playEntrance() {
    const float enter = ShopPopup::playEntrance();
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveInAnimation(0, m_pTopBar, this, 0.0f, 0.0f, nullptr);
    }
    if (m_nCountdown > 0) {
        // Also outside discount mode: the dialog shows the activity's time.
        schedule([this](float delta) { scheduleTime(delta); }, kTimerInterval, kTimerKey);
    }
    return enter;
}

const std::vector<int32_t>* GameView_BuyTools::kindPrices() const { return m_pTool->getPrices(m_nKind); }

// Arranges the buttons by the number of list prices, not discount prices. Without a panel or a
// price list the layout's arrangement stays.
void GameView_BuyTools::layOutPacks(eng::ui::Layout* buttonLayer) {
    const std::vector<int32_t>* prices = kindPrices();
    if (buttonLayer == nullptr || prices == nullptr) {
        return;
    }
    const eng::Size& size = buttonLayer->getContentSize();
    const eng::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    eng::ui::Button** buttons = m_pBuyToolButton;
    switch (prices->size()) {
    case 1:
        showNode(buttons[0], true);
        if (buttons[0] != nullptr) {
            buttons[0]->setPosition(centre);
        }
        showNode(buttons[1], false);
        showNode(buttons[2], false);
        break;
    case 2:
        for (int k = 0; k < 2; ++k) {
            showNode(buttons[k], true);
            if (buttons[k] != nullptr) {
                // In a panel 400 high the centre is 200, so the first pack sits at 320 and the
                // second at 80.
                buttons[k]->setPosition(centre.x, centre.y + (k == 0 ? kTwoPackOffset : -kTwoPackOffset));
            }
        }
        showNode(buttons[2], false);
        break;
    case 3:
        // Three packs keep the positions the layout gives them; they only have to be visible.
        for (eng::ui::Button* button : m_pBuyToolButton) {
            showNode(button, true);
        }
        break;
    default:
        break;
    }
}

// Can be called repeatedly: each call writes texts, icons and prices anew from the tool row and
// the current discount state, so no earlier price is left behind.
void GameView_BuyTools::initData(int /*toolId*/, int /*kind*/) {
    // The row and the kind are the dialog's own, fixed at construction.
    fitText(m_pName, GameHelper::getLanguageString(kSection, m_pTool->m_sName, ""), TEXT_TYEP_BOLD_LANGUAGE, 0);
    std::string picture = m_pTool->m_sIcon;
    Vesk_Helper::string_cat(picture, ".png");
    setFrame(m_pIcon, picture);
    for (eng::ui::ImageView* image : m_pToolImage) {
        setFrame(image, picture);
    }
    fitText(m_pText, GameHelper::getLanguageString(kSection, m_pTool->m_sDesc, ""), TEXT_TYEP_NORMAL, 28);
    // The description and the countdown exclude each other: exactly one of them is shown,
    // depending on the discount.
    showNode(m_pText, !m_bDiscount);
    showNode(m_pActivityIconBg, m_bDiscount);
    showNode(m_pActivityTime, m_bDiscount);

    // The discount state: pairs of a pack number and its used flag.
    std::vector<int> state;
    if (m_bDiscount) {
        Vesk_Helper::string_splitInt(GameData::getInstance()->getDiscountActivityState(), state, "|");
    }
    // "1|0|2|1|3|0" splits into six numbers: packs 1 and 3 are still open, pack 2 is used. With
    // any other count the state is ignored, and the list prices and current skins remain.
    const bool statePairs = state.size() == kDiscountStateNumbers;
    // The pack number comes from the stored state, so it is checked against the range before it
    // becomes an index.
    const auto skin = [this](int pack, bool discountSkin) {
        if (pack < 1 || pack > kPacks || m_pBuyToolButton[pack - 1] == nullptr) {
            return;
        }
        m_pBuyToolButton[pack - 1]->loadTextures(discountSkin ? "btn_connect.png" : "btn_play.png",
                                                 discountSkin ? "btn_connect2.png" : "btn_play2.png", "",
                                                 eng::ui::TextureResType::PLIST);
    };
    // Outside the discount every button gets the plain skin, which also clears discount skins left
    // from before the countdown ended.
    if (!m_bDiscount) {
        for (int pack = 1; pack <= kPacks; ++pack) {
            skin(pack, false);
        }
    } else if (statePairs) {
        for (size_t i = 0; i < state.size(); i += 2) {
            skin(state[i], state[i + 1] != 1);
        }
    }

    // Starts from the kind's list prices; an empty list or one with more than three entries leaves
    // them at 0. Discount prices then replace single entries.
    int32_t prices[kPacks] = {0, 0, 0};
    const std::vector<int32_t>* list = kindPrices();
    if (list != nullptr && !list->empty() && list->size() <= kPacks) {
        for (size_t k = 0; k < list->size(); ++k) {
            prices[k] = (*list)[k];
        }
    }
    const std::vector<int32_t>& discount = m_pTool->m_vDiscountPrice;
    if (m_bDiscount && statePairs && !discount.empty() && discount.size() <= kPacks) {
        for (size_t i = 0; i < state.size(); i += 2) {
            const int pack = state[i];
            // Only a flag of 0 gives the discount price. With discount prices {10, 20, 30} and the
            // state "1|0|2|1|3|0", packs 1 and 3 cost 10 and 30, while pack 2 keeps its list
            // price.
            if (state[i + 1] == 0 && pack >= 1 && pack <= static_cast<int>(discount.size())) {
                prices[pack - 1] = discount[pack - 1];
            }
        }
    }
    for (int k = 0; k < kPacks; ++k) {
        // The sign carries the currency: 20 shows the gold icon and "20", -300 the silver icon and
        // "300". A price of 0 counts as silver.
        setFrame(m_pCoinIcon[k], prices[k] > 0 ? "icon_jinbi_1.png" : "icon_yinbi_1.png");
        if (m_pValue[k] != nullptr) {
            m_pValue[k]->setString(std::to_string(std::abs(prices[k])));
            styleLabel(m_pValue[k], TEXT_TYEP_WHITE_SHADOW, 0);
        }
        if (m_pBuyToolNum[k] != nullptr) {
            m_pBuyToolNum[k]->setString("\u00d7" + std::to_string(std::abs(entryOr0(m_pTool->m_vPackCount, k))));
            styleLabel(m_pBuyToolNum[k], TEXT_TYEP_BOLD, 35);
        }
    }
}

// 3725 seconds give "01:02:05". Hours are not wrapped at a day, so 360000 seconds give
// "100:00:00".
std::string GameView_BuyTools::getTimeStr(int seconds) {
    const auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds % 3600 / 60) + ":" + twoDigits(seconds % 60);
}

void GameView_BuyTools::scheduleTime(float /*delta*/) {
    // The time is read from the game state on each tick instead of being counted down here, so
    // late or skipped ticks add no error.
    m_nCountdown = GameData::getInstance()->getToolActivityCountdown();
    if (m_pActivityTime != nullptr) {
        m_pActivityTime->setString(getTimeStr(m_nCountdown));
    }
    if (m_nCountdown < 1) {
        unschedule(kTimerKey);
        // The flag has to be cleared before initData, which then brings back the description, the
        // plain skins and the list prices.
        m_bDiscount = false;
        initData(m_nToolId, m_nKind);
    }
}

// Only the plain pointer is kept and no reference is taken here, so the target must stay alive as
// long as the dialog can still complete a purchase.
void GameView_BuyTools::setCallbackFunc(eng::Ref* target, eng::SEL_CallFuncN handler) {
    m_pTarget = target;
    m_pHandler = handler;
}

void GameView_BuyTools::callHandler() {
    if (m_pTarget != nullptr && m_pHandler != nullptr) {
        (m_pTarget->*m_pHandler)(this);
    }
}

void GameView_BuyTools::showSuccess(int pack) {
    // Five pieces of tool 2 give "2_5", the item and count form the popup parses.
    const std::string parameter =
        std::to_string(m_nToolId) + "_" + std::to_string(entryOr0(m_pTool->m_vPackCount, pack - 1));
    GameView_BuySuccess* popup = GameView_BuySuccess::createMe(parameter);
    if (popup != nullptr && getParent() != nullptr) {
        // The popup goes on the parent, not on the dialog, so it remains when the dialog is
        // removed.
        getParent()->addChild(popup, kSuccessZOrder);
    }
}

void GameView_BuyTools::buy(int pack) {
    // During the exit the buttons may still be there; without this check a second tap would buy
    // again.
    if (isClosing()) {
        return;
    }
    // Declared outside the block so that the result outlives the save step. The step ends with the
    // block, before any handler or popup runs.
    bool bought = false;
    {
        // The price, the tools and the discount pack's used mark are
        // written together.
        SaveStep step;
        bought = GameData::getInstance()->buyTool(m_nKind, m_nToolId, pack);
        if (bought && m_bDiscount) {
            GameData::getInstance()->setDiscountActivityState(pack);
        }
    }
    // A refusal leaves the dialog open and the handler uncalled.
    if (!bought) {
        buyToolCallBack();
        return;
    }
    if (!m_bDiscount) {
        // The top bar leaves with the dialog.
        close(
            [this, pack] {
                // Runs from the close callback while the dialog still has to be on its parent:
                // showSuccess needs getParent(), and the handler receives the dialog itself.
                callHandler();
                showSuccess(pack);
            },
            nullptr);
        return;
    }
    callHandler();
    showSuccess(pack);
    // The dialog stays open here, so the pack just bought must be redrawn with its new flag and
    // price.
    initData(m_nToolId, m_nKind);
}

void GameView_BuyTools::buyToolCallBack() {
    // A kind outside the three reads the out-of-moves prices.
    const std::vector<int32_t>* kind = kindPrices();
    const std::vector<int32_t>& prices = kind != nullptr ? *kind : m_pTool->m_vPrice3;
    // Prices missing from a short list count as 0.
    const bool gold = entryOr0(prices, 0) != 0 && entryOr0(prices, 1) > 0 && entryOr0(prices, 2) > 0;
    // Opened on the dialog's parent, so the player can return to the dialog afterwards.
    PurchaseViews::open(gold ? PurchaseViews::goldShortage() : PurchaseViews::silverShop(), getParent(), 0);
}

void GameView_BuyTools::onEnter() {
    ShopPopup::onEnter();
    // Pairs with the resume notice in onExit. Both hang on entering and leaving the scene, so the
    // level is resumed however the dialog goes away.
    Vesk_App::getInstance()->postNotify(kPauseNotice, "", true);
}

void GameView_BuyTools::onExit() {
    ShopPopup::onExit();
    unschedule(kTimerKey);
    Vesk_App::getInstance()->postNotify(kResumeNotice, "0", true);
}

void GameView_BuyTools::fitContent(float width, float height) {
    ShopPopup::fitContent(width, height);
    fitBelowTopBar(m_pTopBar, width, height, true);
}

void GameView_BuyTools::onKeyBack() { doQuitEvent(); }

void GameView_BuyTools::doQuitEvent() {
    if (isClosing()) {
        return;
    }
    // The bar is moved out separately from the panel. The check above keeps a repeated quit from
    // starting this animation twice.
    if (m_pTopBar != nullptr) {
        GameHelper::doEdgeMoveOutAnimation(0, m_pTopBar, this, 0.0f, nullptr);
    }
    close(nullptr, nullptr);
}
