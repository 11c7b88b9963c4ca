#pragma once
// One item row of the shop window's tools mall: the reward with its amount,
// the price in gold (above 0) or silver, and the buy button. The row buys
// through the game state itself and reports every attempt to its owner
// with the item's type, count and price as the table has them at the tap.

#include <functional>

#include "ui/Widget.h"

class CommodityNode : public eng::ui::Widget {
public:
    static constexpr const char* kLayoutFile = "CommodityNode.json";
    static constexpr float kWidth = 550.0f;
    static constexpr float kHeight = 120.0f;
    // The height an item icon is scaled to.
    static constexpr float kIconHeight = 80.0f;

    using PurchaseCallback =
        std::function<void(CommodityNode* row, bool success, int awardType, int amount, int price)>;

    static CommodityNode* create(int mallId, int awardType, int amount, int price);

    virtual bool init(int mallId, int awardType, int amount, int price);

    int getMallId() const { return m_nMallId; }

    PurchaseCallback m_pCallback;

protected:
    CommodityNode() = default;

private:
    using eng::ui::Widget::init;

    void buy();

    int m_nMallId = 0;
};
