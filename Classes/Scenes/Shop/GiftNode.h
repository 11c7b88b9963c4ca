#pragma once
// One gift-pack row of the shop window: the pack's title picture and name,
// up to four of its rewards, its old and new price in gold, and the buy
// button. The row buys through the game state itself; after a purchase it
// stores the award text and reports to its owner, who opens what follows.

#include <functional>
#include <string>
#include <vector>

#include "ui/Widget.h"

class ViewLayout;

class GiftNode : public eng::ui::Widget {
public:
    static constexpr const char* kLayoutFile = "GiftNode.json";
    static constexpr float kWidth = 550.0f;
    static constexpr float kHeight = 400.0f;
    // Rewards shown, and the side an award icon is scaled to.
    static constexpr int kShownAwards = 4;
    static constexpr float kAwardIconSide = 75.0f;

    using PurchaseCallback = std::function<void(GiftNode* row, bool success)>;

    static GiftNode* create(int giftId, const std::vector<int>& awardTypes, const std::vector<int>& awardCounts,
                            int oldPrice, int newPrice);

    virtual bool init(int giftId, const std::vector<int>& awardTypes, const std::vector<int>& awardCounts, int oldPrice,
                      int newPrice);

    // The award text of the pairs, "4|3|8|5"; a type without a count is
    // left out, so only whole pairs are written.
    static std::string awardText(const std::vector<int>& awardTypes, const std::vector<int>& awardCounts);
    // The first four whole pairs into "GoodsIcon_n" and "GoodsNumLabel_n";
    // the widgets of missing pairs keep what the layout gives them. Each
    // count label gets its style in any case.
    static void showAwards(const ViewLayout& layout, const std::vector<int>& awardTypes,
                           const std::vector<int>& awardCounts);
    // The pack's title picture "icon_caidai<id>.png" and the "gift" title.
    static void showTitle(const ViewLayout& layout, int giftId, bool fitted);

    int getGiftId() const { return m_nGiftId; }

    PurchaseCallback m_pCallback;

protected:
    GiftNode() = default;

private:
    using eng::ui::Widget::init;

    void buy(const std::vector<int>& awardTypes, const std::vector<int>& awardCounts);

    int m_nGiftId = 0;
};
