#pragma once
// The buy-tool-packs dialog: up to three packs of one tool for one purchase
// kind, priced in gold or silver from the tool table. While the tool
// discount runs (tool 2 only) it shows the countdown instead of the
// description, offers the discount price of every pack whose discount is
// still open, and stays open after a purchase. It charges nothing itself:
// the game state buys; a purchase shows the success popup, a refusal opens
// the gold offer or the shop's silver tab beside the dialog. While it is
// in the scene a running level is paused.
//
// Parameter: the tool id and the purchase kind joined by ","; with one
// number the kind is 1.

#include <cstdint>
#include <string>
#include <vector>

#include "Scenes/Shop/ShopPopup.h"
#include "UI/I_Game_FinishHandler.h"

namespace eng {
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace eng

class ToolConfigData;
class UpMenuLayer;
class Vesk_Mgr_DynamicView;

class GameView_BuyTools : public ShopPopup, public I_Game_FinishHandler {
public:
    static constexpr const char* kViewName = "GameView_BuyTools";
    static constexpr const char* kLayoutFile = "BuyTool.json";
    static constexpr const char* kPauseNotice = "notify_chessboard_game_pause";
    static constexpr const char* kResumeNotice = "notify_chessboard_game_resume";
    static constexpr int kDiscountTool = 2;
    static constexpr int kDiscountActivity = 2;
    static constexpr int kPacks = 3;
    // How far the two packs of a two-price list sit above and below the
    // centre of the button panel.
    static constexpr float kTwoPackOffset = 120.0f;
    // The panel sits this far below the centre of a wide screen.
    static constexpr float kWideOffsetY = -40.0f;
    static constexpr float kTimerInterval = 1.0f;

    // Null, with one log line, for a tool id the tool table lacks.
    VESK_VIEW_CREATE_ME(GameView_BuyTools)

    bool init() override;
    bool buildContent(const ViewLayout& layout) override;
    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // Called on the target with the dialog after each successful purchase.
    void setCallbackFunc(eng::Ref* target, eng::SEL_CallFuncN handler) override;

    void initData(int toolId, int kind);
    // Hours, minutes and seconds, each at least two digits, joined by ":".
    static std::string getTimeStr(int seconds);
    void scheduleTime(float delta);
    // After a refused purchase: the gold offer when the kind's price list
    // is all gold, else the shop's silver tab, beside the dialog.
    void buyToolCallBack();

    int getToolId() const { return m_nToolId; }
    int getKind() const { return m_nKind; }
    bool isDiscountMode() const { return m_bDiscount; }
    int getCountdown() const { return m_nCountdown; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }

protected:
    explicit GameView_BuyTools(const std::string& parameter);
    ~GameView_BuyTools() override = default;

    void buildParts() override;
    void finishBuild() override;
    float playEntrance() override;
    // The panel kept below the top bar.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void buy(int pack);
    void layOutPacks(eng::ui::Layout* buttonLayer);
    // The price list of the dialog's kind; null for a kind other than 1 to 3.
    const std::vector<int32_t>* kindPrices() const;
    // The success popup for the pack, on the parent at z-order 1.
    void showSuccess(int pack);
    void callHandler();

    ToolConfigData* m_pTool = nullptr;
    UpMenuLayer* m_pTopBar = nullptr;
    eng::ui::Text* m_pName = nullptr;
    eng::ui::ImageView* m_pIcon = nullptr;
    eng::ui::Text* m_pText = nullptr;
    eng::ui::Text* m_pValue[kPacks] = {};
    eng::ui::Text* m_pBuyToolNum[kPacks] = {};
    eng::ui::ImageView* m_pToolImage[kPacks] = {};
    eng::ui::ImageView* m_pCoinIcon[kPacks] = {};
    eng::ui::Text* m_pActivityTime = nullptr;
    eng::ui::ImageView* m_pActivityIconBg = nullptr;
    eng::ui::Button* m_pBuyToolButton[kPacks] = {};
    int m_nToolId = 0;
    int8_t m_nKind = 1;
    int m_nCountdown = 0;
    eng::Ref* m_pTarget = nullptr;
    eng::SEL_CallFuncN m_pHandler = nullptr;
    bool m_bDiscount = false;
};
