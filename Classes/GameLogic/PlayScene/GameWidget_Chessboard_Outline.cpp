// The frame along the border between playable cells and the rest (holes,
// birthplaces and the outside of the board), made of corner and edge
// sprites centred on the grid's vertices.

#include <cstdio>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "render/Sprite.h"

namespace {

enum : int { kInnerCorner = 3, kEdge = 4, kOuterCorner = 5 };

struct OutlinePiece {
    int n;  // frame number
    int r;  // quarter turns clockwise
    int f;  // flipped vertically
};

// The sprites of a vertex by its open mask (1 above left, 2 above right, 4
// below right, 8 below left), in the order they are added.
struct VertexSprites {
    int count;
    OutlinePiece pieces[3];
};

const VertexSprites s_byOpenMask[16] = {
    /* 0 */ {0, {}},
    /* 1 */ {1, {{kInnerCorner, 2, 0}}},
    /* 2 */ {1, {{kInnerCorner, 3, 0}}},
    /* 3 */ {2, {{kEdge, 2, 0}, {kEdge, 0, 1}}},
    /* 4 */ {1, {{kInnerCorner, 0, 0}}},
    /* 5 */ {2, {{kInnerCorner, 0, 0}, {kInnerCorner, 2, 0}}},
    /* 6 */ {2, {{kEdge, 3, 0}, {kEdge, 1, 1}}},
    /* 7 */ {3, {{kEdge, 1, 1}, {kOuterCorner, 1, 0}, {kEdge, 2, 0}}},
    /* 8 */ {1, {{kInnerCorner, 1, 0}}},
    /* 9 */ {2, {{kEdge, 3, 1}, {kEdge, 1, 0}}},
    /* 10 */ {2, {{kInnerCorner, 1, 0}, {kInnerCorner, 3, 0}}},
    /* 11 */ {3, {{kEdge, 1, 0}, {kOuterCorner, 0, 0}, {kEdge, 0, 1}}},
    /* 12 */ {2, {{kEdge, 2, 1}, {kEdge, 0, 0}}},
    /* 13 */ {3, {{kEdge, 3, 1}, {kOuterCorner, 3, 0}, {kEdge, 0, 0}}},
    /* 14 */ {3, {{kEdge, 2, 1}, {kOuterCorner, 2, 0}, {kEdge, 3, 0}}},
    /* 15 */ {0, {}},
};

}  // namespace

eng::Sprite* chessboard_item_pattern_getSprite(int n, int r, bool f) {
    char name[32];
    std::snprintf(name, sizeof(name), "chessboard_%d.png", n);
    eng::Sprite* sprite = Vesk_UI_Helper::createSprite(name, Vesk_UI_Helper::kSpriteFromFrame);
    if (sprite) {
        sprite->setFlippedY(f);
        sprite->setRotation(static_cast<float>(r * 90));
    }
    return sprite;
}

void GameWidget_Chessboard::chessboard_setItem_pattern() {
    GameModel_Chessboard* board = getModel();
    if (!board || !m_pItemRoot) {
        return;
    }
    const int cols = board->getCols();
    const int rows = board->getRows();
    eng::Sprite* container = eng::Sprite::create();
    if (!container) {
        return;
    }
    container->setPosition(0, 0);

    // Holes, birthplaces and everything outside the board are open.
    auto isOpen = [board](int x, int y) {
        const GameModel_ChessCell* cell = board->getCellInfo(x, y);
        return !cell || cell->m_terrain.isEmpty();
    };
    auto addVertex = [&](int i, int j) {
        const int mask = (isOpen(i - 1, j) ? 1 : 0) | (isOpen(i, j) ? 2 : 0) | (isOpen(i, j - 1) ? 4 : 0) |
                         (isOpen(i - 1, j - 1) ? 8 : 0);
        const VertexSprites& sprites = s_byOpenMask[mask];
        for (int k = 0; k < sprites.count; ++k) {
            const OutlinePiece& piece = sprites.pieces[k];
            // The bottom-left corner of cell (i, j) is the vertex.
            addItemPattern_intersection(container, i, j, 3,
                                        chessboard_item_pattern_getSprite(piece.n, piece.r, piece.f != 0), 1);
        }
    };

    // The border first: the four corners, then the left, right, bottom and
    // top edges; then the inner vertices row by row.
    addVertex(0, 0);
    addVertex(cols, 0);
    addVertex(0, rows);
    addVertex(cols, rows);
    for (int j = 1; j < rows; ++j) addVertex(0, j);
    for (int j = 1; j < rows; ++j) addVertex(cols, j);
    for (int i = 1; i < cols; ++i) addVertex(i, 0);
    for (int i = 1; i < cols; ++i) addVertex(i, rows);
    for (int j = 1; j < rows; ++j) {
        for (int i = 1; i < cols; ++i) addVertex(i, j);
    }
    m_pItemRoot->addChild(container, ORDER_GRID);
}
