#pragma once
// The popup that offers to pay in gold for the macarons the player lacks:
// mode 0 buys a pet (the details dialog), mode 1 feeds an owned pet to its
// next level (the feeding dialog). It shows the missing macarons of each
// kind (never below 0) and their price in gold, worked out once when the
// popup opens. Buy short of gold opens the first-purchase offer or the
// market beside the popup (z-order + 10) and the popup stays; Buy that pays
// plays the exit and then hands the pet id to the mode's callback, just
// before the popup removes itself. Close and the back key leave without a
// callback. One closing per popup.
//
// The parameter is "<pet id>_<mode>". A parameter of another shape, another
// mode or a pet without a table row fails the initialisation.
//
// Openers:
//   GoldBuyPetLayer* popup = GoldBuyPetLayer::createMe(std::to_string(petId) + "_0");
//   getParent()->addChild(popup, getLocalZOrder() + 1);
//   popup->m_buyCallBack = OpenerCallback<eng::Ref*, int>(this, [this](eng::Ref*, int id) { ... });
// The callbacks run only while their opener is in the running tree.

#include <string>
#include <vector>

#include "GameData/Macaron.h"
#include "UI/OpenerCallback.h"
#include "UI/PopupView.h"

namespace eng {
class Ref;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class GoldBuyPetLayer : public PopupView {
public:
    static constexpr const char* kViewName = "GoldBuyPetLayer";
    static constexpr const char* kLayoutFile = "GoldBuyPetLayer.json";
    static constexpr int kModeBuy = 0;
    static constexpr int kModeFeed = 1;
    // The one row left of the two sits this far from the box's centre.
    static constexpr float kSingleRowDx = -80.0f;
    static constexpr float kSingleRowDy = -50.0f;

    VESK_VIEW_CREATE_ME(GoldBuyPetLayer)

    bool init() override;
    void onExit() override;
    void onKeyBack() override;
    void doQuitEvent() override;

    int getPetId() const { return m_nPetId; }
    int getMode() const { return m_nMode; }
    int getMissing1() const { return m_nMissing1; }
    int getMissing2() const { return m_nMissing2; }
    int getGoldPrice() const { return m_nGoldPrice; }

    // After a purchase (mode 0) or a feeding (mode 1): (this popup, pet id).
    OpenerCallback<eng::Ref*, int> m_buyCallBack;
    OpenerCallback<eng::Ref*, int> m_feedCallBack;

protected:
    explicit GoldBuyPetLayer(const std::string& parameter);
    ~GoldBuyPetLayer() override;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    bool readParameter();
    void computeMissing();
    void onBuy();
    void close();

    std::string m_sParameter;
    int m_nPetId = 0;
    int m_nLevel = 0;
    int m_nMode = kModeBuy;
    std::vector<const Macaron*> m_vFeedCost;
    int m_nMissing1 = 0;
    int m_nMissing2 = 0;
    int m_nGoldPrice = 0;
};
