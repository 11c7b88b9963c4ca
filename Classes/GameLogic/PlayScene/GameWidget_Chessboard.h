#pragma once
// The board view of a level: builds the drawing of a freshly loaded board
// from the model layer by layer, redraws single layers of single cells,
// turns touches into swaps, plays every round back step by step (removals
// with their effects, drops along the model's paths, the reshuffle), locks
// and unlocks player input, and keeps the points the screen hands it for
// effects that fly between the board and the top bar.
//
// Two screens create it (the play screen and the pet trial dialog): both
// call create(), then setModel(model, 78, 78), and place the widget by its
// centre.
//
// Its code is spread over topic sources named after the class:
// GameWidget_Chessboard.cpp (creation, life on screen, model, piece looks,
// input lock, screen points), _Build (the board built from the model and
// the layer builders), _Outline (the frame around the playable cells),
// _Touch (touches and swaps), _Chain (the round playback chain), _Removal
// (the removal step), _Drop (the drop step), _Effects (one cell's removal,
// its score and pet energy, obstacle effects, added moves or seconds),
// _Reshuffle, _RoundEnd (count-down pieces, the combo banner, the end of
// the level with its bonus phase, boss and dream-block skills), _Boosters,
// _Hints (the idle hint and shine), _PetSkills and _Guide (a tutorial step
// the board cannot be played under ends).
//
// A round is played as a chain of steps, each a member taking the node an
// engine callback action hands it: the step calls the model (through the
// board model's round sequence), starts the animations of what the model
// reported and runs on the board view itself a delay followed by the next
// step. At most one step is pending; it carries the action tag
// s_nChainStepTag.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/GameModel_RoundSequence.h"
#include "GameLogic/GameMode/GameModel_SwapResult.h"
#include "core/CreateFunc.h"
#include "GameLogic/PlayScene/Abs_ChessGame_Widget_Chessboard.h"

class GameModel_ChessCell;
class GameModel_ChessItemDropInfo;
class GameModel_Chessboard;
class GameWidget_ChessPiece;
class GuideScene;
class Guide_Node;

namespace eng {
class Armature;
class CallFuncN;
class FiniteTimeAction;
class Sprite;
}  // namespace eng

// The outline sprite "chessboard_<n>.png" (3 inner corner, 4 edge piece, 5
// outer corner), flipped vertically when f is set and turned by r x 90
// degrees clockwise; null when the frame does not exist.
eng::Sprite* chessboard_item_pattern_getSprite(int n, int r, bool f);

class GameWidget_Chessboard : public Abs_ChessGame_Widget_Chessboard {
public:
    // Stages of a player round.
    enum : int32_t {
        ROUND_PLAYER_MOVE = GameModel_RoundSequence::STAGE_PLAYER_MOVE,
        ROUND_AUTO_ACTIONS_DONE = GameModel_RoundSequence::STAGE_AUTO_ACTIONS_DONE,
        ROUND_COUNTDOWN_DONE = GameModel_RoundSequence::STAGE_COUNTDOWN_DONE,
        ROUND_ACTIVE = GameModel_RoundSequence::STAGE_ACTIVE,
    };
    // Looks of a piece.
    enum : int { ANI_PLAIN = 0, ANI_SELECTED = 1, ANI_HINT = 2 };

