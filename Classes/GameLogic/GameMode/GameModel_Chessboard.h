#pragma once
// The model of one level being played: the grid of cells, the level's
// tables, the counters of a play and the lists of records each step of a
// round leaves for the board view. It draws nothing; the board view is the
// only caller of the round operations, and the HUD reads the current board
// through csp_instance.
//
// The operations are spread over topic sources named after the class
// (GameModel_Chessboard_<topic>.cpp), each section below naming its own:
//   GameModel_Chessboard.cpp  construction, clearInfo, init and the cells, resets, the debug trace
//   _Records     effect records: createAniInfo, addAniInfo
//   _Level       level rows: loadMapDBData, loadMapData, the eleven column parsers, translateDirDigit
//   _BuiltIn     built-in boards (ladder, pet trial, hidden level) and the dream levels
//   _Query       level queries and board modes: getCheckInfo, isWin, getProgressPer, getXYByInfo
//   _Drop        drop directions and portals: move modes, piece moves (the hot helpers inline below)
//   _MoveSearch  possible moves and the tips area: findCanRemove, canRemove (IsSame inline below)
//   _Runs        the run finder and the specials runs make: piece_check_canRemove, checkFusionInfo
//   _Swap        player swaps: canSwap, hasRemoveByMove, the specials made at the pivots
//   _Combine     two swapped specials combined: swapRemoveItem
//   _Remove      removals, their shapes and delay codes, goal tagging and the commit of a step
//   _Score       scoring of a frame: calculatePieceScore, addCellScore, score_submit, combo grade
//   _Obstacle    obstacle hits, exit cells and hidden targets: updateObstacleStatus
//   _Fill        the initial fill and the reshuffle: chessboard_init_comb, chessboard_reset_comb
//   _Gravity     gravity and refill: piece_autoDrop, feed states and pull masks, piece_autoDrop_refresh
//   _NewPieces   the pieces that enter from a source: piece_builder
//   _RoundEnd    round-end automatic actions and growing goals: roundEndAndDoAutoAction
//   _EndPlay     moves, seconds, count-down pieces and the end of play: isEndPlay
//   _Boss        boss and dream-block skills: doBossSkills, doDreamBlockSkills
//   _Bonus       the bonus phase of a won level: enterHeroMode, doHeroModeStep
//   _Pet         the pet's status, bonus score and skills: pet_usingSkill
//
// Three helper classes hold what the hot rules work on: GameModel_MatchGrid
// (the cells as the run finder and the move search read them, one byte per
// question, with the rows whose codes changed), GameModel_PossibleMoves (the
// moves of the last searched state: the search runs once per state, and
// works out again only the rows near those that changed) and
// GameModel_DropComputation (the drop
// computation over flat per-cell state). A round allocates nothing once a
// level is loaded: its lists keep their storage from round to round.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameMode/Abs_ChessGame_model_Chessboard.h"
#include "GameLogic/GameMode/GameModel_AniInfo.h"
#include "GameLogic/GameMode/GameModel_ChessCell.h"
#include "GameLogic/GameMode/GameModel_ChessItemDropInfo.h"
#include "GameLogic/GameMode/GameModel_DropComputation.h"
#include "GameLogic/GameMode/GameModel_GoalInfo.h"
#include "GameLogic/GameMode/GameModel_ItemUpdateInfo.h"
#include "GameLogic/GameMode/GameModel_MatchGrid.h"
#include "GameLogic/GameMode/GameModel_PieceDrop.h"
#include "GameLogic/GameMode/GameModel_PieceRemove.h"
#include "GameLogic/GameMode/GameModel_PieceRemove_alone.h"
#include "GameLogic/GameMode/GameModel_PossibleMoves.h"
#include "GameLogic/GameMode/GameModel_PetUsingSkillInfo.h"
#include "GameLogic/GameMode/GameModel_SkyMoveInfo.h"
#include "GameLogic/GameMode/GameModel_SwapResult.h"
#include "GameLogic/GameMode/GameModel_UnderGroundInfo.h"
#include "GameLogic/GameMode/t_chess_pos.h"

class HideLevelPointInfo;

