#pragma once
// The gift-pack offer after a level: one pack's title, up to four of its
// rewards, its old and new price in gold and the buy button. A purchase
// closes the offer into the award popup; gold short opens the gold offer
// above it, the offer staying. Parameter: the gift id in decimal; an id
// without a row of the gift table gives no offer.

#include <string>
#include <vector>

#include "Scenes/Shop/ShopPopup.h"

class Vesk_Mgr_DynamicView;

class GiftLayer : public ShopPopup {
public:
    static constexpr const char* kViewName = "GiftLayer";
    static constexpr const char* kLayoutFile = "GiftLayer.json";
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -20.0f;

    VESK_VIEW_CREATE_ME(GiftLayer)

    bool init() override;
    bool buildContent(const ViewLayout& layout) override;
    void doQuitEvent() override;

    int getGiftId() const { return m_nGiftId; }

protected:
    explicit GiftLayer(const std::string& parameter);
    ~GiftLayer() override = default;

private:
    friend class Vesk_Mgr_DynamicView;

    void buy();

    int m_nGiftId = 0;
    bool m_bConfigured = false;
    std::vector<int> m_vAwardTypes;
    std::vector<int> m_vAwardCounts;
};
