/*
 * Fills one shop row from a layout file and runs the purchase behind its buy button. init gets the
 * values to display from its caller, while buy uses just the stored mall id and reads the item
 * again afterwards, so the callback can report other values than the row shows. The row does not
 * refresh its own labels after a purchase; that is left to the owner behind m_pCallback.
 */
#include "Scenes/Shop/CommodityNode.h"

#include <cstdlib>
#include <new>

#include "GameData/GameData.h"
#include "GameData/MallConfigData.h"
#include "Scenes/Shop/ShopPopup.h"
#include "UI/GameHelper.h"
#include "UI/TapHandler.h"
#include "UI/ViewLayout.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

CommodityNode* CommodityNode::create(int mallId, int awardType, int amount, int price) {
    auto* row = new (std::nothrow) CommodityNode();
    if (row != nullptr && row->init(mallId, awardType, amount, price)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool CommodityNode::init(int mallId, int awardType, int amount, int price) {
    if (!eng::ui::Widget::init()) {
        return false;
    }
    setContentSize(eng::Size(kWidth, kHeight));
    m_nMallId = mallId;
    ViewLayout layout(kLayoutFile);
    // Without its layout the row still counts as created: it has its size and mall id, but no
    // labels and no buy button.
    if (layout.getRoot() == nullptr) {
        return true;
    }
    addChild(layout.getRoot());
    layout.getRoot()->setPosition(eng::Vec2::ZERO);
    if (auto* icon = layout.find<eng::ui::ImageView>("GoodsIcon")) {
        icon->loadTexture(GameHelper::getAwardIconName(awardType), eng::ui::TextureResType::PLIST);
        const float height = icon->getContentSize().height;
        // Guards the division for a picture without height. An icon 160 high gets the scale 80 /
        // 160 = 0.5.
        if (height > 0) {
            icon->setScale(kIconHeight / height);
        }
    }
    if (auto* label = layout.find<eng::ui::Text>("GoodsNumLabel")) {
        label->setString("\u00d7" + std::to_string(amount));
        ShopPopup::styleLabel(label, TEXT_TYEP_BOLD, 0);
    }
    if (auto* coin = layout.find<eng::ui::ImageView>("CoinIcon")) {
        // The sign of the price picks the currency and the label shows its absolute value: 5 is 5
        // gold, -300 is 300 silver, and 0 counts as silver.
        coin->loadTexture(price >= 1 ? "icon_jinbi_1.png" : "icon_yinbi_1.png", eng::ui::TextureResType::PLIST);
    }
    if (auto* value = layout.find<eng::ui::Text>("CommodityValueLabel")) {
        value->setString(std::to_string(std::abs(price)));
        ShopPopup::styleLabel(value, TEXT_TYEP_WHITE_SHADOW, 0);
    }
    TapHandler::attach(layout.find<eng::ui::Button>("BuyButton"), [this] { buy(); });
    return true;
}

void CommodityNode::buy() {
    GameData* state = GameData::getInstance();
    // The purchase is made whether or not a callback is set; without one its result is dropped.
    const bool bought = state->buyCommodity(m_nMallId);
    if (!m_pCallback) {
        return;
    }
    // The item as the table has it now.
    const MallConfigData* item = state->getMallConfigDataByID(m_nMallId);
    // An item the table does not have is reported with type, count and price 0.
    m_pCallback(this, bought, item != nullptr ? item->m_nAwardType : 0, item != nullptr ? item->m_nCount : 0,
                item != nullptr ? item->m_nPrice : 0);
}
