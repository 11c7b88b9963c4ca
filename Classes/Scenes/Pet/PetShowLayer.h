#pragma once
// The pet details dialog: the pet's figure and name and, by the pet's
// display kind, a Buy button with its price in gold, silver or macarons,
// the not-for-sale note, or (owned) the Feed button. Buy pays through
// GameData::buyPet; short of a currency it opens the first-purchase offer
// or the market (z-order + 10), the silver shop (the dialog's own z-order)
// or the gold-for-macarons popup (z-order + 1), all beside the dialog. A
// purchase turns the dialog to the owned state: the figure thaws, the pet
// house hears of it, and a player logged in to the social network is
// offered a screenshot share, whose answer "0" pays 1 gold. Close opens the
// feeding dialog for an owned pet; the back key only closes. One closing
// per dialog.
//
// The parameter is the pet id; a pet without a row in the pet table fails
// the initialisation.

#include <string>

#include "UI/PopupView.h"

namespace eng {
class CallFuncN;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class PetConfigData;
class PetNode;

class PetShowLayer : public PopupView {
public:
    static constexpr const char* kViewName = "PetShowLayer";
    static constexpr const char* kLayoutFile = "PetShowLayer.json";
    static constexpr const char* kTrialView = "PetTrialLayer";
    static constexpr const char* kShareAnswer = "mac_notify_Facebook_Share";

    // The display kinds.
    static constexpr int kKindUnknown = 0;     // not owned, table kind neither 1 nor 2
    static constexpr int kKindOwned = 1;       // owned
    static constexpr int kKindNotForSale = 2;  // not owned, table kind 1
    static constexpr int kKindGold = 3;        // for sale for gold
    static constexpr int kKindSilver = 4;      // for sale for silver
    static constexpr int kKindMacaron = 5;     // for sale for macarons

    VESK_VIEW_CREATE_ME(PetShowLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;
    void doQuitEvent() override;

    void buySuccessCallBack();
    void shareSuccessCallBack(const std::string& payload);

    int getDisplayKind() const { return m_nDisplayKind; }
    int getPetId() const { return m_nPetId; }
    int getLevel() const { return m_nLevel; }
    PetNode* getPetNode() const { return m_pPetNode; }
    bool isSharePending() const { return m_bSharePending; }

protected:
    explicit PetShowLayer(const std::string& parameter);
    ~PetShowLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void showGroups(bool buy, bool feed, bool share);
    void updateRedDot();
    void onBuy();
    void onTrial();
    void onShare();
    // Plays the exit; `openFeed`: the feeding dialog opens before removal.
    void close(bool openFeed);

    eng::ui::Layout* m_pShowLayer = nullptr;
    eng::ui::Layout* m_pBuyGroup = nullptr;
    eng::ui::Layout* m_pFeedGroup = nullptr;
    eng::ui::Layout* m_pShareGroup = nullptr;
    eng::ui::Text* m_pDuiHua = nullptr;
    PetNode* m_pPetNode = nullptr;
    eng::ui::Button* m_pShareButton = nullptr;
    eng::ui::ImageView* m_pRedDot = nullptr;
    int m_nDisplayKind = kKindUnknown;
    int m_nPetId = 0;
    int m_nLevel = 1;
    bool m_bSharePending = false;
};
