// The board built from its model, layer by layer, and the builders that
// redraw one layer of a cell later.

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_AniHelper.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_SkyNode.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Sprite.h"

namespace {

// The hidden target's artwork is 624 points wide: eight cells.
constexpr float kUnderGroundArtWidth = 624.0f;

// How a portal mark is turned and shifted toward the edge the pieces pass.
struct PortalMark {
    // Compared with the cell's m_nPortalCode in refresh_board; a cell whose code matches no row
    // keeps its mark unturned and centred.
    int code;
    float rotation;
    eng::Vec2 shiftLeaving;   // role 1: the cell the pieces leave
    eng::Vec2 shiftEntering;  // role 2: the cell that takes them
};

// Moves a mark from the middle of its cell to the edge.
constexpr float kHalfCell = GameConfig_Play::s_nChessCellSize / 2;

// The code names the side the pieces come in by, with y growing upwards. PORTAL_UP means they
// travel down: they leave through the bottom edge of one cell (y - half) and enter through the top
// edge of the other (y + half). The two shifts of a row are therefore opposites, and
// getPieceDropEndAction relies on the same reading when it picks the bounce direction.
const PortalMark s_portalMarks[] = {
    {PORTAL_UP, -90.0f, eng::Vec2(0, -kHalfCell), eng::Vec2(0, kHalfCell)},
    {PORTAL_LEFT, 180.0f, eng::Vec2(kHalfCell, 0), eng::Vec2(-kHalfCell, 0)},
    {PORTAL_RIGHT, 0.0f, eng::Vec2(-kHalfCell, 0), eng::Vec2(kHalfCell, 0)},
    {PORTAL_DOWN, 90.0f, eng::Vec2(0, kHalfCell), eng::Vec2(0, -kHalfCell)},
};

void playFirstMovement(eng::Armature* armature) { armature->getAnimation()->playWithIndex(0); }

}  // namespace

// Rebuilds the whole view from the model, so it can be called again for a changed board. Nothing
// happens without a model or an item root. The fixed layers are built first and the pieces last,
// in a pass of their own.
void GameWidget_Chessboard::chessboard_init() {
    GameModel_Chessboard* board = getModel();
    if (!board || !m_pItemRoot) {
        return;
    }
    // The grid, target box and hidden target builders only add nodes and remove none, so a rebuild
    // depends on this clearing.
    m_pItemRoot->removeAllChildren();
    chessboard_setItem_pattern();
    refresh_boardGrid(1);
    add_SweetieTargetBox();
    chessboard_init_sprite_under_ground();
    refresh_board(ORDER_GROUND);
    refresh_board(ORDER_SKY);
    refresh_board(ORDER_PORTAL);
    refresh_board(ORDER_SWEETIE_ENTRY);
    for (int y = 0; y < board->getRows(); ++y) {
        for (int x = 0; x < board->getCols(); ++x) {
            GameModel_ChessCell* cell = board->getCellInfo(x, y);
            // Empty cells get no piece node. Position and tag use the same coordinates here
            // because the piece rests in its cell; the drop step passes two different pairs.
            if (cell && !cell->isEmpty()) {
                addItemEx(x, y, x, y, cell);
            }
        }
    }
}

// Styles up to 1 use one pair of tile images, higher ones the other pair.
void GameWidget_Chessboard::refresh_boardGrid(int style) {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    const char* even = style <= 1 ? "chessboard_1.png" : "chessboard_2_ex.png";
    const char* odd = style <= 1 ? "chessboard_0.png" : "chessboard_2.png";
    for (int y = 0; y < board->getRows(); ++y) {
        for (int x = 0; x < board->getCols(); ++x) {
            const GameModel_ChessCell* cell = board->getCellInfo(x, y);
            // Cells that cannot hold a piece get no tile, which leaves holes in the grid.
            if (!cell || !cell->m_terrain.canPlace()) {
                continue;
            }
            // The parity of x + y makes the checkerboard: (2, 2) gives 4 and the even tile, its
            // neighbour (3, 2) gives 5 and the odd one.
            addItem(x, y, Vesk_UI_Helper::createSprite((x + y) % 2 == 0 ? even : odd, Vesk_UI_Helper::kSpriteFromFrame),
                    ORDER_GRID);
        }
    }
}