class GameModel_Chessboard : public Abs_ChessGame_model_Chessboard {
public:
    // Cell indices of the reshuffle and coordinates of the move list are
    // bytes: a board holds at most this many cells.
    static constexpr int s_nMaxCells = 256;
    // Most passes of the run breaker, shuffles of one reshuffle, and
    // reshuffles of the initial fill before it gives up.
    static constexpr int s_nMaxCombPasses = 20;
    static constexpr int s_nMaxResetAttempts = 16;
    static constexpr int s_nMaxInitReshuffles = 8;

    // The board constructed last; null once it is destroyed.
    static GameModel_Chessboard* csp_instance;

    GameModel_Chessboard();
    ~GameModel_Chessboard() override;

    // ---- construction and state (GameModel_Chessboard.cpp) ------------------------
    // Resets the play counters (steps, cascade, combo, scores, bonus phase,
    // skill stage); a hidden level restarts its clock.
    void clearInfo();
    // Rebuilds m_vUsableProps from the player's progress.
    void init_canUsingPropInfo();
    // Replaces every cell by cols x rows default cells. Refused (false, one
    // log line, board unchanged) when a size is 0 or less or the board would
    // hold more than s_nMaxCells cells.
    bool init(int cols, int rows);
    // Null outside the board.
    GameModel_ChessCell* getCellInfo(int x, int y) {
        return isOnBoard(x, y) ? &m_vCells[static_cast<size_t>(x + y * m_nCols)] : nullptr;
    }
    const GameModel_ChessCell* getCellInfo(int x, int y) const {
        return isOnBoard(x, y) ? &m_vCells[static_cast<size_t>(x + y * m_nCols)] : nullptr;
    }

    void resetCellDeleteMode();
    void resetCellExistMode();
    // Empties the per-step record lists (not the bonus-phase list).
    void resetRemoveInfos();
    void score_reset();
    void resetAllStepInfos();

    int getMapId() const { return m_nMapId; }
    GameModel_GoalInfo getTargetGoalInfo() const { return m_goalInfo; }

    // Debug trace of the board (runsOnly false) or of the cells of the
    // current runs (true) to the standard output.
    void test_show_map(bool runsOnly) const;
    void test_show_map_moveMode() const {}

    // Special combinations of two swapped specials
    // (GameModel_Chessboard_Combine.cpp).
    GameModel_SwapResult swapRemoveItem(int x1, int y1, int x2, int y2) override;

    // ---- effect records (GameModel_Chessboard_Records.cpp) -----------------------
    static GameModel_AniInfo createAniInfo(int x, int y, int kind, int delay);
    // Keeps one effect per cell and kind, at its smallest delay.
    void addAniInfo(const GameModel_AniInfo& info);

    // ---- level rows (GameModel_Chessboard_Level.cpp) ------------------------------
    // One row of table "mapData" of a level database in "game_cfg/", selected
    // by "mapID = <key>"; the key must be a decimal number. A row is checked
    // before any parser runs (GameModel_LevelRowChecker, as the parsers store
    // it): a refused row, a missing one or a key present twice gives false
    // and leaves the board as it was.
    bool loadMapDBData(const std::string& dbName, const std::string& key);
    // Sets the boss id and m_nMapId, then loads the row of "map.db".
    bool loadMapData(int level);
    // A column text as integers: split at ",", an empty last piece adds no
    // value and an empty text none; a piece that is no number reads 0.
    static std::vector<int> splitLevelColumn(const std::string& text);
    // A dir digit (keypad picture, 2 the cell above) as a direction code;
    // other values come back as they are.
    static uint8_t translateDirDigit(int digit);
    static bool isPortalCode(int code) {
        return code == PORTAL_UP || code == PORTAL_LEFT || code == PORTAL_RIGHT || code == PORTAL_DOWN;
    }
    // The column parsers. Each reads what the list holds and never writes
    // outside the board; entries naming positions off the board are skipped
    // with one log line.
    void init_description(const std::vector<int>& values);
    static void init_goalInfo(const std::vector<int>& values, GameModel_GoalInfo& goal);
    void init_dropRuleInfo(const std::vector<int>& values);
    void init_keepGoalInfo(const std::vector<int>& values);
    void init_dropRateInfo(const std::vector<int>& values);
    void init_stealthInfo(const std::vector<int>& values);
    void init_SweetieTargetInfo(const std::vector<int>& values);
    void init_SweetieDropInfo(const std::vector<int>& values);
    void init_mapInfo(const std::vector<int>& values);
    void init_itemInfo(const std::vector<int>& values);
    void init_dirInfo(const std::vector<int>& values);