    static constexpr const char* s_szPlayerOpEnable = "notify_chessboard_player_op_enable";
    static constexpr const char* s_szStepChange = "notify_chessboard_step_change";
    static constexpr const char* s_szGoalChange = "notify_chessboard_goal_change";
    static constexpr const char* s_szEndNoChess = "notify_chessboard_end_nochess";
    static constexpr const char* s_szRoundEnd = "notify_chessboard_round_end";
    static constexpr const char* s_szAddPetEnergy = "notify_chessboard_add_pet_energy";
    static constexpr const char* s_szItemPointChange = "notify_update_item_point_chessboard";
    static constexpr const char* s_szShowStepChange = "notify_show_step_change_ani";
    static constexpr const char* s_szPropChose = "notify_chessboard_prop_chose";
    static constexpr const char* s_szPropSelectAni = "notify_chessboard_prop_select_ani";
    static constexpr const char* s_szEndPlayWin = "notify_chessboard_end_play_win";
    static constexpr const char* s_szEndPlayFailure = "notify_chessboard_end_play_failure";
    static constexpr const char* s_szArenaEndPlay = "notify_arena_end_play";
    static constexpr const char* s_szEnterHeroMode = "notify_chessboard_enter_hero_mode";
    static constexpr const char* s_szDoRoleAni = "notify_chessboard_do_role_ani";
    static constexpr const char* s_szDoBossSkill = "notify_chessboard_do_boss_skill";
    // The pending step of the round chain; the announcement of added moves
    // or seconds (at most one of each runs on the board view).
    static constexpr int s_nChainStepTag = 110;
    static constexpr int s_nAddedStepsTag = 111;
    // Local z-orders on the board view: the round's flights and effects, the
    // idle hint's hand, the combo banner.
    static constexpr int s_nFlightZ = 4;
    // A swapped piece passes above its partner.
    static constexpr int s_nRaisedPieceZ = 7;
    static constexpr int s_nHintHandZ = 32;
    static constexpr int s_nBannerZ = 64;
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

    // The reshuffle when a round left no move: the old pieces shrink away
    // and the new ones grow in their places, then `callback` runs on the
    // board view (null: func_roundFrame_end). When even a reshuffle finds
    // no move, the pieces pulse three times, input comes back and
    // "notify_chessboard_end_nochess" is queued with the level id.
    using Abs_ChessGame_Widget_Chessboard::chessboard_reset;
    virtual void chessboard_reset(eng::CallFuncN* callback);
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

    // ---- touches and swaps (GameWidget_Chessboard_Touch.cpp) ----
    // A drag beyond s_fLength_switchItem of a cell, or a tap on the selected
    // cell's neighbour, swaps the selected piece that way.
    bool doTouchDown(eng::Touch* touch, eng::Event* event) override;
    void doTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void doTouchUp(eng::Touch* touch, eng::Event* event) override;
    void doTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void selectItem(int x, int y);
    void disSelectItem();
    // The player's swap from the selected cell in m_nSwapDir.
    void func_touchSwap_begin(eng::Node* node = nullptr);
    void func_touchSwap_end(eng::Node* node);
    // The one-way swap animation: the two pieces take each other's cell
    // tags, A runs actionA then `done`, B runs actionB.
    void func_auto_op_begin(int tx, int ty, eng::Node* a, eng::Node* b, eng::FiniteTimeAction* actionA,
                            eng::FiniteTimeAction* actionB, eng::FiniteTimeAction* done);

    // ---- the round playback chain (GameWidget_Chessboard_Chain.cpp) ----
    // A booster or pet skill started removals: a round without automatic
    // actions.
    void playerActiveRemovePiece();
    void func_round_begin(eng::Node* node);
    void func_roundFrame_begin(eng::Node* node);
    void func_roundFrame_remove_begin(eng::Node* node);
    void func_roundFrame_remove_end(eng::Node* node);
    void func_roundFrame_drop_begin(eng::Node* node);
    void func_roundFrame_drop_end(eng::Node* node);
    void func_roundFrame_will_end(eng::Node* node);
    void func_roundFrame_end(eng::Node* node);

    // ---- the round end (GameWidget_Chessboard_RoundEnd.cpp) ----
    // Ticks the count-down pieces once per player round; those that ran
    // out fly to the moves label (2 moves each on arrival) and explode in
    // one more frame of the round. Otherwise the round ends.
    void func_round_will_end(eng::Node* node);
    // Tells the play screen, gives input back, shows the combo banner and
    // decides what comes next: the end of the level (won, lost, the end of
    // an arena match), a batch of the bonus phase, or the boss or
    // dream-block skills.
    void func_round_end(eng::Node* node);

