#pragma once
// The board view of a level: builds the drawing of a freshly loaded board
// from the model layer by layer, redraws single layers of single cells,
// locks and unlocks player input, and keeps the points the screen hands it
// for effects that fly between the board and the top bar.
//
// Two screens create it (the play screen and the pet trial dialog): both
// call create(), then setModel(model, 78, 78), and place the widget by its
// centre.
//
// Its code is spread over topic sources named after the class:
// GameWidget_Chessboard.cpp (creation, life on screen, model, piece looks,
// input lock, screen points), _Build (the board built from the model and
// the layer builders), _Outline (the frame around the playable cells).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_SwapResult.h"
#include "core/CreateFunc.h"
#include "GameLogic/PlayScene/Abs_ChessGame_Widget_Chessboard.h"

class GameModel_ChessCell;
class GameModel_Chessboard;
class GameWidget_ChessPiece;

namespace eng {
class Armature;
class Sprite;
}  // namespace eng

// The outline sprite "chessboard_<n>.png" (3 inner corner, 4 edge piece, 5
// outer corner), flipped vertically when f is set and turned by r x 90
// degrees clockwise; null when the frame does not exist.
eng::Sprite* chessboard_item_pattern_getSprite(int n, int r, bool f);

class GameWidget_Chessboard : public Abs_ChessGame_Widget_Chessboard {
public:
    // Stages of a player round.
    enum : int32_t { ROUND_PLAYER_MOVE = 0, ROUND_AUTO_ACTIONS_DONE = 1, ROUND_COUNTDOWN_DONE = 2, ROUND_ACTIVE = -1 };
    // Looks of a piece.
    enum : int { ANI_PLAIN = 0, ANI_SELECTED = 1, ANI_HINT = 2 };

    static constexpr const char* s_szPlayerOpEnable = "notify_chessboard_player_op_enable";
    static constexpr const char* s_szStepChange = "notify_chessboard_step_change";
    static constexpr const char* s_szGoalChange = "notify_chessboard_goal_change";
    // The shine's armature file, registered while a board exists.
    static constexpr const char* s_szJewelFxFile = "play_ani.bundle/jewel_fx.ExportJson";

    ENG_CREATE_FUNC(GameWidget_Chessboard)

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The base's setModel (size, then the board is built); then, unless the
    // board is the pet trial's, the level's music starts ("bg_4" on a boss
    // or hidden level, "bg_2" otherwise) and the hint hand goes.
    void setModel(Abs_ChessGame_model_Chessboard* model, int cellW, int cellH) override;
    void chessboard_init() override;

    // A piece widget for the cell's item, standing at (x, y) and answering
    // to (tagX, tagY) in layer order 6; null when it cannot be made.
    virtual GameWidget_ChessPiece* addItemEx(int x, int y, int tagX, int tagY, GameModel_ChessCell* cell);
    // setGameOperatingMode(true) as the callback at the end of an animation.
    virtual void endChessBoard_restAni(eng::Node* node);

    // The model when it is a level board; null otherwise.
    GameModel_Chessboard* getModel() const;
    // The model's cell; null without a model or off the board.
    GameModel_ChessCell* getCellInfo(int x, int y) const;

    // ---- building (GameWidget_Chessboard_Build.cpp, _Outline.cpp) ----
    // The frame along the border between playable cells and the rest.
    void chessboard_setItem_pattern();
    // The grid tiles of the playable cells, in a chequer of two frames.
    void refresh_boardGrid(int style);
    void add_SweetieTargetBox();
    void chessboard_init_sprite_under_ground();
    // Redraws one layer (1 to 11) of every cell.
    void refresh_board(int layer);
    // Redraws the ground (or the sky) of a cell; with `ahead` the stage it
    // is about to show after one more hit.
    void chessboard_reset_sprite_ground(int x, int y, bool ahead);
    void chessboard_reset_sprite_sky(int x, int y, bool ahead);

    // ---- piece looks ----
    void setItemAni(int x, int y, int mode);
    // Every piece plain again, the hint hand gone.
    void removeAllItemAni();

    // ---- input lock ----
    bool isPlayerOperatingMode() const { return m_bPlayerOp; }
    // Posts "notify_chessboard_player_op_enable" with "true" or "false".
    void setGameOperatingMode(bool on);

    // ---- points from the screen, in the widget's node space ----
    void setChessGoalPoint(const std::vector<eng::Vec2>& points) { m_vGoalPoints = points; }
    void setMoveStepLabelPoint(const eng::Vec2& point) { m_ptStepLabel = point; }
    void setBossHandPoint(const eng::Vec2& point) { m_ptBossHand = point; }
    void setBossSkillDelay(float seconds) { m_fBossSkillDelay = seconds; }
    void setProgressLightPoint(const eng::Vec2& point) { m_ptProgressLight = point; }
    void setPetMouthPoint(const std::vector<eng::Vec2>& points) { m_vPetMouthPoints = points; }
    const std::vector<eng::Vec2>& getChessGoalPoints() const { return m_vGoalPoints; }
    const eng::Vec2& getMoveStepLabelPoint() const { return m_ptStepLabel; }
    const eng::Vec2& getProgressLightPoint() const { return m_ptProgressLight; }

protected:
    GameWidget_Chessboard();
    ~GameWidget_Chessboard() override;

    int8_t m_nPropMode = 0;  // booster chosen for the board: 0 none, else its tool id
    bool m_bPlayerOp = true;
    bool m_bTouching = false;  // a touch that began on a cell is tracked
    bool m_bSelected = false;  // a first cell waits for a drag or a second tap
    int32_t m_nSelX = -1;      // the selected cell, or the booster's target
    int32_t m_nSelY = -1;
    int32_t m_nSwapDir = 0;  // 1 up, 2 right, 4 down, 8 left
    int32_t m_nRoundStage = ROUND_PLAYER_MOVE;
    float m_fIdleTime = 0.0f;                     // seconds without player action
    float m_fShineTime = 0.0f;                    // seconds toward the next idle shine
    std::vector<float> m_vJewelHitTimes;          // landing sounds scheduled in this drop
    std::map<std::string, long> m_mapEffectTime;  // last start (ms) of each battle effect
    int32_t m_nAddedSteps = 0;                    // moves added, not yet announced
    std::vector<eng::Vec2> m_vGoalPoints;         // the top bar's goal icons
    std::vector<eng::Vec2> m_vPetMouthPoints;     // start points of pet effects
    eng::Vec2 m_ptBossHand;
    eng::Vec2 m_ptStepLabel;
    eng::Vec2 m_ptProgressLight;
    float m_fBossSkillDelay = 0.0f;
    eng::Armature* m_pPropAimAni = nullptr;  // the booster's aim while one is chosen
    GameModel_SwapResult m_swapResult;       // the last player swap as the model returned it
    eng::Armature* m_pHintHand = nullptr;    // the idle hint's hand while shown

private:
    // Removes the hint hand from its parent and forgets it.
    void removeHintHand();
};