    // ---- built-in boards and dream levels (GameModel_Chessboard_BuiltIn.cpp) ----
    bool loadArenaMapData();
    bool loadPetTryMapData();
    // The hidden level of a regular level, given its record (owned by the
    // level map data); false and nothing changed for a null record.
    bool loadHideLevelMapData(int level, HideLevelPointInfo* info);
    // The same with the hidden level of that level's point on the map.
    bool loadHideLevelMapData(int level);
    // The dream level of a scene: the row keyed "%d%02d" of "map_dream.db".
    bool loadDreamMapData(int sceneId, int levelId);
    // The same for the scene and level the dream run is at.
    bool loadDreamMapData();
    static std::string getDreamMapKey(int sceneId, int levelId);
    void setBossID(int bossId) { m_nBossId = static_cast<uint16_t>(bossId); }
    int getBossID() const { return m_nBossId; }
    bool isBossLevel() const { return m_nBossId != 0; }

    // ---- level queries and board modes (GameModel_Chessboard_Query.cpp) --------
    // The goal column of a level of "map.db" without a board: 1 the database
    // did not open, 2 no result, 3 not exactly one row, 4 done (goal filled).
    static int getCheckInfo(int level, GameModel_GoalInfo& goal);
    // Level, score and goal always; the stars only when the level is won.
    bool getPlayResult(int& level, int& stars, int& score, GameModel_GoalInfo& goal) const;
    // The (booster id, count) pairs of the configured list whose id this
    // board offers, in the list's order.
    std::vector<int> getPropInfo(const std::vector<int>& configuredPairs) const;
    // The same for the player's usable boosters as last refreshed.
    std::vector<int> getPropInfo() const;
    bool isPlayerWeak() const;
    bool isDropSpecialPiece(int x, int y) const;
    bool isArenaMode() const { return m_bArena; }
    bool isDreamMode() const { return m_bDream; }
    bool isHideLevel() const { return m_pHideLevelInfo != nullptr; }
    bool isCountDownLevel() const { return isHideLevel() || isArenaMode(); }
    int getPlaySteps() const { return m_nStepLimit + m_nExtraSteps - m_nStepsUsed; }
    void add_playSteps(int n) { m_nExtraSteps = static_cast<uint16_t>(m_nExtraSteps + n); }
    void resetPerGoalSteps() { m_nExtraSteps = 0; }
    void add_playTime(int n) { m_nSecondsLeft = static_cast<int16_t>(m_nSecondsLeft + n); }
    bool getXYByInfo(int& x, int& y, const GameModel_ChessCell* cell) const;
    void cheat_win(const void* ignored);
    // The goal is reached (score goal: the target score; item goals: every
    // goal collected).
    bool isWin() const;
    // The score-bar percent (0 to 100); writes the stars reached (0 to 3).
    float getProgressPer(int& stars) const;