    // ---- boosters (GameWidget_Chessboard_Boosters.cpp) ----
    // Listener of "notify_chessboard_prop_chose": a tool id chooses that
    // booster (the same one again, or a negative id, cancels it; another
    // switches); 0 is ignored.
    void fun_game_choose_prop(const std::string& payload);
    // The booster's target cell and its highlight.
    void selectPropItem(int x, int y);
    // Uses the chosen booster on its target (spending one tool), then
    // leaves booster mode.
    void func_doPropOperating();
    void finishPropOperating();
    int getPropMode() const { return m_nPropMode; }
    eng::Armature* getPropAimAni() const { return m_pPropAimAni; }

    // ---- idle hint and shine (GameWidget_Chessboard_Hints.cpp) ----
    // After 4.0 s without action on an open board one possible move shows
    // its hint look and a hand; every 2.0 s a few random jewels shine. The
    // tutorial step check runs every frame too.
    void update(float dt) override;
    eng::Armature* getHintHand() const { return m_pHintHand; }

    // ---- the tutorial step check (GameWidget_Chessboard_Guide.cpp) ----
    // Once each time the board opens for the player (no booster chosen)
    // under a tutorial step that can only go on by a swap into its cells:
    // when the step is stuck, it ends (GuideScene::changeStepGuide), with a
    // warning.
    void updateGuideCheck();
    // The step on screen lets swaps through (begun where a touch reaches
    // the board, aimed into its cells) and none of them is allowed by the
    // board and makes a run or combines two pieces.
    bool isGuideStepStuck(GuideScene& guide);

    // ---- pet skills (GameWidget_Chessboard_PetSkills.cpp) ----
    // Fires the pet's skill: the model picks and starts the removals, one
    // effect flies from the slot's mouth point to each target, and the
    // round plays 1.0 s later. False, with input given back, when the skill
    // hit nothing.
    bool petUsingSkills(int petId, int skill, int slot);

    // ---- the removal step (GameWidget_Chessboard_Removal.cpp) ----
    // Seconds after the removal step's start at which delay code c shows.
    static float removalTime(int code);
    void playRemoveFxAnimation();
    // Plays the sound effect unless the same name started 55 ms ago or less
    // (framework clock).
    void playBattleEffect(const std::string& name);
    // The flying light from a to b: a particle effect carrying the light
    // sprite (tag 100) turned along the flight; null when it cannot be made.
    eng::Node* createCommonFlyFxNode(const eng::Vec2& a, const eng::Vec2& b);

    // ---- the drop step (GameWidget_Chessboard_Drop.cpp) ----
    // The landing bounce of one drop record against its last move; null
    // when there is none.
    eng::FiniteTimeAction* getPieceDropEndAction(const GameModel_ChessItemDropInfo& drop);
    // One landing sound after `delay` seconds, unless one is scheduled less
    // than 0.05 s from it.
    void playJewelHitEffect(float delay);

    // ---- one cell's removal and the obstacle effects (_Effects.cpp) ----
    void runc_removeItem(int x, int y);
    // The cell's score with its popup, and the pet's energy.
    void pieceScoreSubmit(int x, int y);
    // The one-shot effect of the piece (layer 6), cover (8) or ground (3)
    // of a cell that was hit.
    void playObstacleFxAnimation(int x, int y, int layer);
    // Credits moves or seconds at once and announces the total gained
    // after `delay` seconds ("+N", one announcement for close gains).
    void addGameStepsOrTime(int steps, int seconds, float delay);