void GameWidget_Chessboard::add_SweetieTargetBox() {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    const std::vector<uint8_t>& cells = board->m_vSweetieTargetCells;
    // The list is flat, x followed by y for each box. Testing i + 1 keeps an incomplete last pair
    // from being read: with five bytes the loop stops after the pairs at 0 and 2.
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        eng::Armature* box = GameWidget_AniHelper::createArmature("play_ani_", ITEM_COLLECTABLE_BOX);
        if (box) {
            GameWidget_AniHelper::playTypeMovement(box, ITEM_COLLECTABLE_BOX, 0);
            addItem(cells[i], cells[i + 1], box, ORDER_SWEETIE_TARGET);
        }
    }
}

void GameWidget_Chessboard::chessboard_init_sprite_under_ground() {
    GameModel_Chessboard* board = getModel();
    if (!board) {
        return;
    }
    for (const GameModel_UnderGroundInfo& target : board->m_vUnderGround) {
        if (target.m_nType != ITEM_HIDDEN_TARGET) {
            continue;
        }
        eng::Armature* armature = GameWidget_AniHelper::createArmature("play_ani_", ITEM_HIDDEN_TARGET);
        if (!armature) {
            continue;
        }
        playFirstMovement(armature);
        // The artwork lies flat, so a target taller than wide is turned by 90 degrees. A square
        // one stays unturned.
        const bool upright = target.m_nWidth < target.m_nHeight;
        const int span = upright ? target.m_nHeight : target.m_nWidth;
        armature->setRotation(upright ? 90.0f : 0.0f);
        // Scaled by the longer side only. A target of 2 by 4 cells has a span of 4, half of the
        // eight cells drawn, so the scale is 0.5.
        armature->setScale(static_cast<float>(span * GameConfig_Play::s_nChessCellSize) / kUnderGroundArtWidth);
        addItem(target.m_nX, target.m_nY, armature, ORDER_UNDER_GROUND);
        const eng::Vec2 first = getItemPos(target.m_nX, target.m_nY);
        const eng::Vec2 last = getItemPos(target.m_nX + target.m_nWidth - 1, target.m_nY + target.m_nHeight - 1);
        // Set after addItem, so that the midpoint of the covered cells replaces the first cell's
        // position. A 2 by 4 target at (3, 2) ends at (4, 5) and is centred on (3.5, 3.5).
        armature->setPosition((first + last) * 0.5f);
    }
}

// Redraws one layer over the whole board. Layers within 1 to 11 that have no case below are
// accepted and change nothing.
void GameWidget_Chessboard::refresh_board(int layer) {
    GameModel_Chessboard* board = getModel();
    if (!board || layer < 1 || layer > 11) {
        return;
    }
    for (int y = 0; y < board->getRows(); ++y) {
        for (int x = 0; x < board->getCols(); ++x) {
            GameModel_ChessCell* cell = board->getCellInfo(x, y);
            if (!cell) {
                continue;
            }
            switch (layer) {
            case ORDER_GROUND:
                chessboard_reset_sprite_ground(x, y, false);
                break;
            case ORDER_PIECE:
                // The existing node is updated in place rather than replaced; cells without a
                // piece node are skipped.
                if (auto* piece = dynamic_cast<GameWidget_ChessPiece*>(getItem(x, y, ORDER_PIECE))) {
                    piece->change(cell);
                }
                break;
            case ORDER_SKY:
                chessboard_reset_sprite_sky(x, y, false);
                break;
            case ORDER_PORTAL:
                if (cell->m_terrain.m_nPortalRole != PORTAL_NONE) {
                    // Removing the old mark first keeps repeated refreshes from stacking marks in
                    // the cell.
                    removeItem(x, y, ORDER_PORTAL);
                    eng::Armature* mark = GameWidget_AniHelper::createArmature("play_ani_", ITEM_PORTAL_MARK);
                    if (!mark) {
                        break;
                    }
                    addItem(x, y, mark, ORDER_PORTAL);
                    for (const PortalMark& portal : s_portalMarks) {
                        if (portal.code != cell->m_terrain.m_nPortalCode) {
                            continue;
                        }
                        const bool leaving = cell->m_terrain.m_nPortalRole == PORTAL_ENTRANCE;
                        mark->setRotation(portal.rotation);
                        // The shift is added to the position the mark has now, so it must follow
                        // addItem. An entrance with PORTAL_LEFT moves half a cell to the right.
                        mark->setPosition(mark->getPosition() + (leaving ? portal.shiftLeaving : portal.shiftEntering));
                    }
                    playFirstMovement(mark);
                }
                break;
            case ORDER_SWEETIE_ENTRY:
                // The cell above (the row above the board for the top
                // row) is a sweetie drop cell.
                if (board->isDropSpecialPiece(x, y + 1)) {
                    removeItem(x, y, ORDER_SWEETIE_ENTRY);
                    eng::Armature* entry = GameWidget_AniHelper::createArmature("play_ani_", ITEM_COLLECTABLE_ENTRY);
                    if (entry) {
                        addItem(x, y, entry, ORDER_SWEETIE_ENTRY);
                        playFirstMovement(entry);
                    }
                }
                break;
            default:
                break;
            }
        }
    }
}