    // ---- drop directions and portals (GameModel_Chessboard_Drop.cpp) -------------
    // Steps (x, y) by a direction or portal code; unknown codes leave it.
    static void getNextCellPos(int& x, int& y, int code) {
        switch (code) {
        case DIR_UP:
        case PORTAL_UP:
            y += 1;
            break;
        case DIR_RIGHT:
        case PORTAL_RIGHT:
            x += 1;
            break;
        case DIR_DOWN:
        case PORTAL_DOWN:
            y -= 1;
            break;
        case DIR_LEFT:
        case PORTAL_LEFT:
            x -= 1;
            break;
        case DIR_UP_RIGHT:
            x += 1;
            y += 1;
            break;
        case DIR_DOWN_RIGHT:
            x += 1;
            y -= 1;
            break;
        case DIR_UP_LEFT:
            x -= 1;
            y += 1;
            break;
        case DIR_DOWN_LEFT:
            x -= 1;
            y -= 1;
            break;
        default:
            break;
        }
    }
    // The position a cell at (x, y) with these three direction entries takes
    // its pieces from through its main entry: a portal exit's entrance, else
    // the neighbour the main code names. False without a main entry.
    static bool getMainFeederPos(int x, int y, int mainCode, int entry1, int entry2, int& fx, int& fy) {
        if (mainCode == DIR_NONE) {
            return false;
        }
        if (isPortalCode(mainCode)) {
            fx = entry1;
            fy = entry2;
            return true;
        }
        fx = x;
        fy = y;
        getNextCellPos(fx, fy, mainCode);
        return true;
    }
    GameModel_ChessCell* getNextCellInfo(int x, int y, int code) {
        getNextCellPos(x, y, code);
        return getCellInfo(x, y);
    }
    // MOVE_SOURCE outside the board and on a birthplace, else the cell's
    // move mode.
    uint8_t getCellMoveMode(int x, int y) const {
        const GameModel_ChessCell* cell = getCellInfo(x, y);
        // Pieces also enter from beyond the board's edge.
        if (cell == nullptr || cell->m_terrain.isBirthplace()) {
            return MOVE_SOURCE;
        }
        return cell->m_item.m_nMoveMode;
    }
    uint8_t getNextCellMoveMode(int x, int y, int code) const {
        getNextCellPos(x, y, code);
        return getCellMoveMode(x, y);
    }
    // For side feeders: refuses a neighbour that took a piece in this pass
    // or whose pull mask claims it for another direction.
    uint8_t getNextCellMoveModeEx(int x, int y, int code) const;
    uint8_t getNextPortalMoveMode(int x, int y, int code, int entranceX, int entranceY) const;
    void setNextCellMainMoveMode(int x, int y, int code, uint8_t value);
    void addNextCellMainMoveMode(int x, int y, int code, uint8_t bits);
    // Appends the neighbours whose main feeder is p (the cells p feeds).
    void getMainDropPos(const t_chess_pos& p, std::vector<t_chess_pos>& out) const;
    bool piece_canMove(int x, int y) const;
    void piece_info_moveto(int x1, int y1, int x2, int y2);
    void piece_info_moveto(const GameModel_PieceDrop& drop);
    // Exchanges the pieces of two cells (sky, ground and terrain stay).
    void piece_info_swap(int x1, int y1, int x2, int y2);

    // ---- possible moves (GameModel_Chessboard_MoveSearch.cpp) ---------------------
    // Rebuilds and shuffles m_vCanRemoveList; true when a move exists (also
    // for a colour-piece move, which lists no entry).
    bool findCanRemove();
    // Drops the listed moves that are not wholly inside the rectangle.
    void piece_setTipsArea(int x, int y, int w, int h);
    // The cell (x, y) stands in a row or column run of three or more.
    bool canRemove(int x, int y) const;
    bool IsSame(const GameModel_ChessCell* cell, int x, int y) const {
        if (cell == nullptr || !isOnBoard(x, y)) {
            return false;
        }
        const GameModel_ChessCell* other = getCellInfo(x, y);
        return cell->canMatchIfSkyLocked() && other->canMatchIfSkyLocked() && IsSame(cell, other);
    }
    static bool IsSame(const GameModel_ChessCell* a, const GameModel_ChessCell* b) {
        return a != nullptr && b != nullptr && b->isSame(a);
    }
    bool canSwapByReset(const GameModel_ChessCell* cell, int x, int y) const;

    // ---- runs (GameModel_Chessboard_Runs.cpp) -------------------------------------
    // Finds every run into m_vRemoveRuns and decides the specials they
    // leave; true when a run was found.
    bool piece_check_canRemove();
    // Only the search: empties the step lists and fills m_vRemoveRuns
    // (crossing runs merged); changes no cell. True when a run was found.
    bool piece_findRemoveRuns();
    // The row and column parts of a run through its pivot; true when one of
    // them has three cells or more.
    bool getRemoveInfo(GameModel_PieceRemove& run) const;
    // Decides for every run whether it leaves a special, and which.
    void checkFusionInfo();

