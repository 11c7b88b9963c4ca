#pragma once
// The booster bar of the play screen: one button per booster the level
// allows, in the board model's order, and spare buttons up to two. A tap
// arms the booster on the board ("notify_chessboard_prop_chose" with its
// id, delivered at the next logic tick) or, when the player holds none,
// tells the board "-1" and opens the buy-tools dialog. The bar follows the
// board's switch of player input while it is in the scene.

#include <string>
#include <vector>

#include "GameData/GameData_Codes.h"
#include "core/CreateFunc.h"
#include "render/Menu.h"

class GameModel_Chessboard;

class GameWidget_PropBoxs : public eng::Menu {
public:
    static constexpr const char* s_szPropChose = "notify_chessboard_prop_chose";
    static constexpr const char* s_szPlayerOpEnable = "notify_chessboard_player_op_enable";
    static constexpr const char* s_szBuyToolsView = "GameView_BuyTools";
    // The purchase kind the bar opens the buy dialog with.
    static constexpr int kBuyKind = TOOL_PRICE_BOOSTER;
    static constexpr int kMinButtons = 2;

    ENG_CREATE_FUNC(GameWidget_PropBoxs)

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // False for a null model; otherwise keeps it and shows its boosters.
    bool setModel(GameModel_Chessboard* model);
    // Rebuilds the buttons from pairs (tool id, count).
    void changePropBoxStatus(const std::vector<int>& list);
    void cb_chose(eng::Ref* item);
    void fun_game_player_op_enable(const std::string& payload);
    // A column on a screen at least as wide as high (where the play screen
    // puts the bar beside the board), shrunk to half the screen's height
    // when taller, else a row at scale 1. The bar is placed by its anchor
    // point (bottom-left unless the caller sets another).
    void screenChangeSize(float width, float height);

    GameModel_Chessboard* getModel() const { return m_pModel; }

protected:
    GameWidget_PropBoxs() = default;
    ~GameWidget_PropBoxs() override = default;

    GameModel_Chessboard* m_pModel = nullptr;  // not owned
};
