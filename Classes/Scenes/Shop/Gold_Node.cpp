/*
 * Fills a gold-pack row that already stands in a larger layout, and starts the store purchase when
 * its button is tapped. initNode must follow create, since it stores the row number and the
 * widgets that onBuy uses. Prices and bonuses come from a fixed table here, while the gold amount
 * comes from ResComponent. The node keeps plain pointers to widgets it does not own, so the
 * layout's tree must live as long as they are used.
 */
#include "Scenes/Shop/Gold_Node.h"

#include <array>
#include <new>
#include <string>

#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/talkData.h"
#include "Scenes/Shop/ShopPopup.h"
#include "UI/GameHelper.h"
#include "UI/PopupFrame.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// The texts of a gold row: the price, the older price and the bonus (empty:
// the layout's own text stays), and the language key of its extra label.
struct GoldRowTexts {
    const char* price;
    const char* oldPrice;
    const char* more;
    const char* label;     // widget name, or empty
    const char* labelKey;  // section "buy_gold"
};

// Pack n is entry n - 1. Each entry needs all five strings, with "" for none: a null pointer, or
// an entry left out, would be dereferenced in initNode.
const std::array<GoldRowTexts, Gold_Node::kRows> kGoldRows = {{
    {"$0.99", "", "", "", ""},
    {"$4.99", "$5.99", "+20%", "", ""},
    {"$9.99", "$11.99", "+20%", "Popular", "label_1"},
    {"$29.99", "$38.99", "+30%", "", ""},
    {"$49.99", "$69.99", "+40%", "GreatValue", "label_2"},
}};

const eng::Color4B kWhite(255, 255, 255, 255);
const eng::Color4B kWhiteShadow(255, 255, 255, 127);
const eng::Color4B kBlackShadow(0, 0, 0, 127);

// A bonus or badge text: bold, a soft black shadow, white.
void styleBadge(eng::ui::Text* text) {
    if (text == nullptr) {
        return;
    }
    GameHelper::updateTextLabelWithType(text, TEXT_TYEP_BOLD);
    // The shadow lies 2 units right and 2 down, at about half opacity.
    GameHelper::updateTextLabelShadow(text, kBlackShadow, eng::Size(2.0f, -2.0f), 0);
    text->setTextColor(kWhite);
}

}  // namespace

Gold_Node* Gold_Node::create() {
    // Returned autoreleased, so the caller has to add it to a parent to keep it.
    auto* node = new (std::nothrow) Gold_Node();
    if (node != nullptr && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Gold_Node::init() { return eng::Layer::init(); }

void Gold_Node::initNode(const ViewLayout& row, int n) {
    m_pWidget = row.getRoot();
    m_nRow = n;
    // Outside 1 to 5 there is no table entry. The widget and number are kept, but no text is
    // filled and no buy handler attached.
    if (n < 1 || n > kRows) {
        return;
    }
    const GoldRowTexts& texts = kGoldRows[static_cast<size_t>(n - 1)];
    TapHandler::attach(row.find<eng::ui::Button>("btnBuy"), [this] { onBuy(); });

    m_pOldPrice = row.find<eng::ui::Text>("old");
    // The older price is the one label here given a fixed size by styleLabel; the others pass 0
    // and keep theirs.
    ShopPopup::styleLabel(m_pOldPrice, TEXT_TYEP_BOLD_SHADOW, 25);
    if (m_pOldPrice != nullptr) {
        m_pOldPrice->setTextColor(kWhite);
    }
    m_pPrice = row.find<eng::ui::Text>("btnBuy/curprice");
    ShopPopup::styleLabel(m_pPrice, TEXT_TYEP_WHITE_SHADOW, 0);
    m_pGoldNum = row.find<eng::ui::Text>("price");
    ShopPopup::styleLabel(m_pGoldNum, TEXT_TYEP_BOLD, 0);
    if (m_pGoldNum != nullptr) {
        GameHelper::updateTextLabelShadow(m_pGoldNum, kWhiteShadow, eng::Size(1.0f, -1.0f), 0);
    }

    if (m_pPrice != nullptr) {
        m_pPrice->setString(texts.price);
    }
    if (*texts.oldPrice != '\0' && m_pOldPrice != nullptr) {
        m_pOldPrice->setString(texts.oldPrice);
    }
    if (*texts.more != '\0') {
        if (auto* more = row.find<eng::ui::Text>("More")) {
            more->setString(texts.more);
            styleBadge(more);
        }
    }
    if (*texts.label != '\0') {
        if (auto* label = row.find<eng::ui::Text>(texts.label)) {
            label->setString(GameHelper::getLanguageString("buy_gold", texts.labelKey, ""));
            styleBadge(label);
            // Wrapped in std::string so that the characters are compared, not the pointers. The
            // size is set before the fitting below, which works on the final text and font.
            if (std::string(texts.label) == "Popular") {
                label->setFontSize(30);
            }
            GameHelper::updateTextLabelSize(label, eng::Size::ZERO, true);
        }
    }
    if (m_pGoldNum != nullptr) {
        // The amount is asked for by the pack number from 1, not by the table index.
        m_pGoldNum->setString(std::to_string(ResComponent::getInstance()->getBuyCoinNum(n)));
    }
}

void Gold_Node::onBuy() {
    GameData::getInstance()->buyCoin(m_nRow, 0);
    // The event is sent on the tap, without waiting for a payment result. Its name carries the
    // price shown on the button, "点击$0.99按钮次数" for pack 1, so changing a price text also changes
    // the event name.
    const std::string price = m_pPrice != nullptr ? m_pPrice->getString() : "";
    talkData::getInstance()->onEventParam("点击" + price + "按钮次数");
}