    // ---- swaps and specials (GameModel_Chessboard_Swap.cpp) ---------------------
    // Starts a player round: combo and cascade counts and the count-down flag
    // cleared, then resetRemoveInfos().
    void clearPlayerStepInfo();
    // Both (x, y) and its neighbour in direction DIR_UP, DIR_RIGHT, DIR_DOWN
    // or DIR_LEFT can be swapped.
    bool canSwap(int x, int y, int dir) const;
    // A player swap (freeSwap: the swap booster's, which costs no move and
    // tries no combination). SWAP_NONE: nothing removed, the move given back
    // and the pieces swapped back (a free swap stays swapped); SWAP_RUNS:
    // runs at the swapped cells; any other code: the combination of two
    // specials.
    GameModel_SwapResult hasRemoveByMove(int x, int y, int dir, bool freeSwap);
    // Turns every decided pivot into its special and keeps it on the board.
    void doFusionChangeStatus();
    void refreshFusionInfo(GameModel_PieceRemove& run);
    // Every cell of every run starts its removal with delay code 0.
    void piece_changeStatusWithRemove();

    // ---- removals (GameModel_Chessboard_Remove.cpp) -----------------------------
    // Delay codes: 0-99 removal steps; DELAY_COLOUR_PIECE set off by a
    // colour piece that went off directly; d * 1000 + DELAY_COLOUR_PIECE by
    // one set off with code d.
    static bool isRemoveByColorPiece(int code) { return code >= DELAY_COLOUR_PIECE; }
    static int colorPieceDelay(int code);
    static int pieceRealDelay(int code);
    // The one entry of every removal: marks the cell with the code (a
    // smaller code replaces a larger one and fires the special again) and
    // sets off the special it holds. source: a GameModel_RemoveSource.
    void piece_remove_one(int x, int y, int delay, int source);
    // Marks the cell whatever it held, without setting off its special.
    void piece_remove_one_silent(int x, int y, int delay, int source);
    // Sets off the special of the cell (row, column, area, diagonals, colour).
    void piece_willRemove_one(int x, int y, int delay);
    void piece_remove_row(int x, int y, int delay);
    void piece_remove_col(int x, int y, int delay);
    void piece_remove_cross(int x, int y, int width, int height, int delay);
    void piece_remove_oneArea(int x, int y, int radius, int delay, int source);
    void piece_remove_crossX(int x, int y, int reach, int delay);
    void piece_remove_rhombus(int x, int y, int unused, int delay);
    void piece_remove_allOfOneType(int x, int y, int delay);
    // As piece_remove_allOfOneType; plain matching pieces first take the
    // specials of the list in turn.
    void piece_removeAndReplace_allOfOneType(const std::vector<int>& specials, int x, int y, int delay);
    // Clears one colour (a jewel colour as given, otherwise chosen at random,
    // never the last random choice while another colour is on the board);
    // returns the colour.
    int piece_remove_rndOfOneType(int delay, int colour);
    void piece_remove_AllChess(int delay);
    // Index of the first single removal at (x, y), -1 when none.
    int findRemoveAlone(int x, int y) const;
    // Tags the cells being removed with the item goal they count for.
    void piece_setGoalStatus_allWillRemovePiece();
    // Commits the step: pieces emptied, covers and grounds worn, goals
    // counted ("notify_chessboard_goal_change" when one changed).
    void piece_remove_allWillRemovePiece();

    // ---- scoring (GameModel_Chessboard_Score.cpp) -------------------------------
    // A new frame: the cascade number grows and becomes every multiplier.
    void round_keep_remove();
    // Scores the frame's runs, single removals and hit obstacles into the
    // cells and counts the combo.
    void calculatePieceScore();
    void addCellScore(GameModel_ChessCell* cell, int fusionKind, bool doubleFlag, bool laterFlag);
    // Adds the cell's score to the level, posts the score change and
    // returns the score; 0 and nothing posted off the board.
    uint32_t score_submit(int x, int y);
    // Combo grade 0 to 4 of the player round.
    int getCombInfo() const;

    // ---- obstacles (GameModel_Chessboard_Obstacle.cpp) --------------------------
    // The frame's obstacle update, after the removals were started.
    void updateObstacleStatus();
    void hitAroundPiece(int x, int y, int delay, bool fromSingle);
    // At most one piece-changed record per cell, at its smallest delay.
    void addOrUpdateObstacleStatusInfo(int x, int y, int delay);
    // The on-board neighbours of (x, y), in random order.
    std::vector<std::pair<int8_t, int8_t>> getAroundPieceXY(int x, int y) const;
    // Sends goal pieces out at exit cells (true when one left) and uncovers
    // the hidden targets whose grounds are cleared.
    bool checkTargetPieceCollected();

