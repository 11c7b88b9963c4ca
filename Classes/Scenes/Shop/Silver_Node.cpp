/*
 * Binds a row widget to one of five silver packs and turns taps on its button into a purchase and
 * a notification. initNode has to follow create before the row is of use: it looks up the row's
 * widgets, takes price and amount from ResComponent and the fixed texts from a local table, and
 * attaches the tap to onExchange. The row number and silver amount it stores are what onExchange
 * later buys with and reports.
 */
#include "Scenes/Shop/Silver_Node.h"

#include <array>
#include <new>
#include <string>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "Scenes/Shop/ShopPopup.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// The fixed texts of a silver row: the amount before the bonus and the
// bonus (empty: the layout's own text stays).
struct SilverRowTexts {
    const char* base;
    const char* more;
};

// initNode reads entry n - 1, so each of the kRows rows needs one here: an entry left out would
// hold null pointers, and the bonus check dereferences one of them.
const std::array<SilverRowTexts, Silver_Node::kRows> kSilverRows = {{
    {"1000", ""},
    {"3000", "+5%"},
    {"10000", "+10%"},
    {"30000", "+15%"},
    {"50000", "+20%"},
}};

const eng::Color4B kWhite(255, 255, 255, 255);

}  // namespace

Silver_Node* Silver_Node::create() {
    auto* node = new (std::nothrow) Silver_Node();
    if (node != nullptr && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Silver_Node::init() { return eng::Layer::init(); }

void Silver_Node::initNode(const ViewLayout& row, int n) {
    setContentSize(eng::Size::ZERO);
    m_pWidget = row.getRoot();
    m_nRow = n;
    // Out of range, the row keeps its widget and number but gets no tap handler, so onExchange
    // cannot run for a row that has no pack.
    if (n < 1 || n > kRows) {
        return;
    }
    const size_t index = static_cast<size_t>(n - 1);
    TapHandler::attach(row.find<eng::ui::Button>("btnBuy"), [this] { onExchange(); });

    m_pGoldPrice = row.find<eng::ui::Text>("btnBuy/curprice");
    ShopPopup::styleLabel(m_pGoldPrice, TEXT_TYEP_BOLD_SHADOW, 35);
    m_pBaseNum = row.find<eng::ui::Text>("old");
    ShopPopup::styleLabel(m_pBaseNum, TEXT_TYEP_BOLD_SHADOW, 25);
    for (eng::ui::Text* text : {m_pGoldPrice, m_pBaseNum}) {
        if (text != nullptr) {
            text->setTextColor(kWhite);
        }
    }
    m_pSilverNum = row.find<eng::ui::Text>("price");
    ShopPopup::styleLabel(m_pSilverNum, TEXT_TYEP_BOLD, 30);

    const ResComponent* economy = ResComponent::getInstance();
    // Kept in the member so that the label and the success notification give the same amount.
    m_nSilverNum = economy->BuySilverNum[index];
    if (m_pGoldPrice != nullptr) {
        m_pGoldPrice->setString(std::to_string(economy->BuySilverMoney[index]));
    }
    if (m_pSilverNum != nullptr) {
        m_pSilverNum->setString(std::to_string(m_nSilverNum));
    }
    if (m_pBaseNum != nullptr) {
        m_pBaseNum->setString(kSilverRows[index].base);
    }
    if (*kSilverRows[index].more != '\0') {
        if (auto* more = row.find<eng::ui::Text>("More")) {
            more->setString(kSilverRows[index].more);
            GameHelper::updateTextLabelWithType(more, TEXT_TYEP_BOLD);
            GameHelper::updateTextLabelShadow(more, eng::Color4B(0, 0, 0, 127), eng::Size(2.0f, -2.0f), 0);
            more->setTextColor(kWhite);
        }
    }
}

void Silver_Node::onExchange() {
    Vesk_App* app = Vesk_App::getInstance();
    // buySilver takes the row number counted from 1, not the table index.
    if (GameData::getInstance()->buySilver(m_nRow)) {
        app->postNotify("game_notice_buy_money_success", "0_" + std::to_string(m_nSilverNum), true);
    } else {
        app->postNotify("game_notice_select_tab", "1", true);
    }
}
