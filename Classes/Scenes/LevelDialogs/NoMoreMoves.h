#pragma once
// The out-of-moves offer: when an ordinary level is lost, the play screen
// opens it on the content layer with the boss id as parameter. It shows how
// far the player got, and lets the level go on with five more moves, by
// spending a held unit of the extra-moves tool or by buying pack 1 or 2 of
// it. A 10 s countdown ring closes it by itself. Any closing but going on
// (Close, the back key, the countdown) posts "notify_chessboard_play_ani_exit"
// with the boss id; going on posts "notify_chessboard_add_steps_5" (pack 2
// also "notify_chessboard_add_pet_energy") and spends the unit. Everything
// is posted in the first action of the 0.4 s exit, once: from the start of
// the exit the offer acts on nothing more and its countdown stops.
//
// A purchase short of gold or silver stops the countdown and opens the gold
// offer of the shortage rule beside the offer (its z-order + 2); when that
// shop closes it posts "notify_no_more_moves_reset_time", which restarts the
// countdown from 10; the top bar's gold button posts
// "notify_no_more_moves_pause_time", which stops it.

#include <string>

#include "GameData/GameData_Codes.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "UI/PopupView.h"

namespace eng {
class Label;
class ProgressTimer;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class ToolConfigData;
class UpMenuLayer;
class ViewLayout;

class NoMoreMoves : public PopupView {
public:
    static constexpr const char* kViewName = "NoMoreMoves";
    static constexpr const char* kLayoutFile = "NoMovesLayer.json";
    // The extra-moves tool, the purchase kind of its packs, the countdown.
    static constexpr int kToolId = 3;
    static constexpr int kPurchaseKind = TOOL_PRICE_OUT_OF_MOVES;
    static constexpr int kCountdownSeconds = 10;
    static constexpr const char* kCountdownKey = "NoMoreMoves::updateTime";
    // The stored setting that shows the bubble on the first offer only.
    static constexpr const char* kBubbleSetting = "isVisibleBubbleBg";

    VESK_VIEW_CREATE_ME(NoMoreMoves)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyBack() override;

    void resetTime(const std::string& payload);
    void pauseTime(const std::string& payload);
    void updateTime(float dt);
    void createCountdownLayer();

    int getBossId() const { return m_nBossId; }
    int getSecondsLeft() const { return m_nSecondsLeft; }
    bool isCounting() const;
    // Whether the two purchase options are offered (the tool row has both
    // prices of its purchase kind).
    bool offersPacks() const { return m_bOffersPacks; }
    eng::ui::Layout* getContentPanel() const { return getContentLayer(); }
    eng::ProgressTimer* getCountdownRing() const { return m_pCountdownRing; }
    eng::Label* getCountdownLabel() const { return m_pCountdownLabel; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }

protected:
    explicit NoMoreMoves(const std::string& parameter);
    ~NoMoreMoves() override = default;

    void buildParts() override;
    bool buildContent(const ViewLayout& layout) override;
    void finishBuild() override;
    float playEntrance() override;
    // The top bar along the top; the panel kept below it.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void showProgress(const ViewLayout& layout);
    void showPrices(const ViewLayout& layout);
    void showBubble(const ViewLayout& layout);
    void stopCountdown();
    void startCountdown();
    // The exit sideways (the buttons) or vertical (the countdown).
    void close(bool vertical, int outcome);
    void onClose();
    void onUse();
    void onBuy(int pack);

    ToolConfigData* m_pTool = nullptr;
    UpMenuLayer* m_pTopBar = nullptr;
    eng::ProgressTimer* m_pCountdownRing = nullptr;
    eng::Label* m_pCountdownLabel = nullptr;
    eng::ui::Text* m_pTitle = nullptr;
    bool m_bHasTool = false;
    bool m_bScoreGoal = true;
    bool m_bOffersPacks = false;
    int m_nSecondsLeft = kCountdownSeconds;
    int m_nCountdownLength = kCountdownSeconds;
    int m_nBossId = 0;
    int m_nToolId = kToolId;
    int m_nPurchaseKind = kPurchaseKind;
    GameModel_GoalInfo m_goal;
};
