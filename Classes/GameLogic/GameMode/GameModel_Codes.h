#pragma once
// The codes of the board model, one enum per set. Level rows, the round
// records and the board view store and read them as numbers, so every value
// stays as it is; the fields that hold them are plain bytes.

#include <cstdint>

// Item types: m_nType of a cell's piece. Rates, forced drops and kept
// pieces name pieces by these types; goals name them, the layer types below
// and ITEM_HIDDEN_TARGET, which share one number space with them.
enum GameModel_ItemType : uint8_t {
    ITEM_EMPTY = 0,
    // The six jewel colours, the only types that match.
    ITEM_COLOUR_FIRST = 1,
    ITEM_COLOUR_LAST = 6,
    // Clears one colour when it goes off; always a special jewel.
    ITEM_COLOUR_PIECE = 7,
    // Obstacles and other pieces. Types 9, 10 and 15 are pinned: neither
    // swapped, touched nor moved.
    ITEM_BLOCK_TWO_HITS = 8,     // also hit by a single removal next to it
    ITEM_SPREADER = 9,           // takes a neighbouring jewel at round end
    ITEM_BLOCK_THREE_HITS = 10,  // hit only by runs next to it
    ITEM_COLLECTABLE = 12,       // never removed; leaves the board at an exit cell
    ITEM_COUNTDOWN = 14,         // its special byte counts the rounds left
    ITEM_COVER_THROWER = 15,     // not hit by neighbours; covers a neighbour at round end
    ITEM_HIDDEN_TARGET = 18,     // a target under ground tiles; its goal counts uncovered ones
    ITEM_ADD_MOVES = 23,         // adds its special byte in moves when removed
    ITEM_ADD_SECONDS = 24,       // adds its special byte in seconds when removed
    // Goal types of dream levels that never grow at round end; the count of
    // ITEM_DREAM_REWARD is added to the dream run's reward.
    ITEM_DREAM_REWARD = 25,
    ITEM_DREAM_GOAL = 26,
    // Types the board view alone draws (the armatures "play_ani_<type>");
    // never the type of a piece.
    ITEM_PORTAL_MARK = 17,        // the mark on a portal's entrance and exit cells
    ITEM_COLLECTABLE_BOX = 19,    // the box on a collectable's exit cell; the backdrop of its goal icon
    ITEM_COLLECTABLE_ENTRY = 22,  // the mark below a position where collectables enter the board
    // The random placeholder of a level row (written -1), dealt by the first
    // fill.
    ITEM_RANDOM = 255,
};

// Special kinds: m_nSpecial of a jewel, and the kind a run makes
// (m_nFusionKind: row, column, area or colour). A run that makes
// SPECIAL_COLOUR leaves a colour piece of kind SPECIAL_PLAIN.
enum GameModel_SpecialKind : uint8_t {
    SPECIAL_PLAIN = 0,
    SPECIAL_ROW = 1,       // clears its row
    SPECIAL_COLUMN = 2,    // clears its column
    SPECIAL_AREA = 3,      // clears the 3 x 3 square around it
    SPECIAL_DIAGONAL = 4,  // clears both diagonals through it
    SPECIAL_COLOUR = 5,
};

// Layer types: m_nType of a cell's ground tile and sky layer.
enum GameModel_LayerType : uint8_t {
    LAYER_NONE = 0,
    SKY_COVER = 11,    // blocks matching, moves with its piece, crawls at round end
    SKY_LOCK = 13,     // pins its piece, which still matches
    GROUND_TILE = 16,  // breaks when the piece above it is removed
};

// Terrain kinds: m_nKind of a cell's terrain. A level row's map column
// writes these, or GROUND_TILE for a playable cell with a ground tile.
enum GameModel_TerrainKind : uint8_t {
    TERRAIN_PLAYABLE = 0,
    TERRAIN_HOLE = 1,        // no cell there
    TERRAIN_BIRTHPLACE = 2,  // no playable cell; new pieces enter the board from it
};

// Direction codes, one bit each, named by their step (x to the right, y
// upwards): the neighbour a cell takes its pieces from, the neighbour a
// swapped piece moves to, the mover of a possible move.
enum GameModel_Direction : uint8_t {
    DIR_NONE = 0,
    DIR_UP = 1,
    DIR_RIGHT = 2,
    DIR_DOWN = 4,
    DIR_LEFT = 8,
    DIR_UP_RIGHT = 16,
    DIR_DOWN_RIGHT = 32,
    DIR_UP_LEFT = 64,
    DIR_DOWN_LEFT = 128,
};

// The keypad digits by which a level row's dir column names a neighbour:
// 1 2 3 the row above, 4 and 5 beside, 6 7 8 the row below; 0 none.
enum GameModel_DirDigit : uint8_t {
    DIGIT_NONE = 0,
    DIGIT_UP_LEFT = 1,
    DIGIT_UP = 2,
    DIGIT_UP_RIGHT = 3,
    DIGIT_LEFT = 4,
    DIGIT_RIGHT = 5,
    DIGIT_DOWN_LEFT = 6,
    DIGIT_DOWN = 7,
    DIGIT_DOWN_RIGHT = 8,
};

// Portal codes: ten times the keypad digit whose step they take. A portal
// exit holds its code and the x and y of its entrance as its three entries.
enum GameModel_PortalCode : uint8_t {
    PORTAL_UP = 20,
    PORTAL_LEFT = 40,
    PORTAL_RIGHT = 50,
    PORTAL_DOWN = 70,
};