    // ---- initial fill and reshuffle (GameModel_Chessboard_Fill.cpp) --------------
    // (item type, special kind) pairs for the random placeholders, in cell
    // order.
    void chessboard_init_builder(std::vector<uint8_t>& deal);
    // Deals the random placeholders, breaks runs and reshuffles until a
    // move exists; gives up (logged) after s_nMaxInitReshuffles reshuffles.
    void chessboard_init_comb();
    // Breaks every run; the number of passes, or -1 when it gives up.
    int chessboard_comb(bool ignoreLocks);
    // Reshuffles the movable plain jewels; true when the board then has a
    // move and no run. `scratch` receives the indices of the cells that
    // took part.
    bool chessboard_reset_comb(std::vector<uint8_t>& scratch);

    // ---- gravity and refill (GameModel_Chessboard_Gravity.cpp) ------------------
    // A drop computation stops (one log line, the records so far kept) after
    // this many passes per cell, plus s_nDropPassMargin: only a board whose
    // drop directions run in a loop gets there.
    static constexpr int s_nDropPassesPerCell = 4;
    static constexpr int s_nDropPassMargin = 16;
    // Empties m_vNewItems and m_vDropInfos and computes the drop of the
    // board; true when a piece moves or enters.
    bool piece_autoDrop();
    // The drop computation into `drops` (pass m_vDropInfos: the new pieces
    // are built for its records into m_vNewItems); true when it is not empty.
    bool piece_auotAppendDrop(std::vector<GameModel_ChessItemDropInfo>& drops);
    // Move modes at the start of a drop computation.
    void resetCellItemMoveMode();
    // Feed states (recomputed when reset) and pull masks.
    void piece_autoRefreshMainDropInfo(bool reset);
    // Moves the pieces of m_vDropInfos to the last cells of their paths; a
    // locked cover travels with its piece.
    void piece_autoDrop_refresh();

    // ---- new pieces (GameModel_Chessboard_NewPieces.cpp) ------------------------
    // Builds the piece of new-piece record `index` of m_vDropInfos (forced
    // drops first, then the keep-goal rule at sweetie drop cells, then the
    // weighted rates) and appends it to m_vNewItems; returns its new size.
    int piece_builder(int index);

    // ---- round-end automatic actions (GameModel_Chessboard_RoundEnd.cpp) --------
    // With true: spread of ITEM_SPREADER pieces, cover crawl, covers thrown by
    // ITEM_COVER_THROWER pieces and growing goals, in this order; with false
    // only the spread
    // block (m_bSpreaderHit) is lifted. Then the possible moves are rebuilt.
    void roundEndAndDoAutoAction(bool doActions);
    // One ITEM_SPREADER piece takes a neighbouring jewel (a plain one before
    // a special) unless a spreader was hit since the last call.
    void doItemAutoAction1();
    // SKY_COVER covers crawl onto neighbouring jewels, each at most once.
    void doSkyAutoAction();
    // Every ITEM_COVER_THROWER piece puts a new SKY_COVER on one neighbouring
    // jewel.
    void doItemAutoAction2();
    // Item goals of growing obstacles are raised to what the board holds.
    void checkGoalItemsChanged();
    static bool shoudldItemGoalChangingAfterDrop(int type);
    // The round score feeds the pet bonus and is reset (not on the pet trial).
    void doRoundFrameEndAction();

    // ---- steps, time and end of play (GameModel_Chessboard_EndPlay.cpp) ---------
    static constexpr const char* s_szStepChange = "notify_chessboard_step_change";
    // Uses n moves, never beyond the limit plus the added moves, and posts
    // the step change.
    void reduceSteps(int n);
    // One call is one second off a timed board (dt is not used); not below 0.
    void doLevelCountDown(float dt);
    // The level is over: won, or out of moves (seconds on a timed board).
    // Never on the pet-trial board.
    bool isEndPlay() const;
    // Ticks every count-down piece once (not during the bonus phase, nor
    // twice in a player round); one that runs out in a level not won starts
    // its removal with delay code 0. One UPDATE_PIECE record per piece.
    std::vector<GameModel_ItemUpdateInfo> checkCountDownPieceItem();
    // How far the goal is reached, in percent, not capped at 100. A target
    // of 0 counts as reached (100); item goals give the mean of their terms,
    // 0 when there is none.
    int getTargetGoalPercent() const;

