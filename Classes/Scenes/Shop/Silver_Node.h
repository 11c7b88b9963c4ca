#pragma once
// One silver-pack row (the market's silver tab and the shop window's): the
// gold price, the silver amount, the base amount and the bonus, and the
// exchange button. An exchange that the gold covers posts
// "game_notice_buy_money_success" with "0_<silver>"; one it does not posts
// "game_notice_select_tab" with "1" (the gold offer). Both immediate.

#include "core/Layer.h"

namespace eng {
namespace ui {
class Text;
class Widget;
}  // namespace ui
}  // namespace eng

class ViewLayout;

class Silver_Node : public eng::Layer {
public:
    static constexpr int kRows = 5;

    static Silver_Node* create();

    bool init() override;
    // Binds the row to its widget (the root of `row`) and pack n (1 to 5),
    // and fills the texts.
    void initNode(const ViewLayout& row, int n);

    int getRow() const { return m_nRow; }
    int getSilverNum() const { return m_nSilverNum; }
    eng::ui::Widget* getWidget() const { return m_pWidget; }

private:
    Silver_Node() = default;

    void onExchange();

    eng::ui::Text* m_pGoldPrice = nullptr;
    eng::ui::Text* m_pSilverNum = nullptr;
    eng::ui::Text* m_pBaseNum = nullptr;
    eng::ui::Widget* m_pWidget = nullptr;
    int m_nRow = 0;
    int m_nSilverNum = 0;
};