// m_nPortalRole of a terrain.
enum GameModel_PortalRole : uint8_t {
    PORTAL_NONE = 0,
    PORTAL_ENTRANCE = 1,
    PORTAL_EXIT = 2,
};

// Move modes: m_nMoveMode of a piece, the state of a drop pass.
enum GameModel_MoveMode : uint8_t {
    MOVE_BLOCKED = 0,  // a hole, a piece that cannot move, or an empty cell no feeder reaches
    MOVE_MOVABLE = 1,  // holds a piece that can move
    MOVE_EMPTY = 2,    // empty and waiting for a piece
    MOVE_FILLED = 3,   // given a piece in this pass; passes it on like a full cell
    MOVE_SOURCE = 4,   // a birthplace, or any position off the board
};

// The drop pass's state of a terrain: m_nFeedState, and the pull mask
// m_nPullDirs, which the side directions that claim the cell are added to.
enum GameModel_FeedState : uint8_t {
    FEED_NONE = 0,
    FEED_REACHES_SOURCE = 2,  // the chain of main feeders from the cell ends at a source
};
enum GameModel_PullMask : uint8_t {
    PULL_ANY = 0,   // the cell may feed any neighbour
    PULL_MAIN = 1,  // the cell is the main feeder of an empty cell
};

// Reshuffle roles: m_nLayout of a piece.
enum GameModel_LayoutRole : uint8_t {
    LAYOUT_SHUFFLED = 0,  // takes part in a reshuffle
    LAYOUT_FIXED = 1,     // fixed by the level's layout
    LAYOUT_STAYS = 2,     // stays in place
};

// m_nDeleteMode of a piece within a removal step.
enum GameModel_DeleteMode : uint8_t {
    DELETE_NORMAL = 0,
    DELETE_KEPT = 1,   // the pivot of a run that becomes a special: removals leave it
    DELETE_ALONE = 2,  // removed silently on its own (the two cells of a combination)
};

// Removal delay codes: 0 to 99 are steps of a removal; this code and above
// mean set off by a colour piece (d * 1000 + this for one set off with d).
constexpr int DELAY_COLOUR_PIECE = 100;

// m_nSource of a single removal.
enum GameModel_RemoveSource : uint8_t {
    REMOVED_BY_BOARD = 0,
    REMOVED_BY_PET = 1,
};

// m_nKind of an effect record (GameModel_AniInfo).
enum GameModel_EffectKind : uint8_t {
    EFFECT_ROW = 1,          // a beam through the row
    EFFECT_COLUMN = 2,       // a beam through the column
    EFFECT_AREA = 3,         // a blast centred on the cell
    EFFECT_DIAGONALS = 4,    // a diagonal cross through the cell
    EFFECT_WHOLE_BOARD = 5,  // two colour pieces swapped together
};

// m_nKind of a changed-cell record (GameModel_ItemUpdateInfo).
enum GameModel_UpdateKind : uint8_t {
    UPDATE_PIECE = 6,  // the piece changed without being removed
    UPDATE_SKY = 8,    // the sky layer was added or changed
};

// m_nCode of a swap result: a swap that removed nothing, one that made runs,
// or the combination of two swapped specials (A the cell the swap started
// from, B the cell the moved piece reached).
enum GameModel_SwapCode : uint8_t {
    SWAP_NONE = 0,
    SWAP_RUNS = 1,
    SWAP_LINE_BANDS = 6,          // two lines, or a line and an area: row and column bands through B
    SWAP_DIAGONALS_ROW = 8,       // a diagonal piece and a row remover
    SWAP_DIAGONALS_COLUMN = 9,    // a diagonal piece and a column remover
    SWAP_TWO_DIAGONALS = 10,      // area, diagonals, row and column through B
    SWAP_TWO_AREAS = 11,          // the 5 x 5 square around B
    SWAP_DIAGONALS_AREA = 12,     // diagonals and the 3 x 3 square
    SWAP_TWO_COLOUR_PIECES = 13,  // the whole board
    SWAP_COLOUR_PLAIN = 14,       // a colour piece and a plain jewel: that colour
    SWAP_COLOUR_SPECIAL = 15,     // a colour piece and a special: that colour, all turned special
};

// m_nKind of a goal record.
enum GameModel_GoalKind : uint8_t {
    GOAL_SCORE = 0,
    GOAL_ITEMS = 1,
};

// How a removed cell's score relates to the item goals.
enum GameModel_GoalRelation : uint8_t {
    GOAL_RELATION_NONE = 0,
    GOAL_RELATION_PIECE = 1,   // the removed piece or layer counts for an item goal
    GOAL_RELATION_GROUND = 2,  // the ground tile below counts for an item goal
};

// m_nHeroMode: the bonus phase of a won level.
enum GameModel_HeroMode : uint8_t {
    HERO_NONE = 0,
    HERO_MOVES_LEFT = 1,     // moves (seconds on a hidden level) turn into specials
    HERO_SPECIALS_LEFT = 2,  // no moves left, but specials are on the board
};

// The pet status that tells the pet its jewels are being removed; every
// other status is passed on as it is.
constexpr int PET_STATUS_COLLECTING = 1;

// The shapes of a pet skill's shots.
enum GameModel_PetShot : uint8_t {
    PET_SHOT_SINGLE = 0,
    PET_SHOT_ROW = 1,
    PET_SHOT_COLUMN = 2,
    PET_SHOT_AREA = 3,
    PET_SHOT_DIAGONALS = 4,
};