// Redraws the ground of one cell. With ahead set it shows the level after the current hit while
// the model still holds the level before it, as runc_removeItem needs.
void GameWidget_Chessboard::chessboard_reset_sprite_ground(int x, int y, bool ahead) {
    // Removed before any test, so a ground that is no longer locked leaves the cell bare.
    removeItem(x, y, ORDER_GROUND);
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    if (!cell) {
        return;
    }
    const GameModel_ChessCell_Ground& ground = cell->m_ground;
    // At level 1 with ahead set, level 2 is tested and drawn; if level 2 no longer locks, nothing
    // is drawn.
    const int level = ground.m_nLevel + (ahead ? 1 : 0);
    if (ground.m_nType != GROUND_TILE || !ground.isLockForStatus(level)) {
        return;
    }
    eng::Armature* armature = GameWidget_AniHelper::createArmature("play_ani_", ground.m_nType);
    if (armature) {
        GameWidget_AniHelper::playTypeMovement(armature, ground.m_nType, level);
        addItem(x, y, armature, ORDER_GROUND);
    }
}

// The cover's counterpart of chessboard_reset_sprite_ground, with the same meaning of ahead, but
// drawing covers of any type other than 0.
void GameWidget_Chessboard::chessboard_reset_sprite_sky(int x, int y, bool ahead) {
    if (eng::Node* old = getItem(x, y, ORDER_SKY)) {
        old->removeFromParent();
    }
    const GameModel_ChessCell* cell = getCellInfo(x, y);
    if (!cell || cell->m_sky.m_nType == 0) {
        return;
    }
    const int level = cell->m_sky.m_nLevel + (ahead ? 1 : 0);
    if (!cell->m_sky.isLockForStatus(level)) {
        return;
    }
    GameWidget_SkyNode* sky = GameWidget_SkyNode::create();
    if (sky) {
        sky->changeSky(cell->m_sky.m_nType, level);
        addItem(x, y, sky, ORDER_SKY);
    }
}

// Creates a piece standing at (x, y) but tagged for (tagX, tagY), so a dropping piece can start at
// its source and already belong to the cell it lands in. A null cell gives a piece whose status is
// not set.
GameWidget_ChessPiece* GameWidget_Chessboard::addItemEx(int x, int y, int tagX, int tagY, GameModel_ChessCell* cell) {
    GameWidget_ChessPiece* piece = GameWidget_ChessPiece::create();
    if (!piece) {
        return nullptr;
    }
    if (cell) {
        // Only the item part of the cell is read, which lets the drop step pass a scratch cell
        // with nothing but m_item filled in.
        piece->changeStatus(cell->m_item.m_nType, cell->m_item.m_nSpecial);
    }
    addItem(x, y, tagX, tagY, piece, ORDER_PIECE);
    // A piece that could not be placed (its cell is off the board) is not
    // handed out.
    return piece->getParent() ? piece : nullptr;
}