    // ---- state read by the screens and the tests ----
    int32_t getRoundStage() const { return m_nRoundStage; }
    const GameModel_SwapResult& getSwapResult() const { return m_swapResult; }
    bool isCellSelected() const { return m_bSelected; }
    int getSelectedX() const { return m_nSelX; }
    int getSelectedY() const { return m_nSelY; }
    int32_t getSwapDir() const { return m_nSwapDir; }
    int32_t getAddedSteps() const { return m_nAddedSteps; }
    // The board's debug trace after each drop (on by default).
    void setBoardTrace(bool on) { m_bBoardTrace = on; }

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
    const std::vector<eng::Vec2>& getPetMouthPoints() const { return m_vPetMouthPoints; }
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
    bool m_bPropPending = false;             // a released booster waits for its use
    GameModel_SwapResult m_swapResult;       // the last player swap as the model returned it
    eng::Armature* m_pHintHand = nullptr;    // the idle hint's hand while shown

private:
    // Removes the hint hand from its parent and forgets it.
    void removeHintHand();
    // The swap from the selected cell in m_nSwapDir: the free swap while
    // that booster is chosen, else the player's.
    void swapSelected();
    // The booster's target cell while it can take the booster; null when
    // the target is unset, off the board or refused.
    GameModel_ChessCell* propTargetCell() const;
    // An aiming booster (not the free swap) is chosen.
    bool isAimingProp() const;
    // Touch down on the board with an aiming booster: a new aim armature
    // at the finger, the cell under it as the target.
    void aimPropAt(eng::Touch* touch, int x, int y);
    // The target follows the finger (-1, -1 off the board), and so does
    // the aim.
    void movePropAim(eng::Touch* touch);
    // Touch up: on a valid target input locks and the booster is used
    // 0.7 s later; otherwise booster mode ends at once.
    void releaseProp(eng::Touch* touch);
    // The delayed use of a released booster, on the tool and target it
    // was released with; gives input back when no round follows.
    void usePendingProp(int8_t tool, int32_t x, int32_t y);
    // func_doPropOperating's work: true when the use started a round.
    bool applyProp();
    // Detaches the aim armature (and its particle effect while that has
    // not been shown) and forgets it.
    void dropPropAim();
    // The free swap from the booster's target toward m_nSwapDir; nothing,
    // and no tool spent, when the swap cannot happen.
    void freePropSwap(GameModel_Chessboard& board, int x, int y);
    // The idle hint of one possible-move record, and its hand's direction
    // (0 for none).
    void showHint(const std::vector<uint8_t>& record);
    static int hintDirection(const std::vector<std::pair<int, int>>& cells);
    void updateIdleHint(float dt);
    void updateIdleShine(float dt);
    // The round end's parts.
    void flyCountDownPiece(eng::Node* piece);
    void showComboBanner(int grade);
    void endLevel(GameModel_Chessboard& board, eng::Node* node);
    void startBonusPhase(GameModel_Chessboard& board);
    void playBoardSkills(GameModel_Chessboard& board);
    // A flying light from `from` to `to` in 0.5 s on the board view; on
    // arrival it stops emitting, drops its light and runs `arrived`, then
    // lingers 2.0 s. Null when it cannot be made.
    eng::Node* launchFlyLight(const eng::Vec2& from, const eng::Vec2& to, const std::function<void()>& arrived);
    // The chain's next step on the board view after `seconds`, as the only
    // pending step.
    void scheduleChainStep(float seconds, eng::FiniteTimeAction* step);
    void scheduleChainStep(float seconds, const std::function<void(eng::Node*)>& step);
    // The chain's log line: the step and the framework clock.
    static void logChainStep(const char* name);
    // The round sequence's step on the model.
    GameModel_RoundSequence::Step advanceRound(GameModel_RoundSequence::Step step);
    // The cell's piece widget (layer 6), or null.
    GameWidget_ChessPiece* pieceAt(int x, int y);
    // Whether a point of the board's space is on the board, and the cell
    // under it (none on the far edges).
    bool boardCellAt(const eng::Vec2& point, int& x, int& y);
    // The single removals when a colour piece goes off (removal step, 5).
    float playColorPieceRemovals(const std::vector<int>& colourPieces, float latest);
    void playColorPieceBolts(eng::Node* node);
    // The announcement of the moves or seconds added since the last one.
    void announceAddedSteps();
    // The flights of one cell's removal (effects, 4).
    void flySweetiePiece(int x, int y, eng::Node* piece);
    void flyStepPiece(int x, int y, eng::Node* piece);
    void flyDreamGoal(int x, int y);
    void burstJewel(int x, int y, int type);
    void addPetEnergy(int x, int y, const GameModel_ChessCell& cell);

    bool m_bBoardTrace = true;
    // The particle effect of the current tool-2 aim (a child of the view).
    eng::Node* m_pPropAimFx = nullptr;
    // The tutorial step last checked while the board stayed open; an
    // identity only, never dereferenced.
    const Guide_Node* m_pGuideStepChecked = nullptr;
};