    // ---- boss and dream-block skills (GameModel_Chessboard_Boss.cpp) ------------
    // Fires the highest boss stage the goal percent reached, once per stage
    // and never a lower one later; the cells it changed.
    std::vector<GameModel_ItemUpdateInfo> doBossSkills();
    // The same with the (type, level, count) triples of the dream level.
    std::vector<GameModel_ItemUpdateInfo> doDreamBlockSkills();
    // Turns `count` random jewels outside covers (plain ones first) into the
    // piece `type` with special `level`, or covers them (SKY_COVER and
    // SKY_LOCK).
    std::vector<GameModel_ItemUpdateInfo> findItemToDoSkills(int type, int level, int count);

    // ---- bonus phase (GameModel_Chessboard_Bonus.cpp) ---------------------------
    // The bonus phase a won level enters (a GameModel_HeroMode: moves or
    // seconds left, only specials left, or neither); stored in m_nHeroMode.
    int enterHeroMode();
    // Turns the moves or seconds left into specials, listed in
    // m_vRoundEndUpdates; always 0.
    int startHeroModeStep();
    // Spends one move (two seconds) for one special made; with last true
    // spends everything left. Posts the step change.
    void doHeroModeItemSkillOnce(bool last);
    // Sets off the next batch of specials; false when none is left.
    bool doHeroModeStep();

    // ---- pets (GameModel_Chessboard_Pet.cpp) ------------------------------------
    static constexpr const char* s_szPetStatus = "notify_chessboard_update_pet_status";
    // PET_STATUS_COLLECTING: tells the current pet when jewels of its colour
    // are being removed; any other status is passed to every pet. Not on the
    // pet trial.
    void checkPetAniStatus(int status);
    // Adds the current pet's battle-score percent of the round score to the
    // score; returns the bonus (0 without a pet).
    int addPetAdditionScore();
    // Chooses the skill's target cells and starts their removals; no target
    // when the skill has no entry or the board no candidate.
    GameModel_PetUsingSkillInfo pet_usingSkill(int petId, int skill);

