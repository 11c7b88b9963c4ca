#pragma once
// The ladder (arena) screen over the map: the day's ranking as a table of
// one row per configured rank, the player's ladder score, macarons and
// gold, the plays left (or the gold price of the next play), the countdown
// to the ranking's refresh, the current pet (a tap lets the player change
// it), Play and Close.
//
// Opening it settles the rank reward: a fixed reward is paid while the
// screen is made, and a free spin of the prize wheel opens the wheel ("0")
// above the screen. Play starts a free or a paid match through the ladder
// state; "notify_ladder_start" "1" jumps to the ladder match ("GameView_Play"
// "-1"), "0" shows the connection alert. A paid play the gold does not
// cover offers the first purchase (beside the screen) or the market (on the
// screen). The back key closes the top dialog the screen holds, else the
// screen; it does nothing while a guide runs.
//
// The opener (the map) adds the screen, sets m_callback, which runs with
// the screen just before it removes itself, and calls updateJJCView, again
// on each new ladder data.

#include <functional>
#include <string>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "ui/extension/TableView.h"

namespace eng {
class Ref;
namespace ui {
class ImageView;
class Layout;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;
class LadderNodeState;
class Shader;

class RankingListScene : public Abs_Vesk_UI_View,
                         public eng::extension::TableViewDataSource,
                         public eng::extension::TableViewDelegate {
public:
    static constexpr const char* kViewName = "RankingListScene";
    static constexpr const char* kLayoutFile = "RankingListScene.json";
    static constexpr const char* kBackground = "Images.bundle/jjc_bg.jpg";
    static constexpr float kCellWidth = 570.0f;
    static constexpr float kCellHeight = 90.0f;
    static constexpr float kTableHeight = 630.0f;
    // A wide screen scales a taller body down to this share of its height.
    static constexpr float kWideHeightShare = 0.92f;

    VESK_VIEW_CREATE_ME(RankingListScene)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    // ScrollViewDelegate / TableViewDelegate
    void scrollViewDidScroll(eng::extension::ScrollView* view) override;
    void scrollViewDidZoom(eng::extension::ScrollView* view) override;
    void tableCellTouched(eng::extension::TableView* table, eng::extension::TableViewCell* cell) override;
    // TableViewDataSource
    eng::Size tableCellSizeForIndex(eng::extension::TableView* table, ssize_t idx) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;

    // Refreshes the numbers, starts the countdown and reloads the table.
    void updateJJCView();
    // "notify_ladder_start": "1" starts the match, anything else alerts.
    void playGame(const std::string& payload);
    // "notify_game_wake_notice": asks for the ladder data again.
    void gameWakeCallBack(const std::string& payload);
    // "hh:mm:ss" of a number of seconds.
    static std::string getMoment(int seconds);
    // The countdown tick, every second while time is left.
    void updateTime(float elapsed);

    // What row `index` shows: rank index + 1 with its configuration and
    // ranking entry index.
    static LadderNodeState rowState(int index);

    int getRowCount() const { return m_nRowCount; }
    int getPendingReward() const { return m_nPendingReward; }
    int getSecondsLeft() const { return m_nSecondsLeft; }
    eng::extension::TableView* getTable() const { return m_pTable; }
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    GameWidget_PetAni* getPetFigure() const { return m_pPetFigure; }
    bool isCountdownRunning() const;
    // The pet figure's touch, as a tap on it gives.
    void onPetTouched();

    // Run with the screen when it closes; empty unless the opener sets it.
    std::function<void(eng::Ref* sender)> m_callback;

protected:
    explicit RankingListScene(const std::string& parameter);
    ~RankingListScene() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initNodeList();
    void initPetSelectEntrance();
    void onPlay();
    void close();

    eng::extension::TableView* m_pTable = nullptr;
    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Layout* m_pPetLayer = nullptr;
    eng::ui::Layout* m_pListLayer = nullptr;
    GameWidget_PetAni* m_pPetFigure = nullptr;
    eng::ui::Text* m_pTimeLabel = nullptr;
    eng::ui::Text* m_pScoreNumLabel = nullptr;
    eng::ui::Text* m_pMacaron1Label = nullptr;
    eng::ui::Text* m_pMacaron2Label = nullptr;
    eng::ui::Text* m_pGoldLabel = nullptr;
    eng::ui::ImageView* m_pGoldIcon = nullptr;
    eng::ui::TextBMFont* m_pPlayPriceLabel = nullptr;
    eng::ui::Text* m_pPlayCountLabel = nullptr;
    int m_nRowCount = 0;
    int m_nPendingReward = -1;
    int m_nSecondsLeft = 0;
    bool m_bWheelOpened = false;
    ClosingGuard m_closing;
};
