#pragma once
// One gold-pack row of the market: the row widget's texts (price, older
// price, bonus, gold amount, the "Popular" and "GreatValue" labels) and its
// buy button, which starts the store purchase of gold pack n and does not
// wait: the result comes back as "game_notice_buy_money_success".

#include "core/Layer.h"

namespace eng {
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

class ViewLayout;

class Gold_Node : public eng::Layer {
public:
    static constexpr int kRows = 5;

    static Gold_Node* create();

    bool init() override;
    // Binds the row to its widget (the root of `row`, a scope of the
    // market's layout) and pack n (1 to 5), and fills the texts.
    void initNode(const ViewLayout& row, int n);

    int getRow() const { return m_nRow; }
    eng::ui::Widget* getWidget() const { return m_pWidget; }

private:
    Gold_Node() = default;

    void onBuy();

    eng::ui::Text* m_pOldPrice = nullptr;
    eng::ui::Text* m_pPrice = nullptr;
    eng::ui::Text* m_pGoldNum = nullptr;
    eng::ui::Widget* m_pWidget = nullptr;
    int m_nRow = 0;
};
