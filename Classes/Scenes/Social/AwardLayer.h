#pragma once
// The ladder's prize wheel: the sectors of the wheel of the player's rank,
// each with its prize of macarons of kind 2, and a pointer that turns for
// 8 s (1440 degrees easing in, then eight more full turns easing out onto
// the drawn sector, 10 degrees clear of its edges); the drawn sector then
// pulses. A free spin waiting starts at once. Retry buys another spin for
// gold at a rising price (short of gold it offers the first purchase or
// the market beside the wheel); Get claims the drawn prize and closes the
// wheel, the only way out. The ladder state draws and pays.
//
// Parameter: "0" from the ladder screen (Get closes the wheel over it),
// "1" from the match result (a gold bar shows at the top; Get leaves for
// the map, which opens the ladder screen again).

#include <string>
#include <vector>

#include "UI/PopupView.h"

namespace eng {
class Sprite;
namespace ui {
class Button;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class TurntableData;
class UpMenuLayer;

class AwardLayer : public PopupView {
public:
    static constexpr const char* kViewName = "AwardLayer";
    static constexpr const char* kLayoutFile = "AwardLayer.json";
    static constexpr const char* kRingFrame = "panel_djs11 .png";
    // The pointer's rest angle, and the seconds and degrees of each half of
    // a spin.
    static constexpr float kPointerStart = -90.0f;
    static constexpr float kHalfSpinSeconds = 4.0f;
    static constexpr float kHalfSpinDegrees = 1440.0f;
    // The pointer stops this far inside the drawn sector's edges.
    static constexpr float kEdgeMargin = 10.0f;
    // Z-orders of the wheel's children; sector i lies at kSectorZ - i.
    static constexpr int kHubZ = 100;
    static constexpr int kPointerZ = 99;
    static constexpr int kRingZ = 98;
    static constexpr int kDividerZ = 97;
    static constexpr int kSectorZ = 96;

    VESK_VIEW_CREATE_ME(AwardLayer)

    void onEnter() override;
    void onExit() override;

    void initTurntable();
    // Spends one spin and plays it; nothing while a spin runs, the wheel
    // has no sectors or the gold does not cover the spin.
    void startRotation();
    // A stopping angle inside sector `index`, kEdgeMargin clear of its
    // edges (its end angle - kEdgeMargin in a sector narrower than twice
    // that); 0 for an index outside the sectors.
    float byDataGetPointerAngle(int index) const;

    bool isFromResult() const { return m_bFromResult; }
    bool isSpinning() const { return m_bSpinning; }
    int getResultIndex() const { return m_nResultIndex; }
    float getTargetAngle() const { return m_fTargetAngle; }
    const std::vector<float>& getSectorEndAngles() const { return m_vSectorEndAngles; }
    size_t getSectorCount() const { return m_vSectors.size(); }
    eng::Sprite* getPointer() const { return m_pPointer; }
    eng::ui::Layout* getWheel() const { return m_pWheel; }
    eng::ui::Button* getRetryButton() const { return m_pRetryButton; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }

protected:
    explicit AwardLayer(const std::string& parameter);
    ~AwardLayer() override;

    // The top bar, opened from a result.
    void buildParts() override;
    bool buildContent(const ViewLayout& layout) override;
    float playEntrance() override;
    // The top bar along the top; the panel kept below it.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onRetry();
    void onGet();
    void onSpinEnd();
    void showPrice();

    eng::ui::Button* m_pRetryButton = nullptr;
    eng::ui::Button* m_pGetButton = nullptr;
    eng::Sprite* m_pPointer = nullptr;
    eng::ui::Text* m_pPriceText = nullptr;
    eng::ui::Layout* m_pWheel = nullptr;
    UpMenuLayer* m_pTopBar = nullptr;
    bool m_bFromResult = false;
    int m_nPlayerRank = 0;
    int m_nResultIndex = -1;
    float m_fTargetAngle = 0.0f;
    bool m_bSpinning = false;
    std::vector<const TurntableData*> m_vSectors;
    std::vector<float> m_vSectorEndAngles;
};