    // ---- fields -----------------------------------------------------------------
    std::vector<GameModel_ChessCell> m_vCells;          // row-major, x + y * m_nCols
    std::vector<GameModel_ChessCell_Item> m_vNewItems;  // pieces dealt by the current drop
    std::vector<GameModel_ChessItemDropInfo> m_vDropInfos;
    std::vector<uint8_t> m_vSweetieDropCells;    // (x, y) pairs
    std::vector<uint8_t> m_vSweetieTargetCells;  // (x, y) pairs
    // Possible moves: byte 0 the direction code of the mover (DIR_NONE for a
    // special pair), then the (x, y) pairs of the cells, the mover first.
    std::vector<std::vector<uint8_t>> m_vCanRemoveList;
    std::vector<GameModel_PieceRemove> m_vRemoveRuns;
    std::vector<GameModel_PieceRemove_alone> m_vRemoveAlone;
    std::vector<GameModel_AniInfo> m_vAniInfos;
    std::vector<GameModel_SkyMoveInfo> m_vSkyMoves;
    std::vector<GameModel_ItemUpdateInfo> m_vItemUpdates;
    std::vector<GameModel_ItemUpdateInfo> m_vAutoActionUpdates;
    std::vector<GameModel_ItemUpdateInfo> m_vRoundEndUpdates;
    std::vector<uint8_t> m_vDropRates;  // (item type, special kind, weight) triples
    std::vector<uint8_t> m_vKeepGoals;  // (item type, special kind, count) triples
    std::vector<uint8_t> m_vDropRules;  // (item type, special kind) pairs
    std::vector<uint8_t> m_vUsableProps;
    std::vector<GameModel_UnderGroundInfo> m_vUnderGround;
    std::vector<GameModel_UnderGroundInfo> m_vUnderGroundFound;
    GameModel_GoalInfo m_goalInfo;
    int32_t m_nComboCount = 0;
    bool m_bCountDownExploded = false;
    uint16_t m_nStepLimit = 0;
    uint16_t m_nExtraSteps = 0;
    uint16_t m_nStepsUsed = 0;
    int16_t m_nSecondsLeft = 0;
    uint16_t m_nBossId = 0;
    uint8_t m_nLastColorPieceColor = 0;
    bool m_bSpreaderHit = false;
    uint16_t m_nMapId = 0;
    // One, two and three stars, and the score at which the bar is full.
    int32_t m_nStarScores[4] = {0, 0, 0, 0};
    uint16_t m_nStarPercents[4] = {0, 0, 0, 0};
    int16_t m_nCascade = 0;
    uint32_t m_nScore = 0;
    uint32_t m_nRoundScore = 0;
    int32_t m_nHeroMode = HERO_NONE;
    int32_t m_nSkillStage = 0;
    HideLevelPointInfo* m_pHideLevelInfo = nullptr;  // not owned
    bool m_bPetTrial = false;
    bool m_bArena = false;
    bool m_bDream = false;

private:
    bool isOnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_nCols && y < m_nRows; }
    // The cell at a position on the board (loops over the board's cells).
    const GameModel_ChessCell& cellAt(int x, int y) const { return m_vCells[static_cast<size_t>(x + y * m_nCols)]; }
    // Moves one item between the two cells of a reshuffle exchange.
    void exchangeItems(int index1, int index2);
    // getAroundPieceXY without the list: at most four cells, in place.
    struct Neighbours {
        std::pair<int8_t, int8_t> cells[4];
        int count = 0;
        std::pair<int8_t, int8_t>* begin() { return cells; }
        std::pair<int8_t, int8_t>* end() { return cells + count; }
        const std::pair<int8_t, int8_t>* begin() const { return cells; }
        const std::pair<int8_t, int8_t>* end() const { return cells + count; }
    };
    Neighbours aroundPieces(int x, int y) const;
    // Storage a round fills, reserved when the board is made.
    void reserveRoundStorage();
    // Fills m_vCanRemoveList from m_possibleMoves, entry k with the move
    // m_vMoveOrder[k] names.
    void publishPossibleMoves();
    // The drop computation into `drops` from index `first` on (the records
    // there are written over) and the new pieces of its records; true when
    // `drops` is not empty.
    bool computeDrop(std::vector<GameModel_ChessItemDropInfo>& drops, size_t first);

    // The cells as the run finder and the move search read them, brought up
    // to date from the cells before each search.
    GameModel_MatchGrid m_matchGrid;
    // The moves of the last searched state, before the shuffle.
    GameModel_PossibleMoves m_possibleMoves;
    // Byte strings of earlier move lists, reused by the next list.
    std::vector<std::vector<uint8_t>> m_vMoveEntrySpares;
    // The shuffled order of the moves the list is written in.
    std::vector<uint16_t> m_vMoveOrder;
    // The drop computation with its per-cell state, and the records of
    // earlier drops whose storage the next drop reuses.
    GameModel_DropComputation m_dropComputation;
    std::vector<GameModel_ChessItemDropInfo> m_vDropInfoSpares;
    // A piece on its way in piece_autoDrop_refresh.
    struct Carried {
        GameModel_ChessCell_Item item;
        GameModel_ChessCell_Sky sky;
        bool valid = false;
    };
    std::vector<Carried> m_vCarried;
    // Scratch lists of the rules, kept so that a round allocates nothing.
    struct HitSource {
        int x;
        int y;
        int delay;
    };
    std::vector<HitSource> m_vRunHits;
    std::vector<HitSource> m_vSingleHits;
    std::vector<t_chess_pos> m_vPosScratch;
    std::vector<size_t> m_vIndexScratch;
    std::vector<uint8_t> m_vColourScratch;
    // The run finder's runs along the rows and up the columns, and the grid
    // version of the last state it found without a run.
    std::vector<GameModel_PieceRemove> m_vRowRuns;
    std::vector<GameModel_PieceRemove> m_vColumnRuns;
    bool m_bNoRunsKnown = false;
    uint64_t m_nNoRunsVersion = 0;
};
