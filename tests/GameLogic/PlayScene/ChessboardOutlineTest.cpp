/*
 * Checks the outline drawn around the playable cells, sprite by sprite. A test loads a grid and
 * builds the view; outline() then reads the sprites out of the first node of the grid layer, and
 * byVertex() groups them by the cell corner they sit on. The expected values are triples (n, r,
 * f): the digit in the frame name, the quarter turns and the vertical flip. Vertex (i, j) is the
 * lower left corner of cell (i, j), so a board of w x h cells has vertices from (0, 0) to (w, h).
 */
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BoardViewFixture.h"
#include "render/Sprite.h"

namespace {

// One outline sprite: its vertex and its (n, r, f).
struct Piece {
    int i, j;
    int n, r, f;
    bool operator==(const Piece& o) const { return std::tie(i, j, n, r, f) == std::tie(o.i, o.j, o.n, o.r, o.f); }
};

// Lets gtest print a failed comparison as readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
    return os << "V(" << p.i << "," << p.j << ") (" << p.n << "," << p.r << "," << p.f << ")";
}

using Nrf = std::tuple<int, int, int>;

class ChessboardOutlineTest : public BoardViewTest {
protected:
    // The outline of the built board, in the container's child order.
    std::vector<Piece> outline() {
        std::vector<Piece> pieces;
        const std::vector<eng::Node*> grid = layer(Abs_ChessGame_Widget_Chessboard::ORDER_GRID);
        if (grid.empty()) {
            // ADD_FAILURE marks the test as failed and goes on; an ASSERT macro cannot be used in
            // a function that returns a value.
            ADD_FAILURE() << "no outline container";
            return pieces;
        }
        for (eng::Node* child : grid.front()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            const std::string frame = sprite->getFrameName();  // "chessboard_N.png"
            EXPECT_EQ(child->getTag(), 1);
            EXPECT_EQ(child->getLocalZOrder(), 1);
            // Positions are multiples of the cell size 78, so x = 312 is i = 4. The prefix
            // "chessboard_" is 11 characters long, which makes frame[11] the digit. A rotation of
            // 270 becomes r = 3.
            pieces.push_back(Piece{static_cast<int>(child->getPositionX()) / 78,
                                   static_cast<int>(child->getPositionY()) / 78, frame[11] - '0',
                                   static_cast<int>(child->getRotation()) / 90, sprite->isFlippedY() ? 1 : 0});
        }
        return pieces;
    }
    // The (n, r, f) of each vertex, in order.
    std::map<std::pair<int, int>, std::vector<Nrf>> byVertex() {
        std::map<std::pair<int, int>, std::vector<Nrf>> vertices;
        // A vertex without sprites gets no entry here. Reading it with [] gives an empty list, but
        // also adds the entry.
        for (const Piece& p : outline()) vertices[{p.i, p.j}].push_back(Nrf(p.n, p.r, p.f));
        return vertices;
    }
    // A grid of `rows` lines of `cols` jewels.
    static std::string fullGrid(int cols, int rows) {
        std::string grid;
        for (int y = 0; y < rows; ++y) {
            // Neighbours in a line differ by 1 and neighbours in a column by 2, modulo 6, so no
            // two touching jewels match. Nine columns start with 1 2 3 4 5 6 1 2 3, and the line
            // below with 3 4 5 6 1 2 3 4 5.
            for (int x = 0; x < cols; ++x) grid += std::to_string(1 + (x + 2 * y) % 6) + " ";
            grid += "\n";
        }
        return grid;
    }
};

// An outer corner is one straight piece for each of its two edges with the corner frame 5 between
// them. Its (4, 3, 1) is also in kLeftEdge, and its (4, 0, 0) is also on the bottom edge at (4,
// 0).
const std::vector<Nrf> kBottomLeft{Nrf(4, 3, 1), Nrf(5, 3, 0), Nrf(4, 0, 0)};
const std::vector<Nrf> kLeftEdge{Nrf(4, 3, 1), Nrf(4, 1, 0)};

TEST_F(ChessboardOutlineTest, AFullBoardHasFramedSidesAndNothingInside) {
    ASSERT_TRUE(loadGrid(fullGrid(9, 9)));
    ASSERT_NE(makeBoardView(), nullptr);
    // Four corners of 3 sprites and four sides of 8 vertices with 2 sprites each: 12 + 64 = 76.
    EXPECT_EQ(outline().size(), 4u * 3u + 4u * 8u * 2u);
    auto vertices = byVertex();
    auto at = [&vertices](int i, int j) { return vertices[std::make_pair(i, j)]; };
    EXPECT_EQ(at(0, 0), kBottomLeft);
    EXPECT_EQ(at(9, 0), (std::vector<Nrf>{Nrf(4, 2, 1), Nrf(5, 2, 0), Nrf(4, 3, 0)}));
    EXPECT_EQ(at(0, 9), (std::vector<Nrf>{Nrf(4, 1, 0), Nrf(5, 0, 0), Nrf(4, 0, 1)}));
    EXPECT_EQ(at(9, 9), (std::vector<Nrf>{Nrf(4, 1, 1), Nrf(5, 1, 0), Nrf(4, 2, 0)}));
    EXPECT_EQ(at(0, 4), kLeftEdge);
    EXPECT_EQ(at(9, 4), (std::vector<Nrf>{Nrf(4, 3, 0), Nrf(4, 1, 1)}));
    EXPECT_EQ(at(4, 0), (std::vector<Nrf>{Nrf(4, 2, 1), Nrf(4, 0, 0)}));
    EXPECT_EQ(at(4, 9), (std::vector<Nrf>{Nrf(4, 2, 0), Nrf(4, 0, 1)}));
    // Uses count() because [] would create the entry it asks about.
    EXPECT_EQ(vertices.count(std::make_pair(4, 4)), 0u);
}

TEST_F(ChessboardOutlineTest, TheBorderComesFirstThenTheInnerVerticesRowByRow) {
    // Two holes side by side in the middle row of a 4 x 3 board.
    ASSERT_TRUE(loadGrid(R"(
        1 2 3 4
        2 . . 5
        3 4 5 6
    )"));
    ASSERT_NE(makeBoardView(), nullptr);
    const std::vector<Piece> pieces = outline();
    std::vector<std::pair<int, int>> order;
    for (const Piece& p : pieces) {
        // Sprites of one vertex follow each other and fold into one entry; a vertex visited again
        // later would show up twice.
        if (order.empty() || order.back() != std::make_pair(p.i, p.j)) order.emplace_back(p.i, p.j);
    }
    using V = std::pair<int, int>;
    // The four corners come first, then the left and right sides, the bottom and top sides, and
    // last the inner vertices from the lowest row up.
    EXPECT_THAT(order, testing::ElementsAre(V(0, 0), V(4, 0), V(0, 3), V(4, 3), V(0, 1), V(0, 2), V(4, 1), V(4, 2),
                                            V(1, 0), V(2, 0), V(3, 0), V(1, 3), V(2, 3), V(3, 3), V(1, 1), V(2, 1),
                                            V(3, 1), V(1, 2), V(2, 2), V(3, 2)));
    // The six inner vertices hold 8 sprites: one inner corner at each end of the double hole,
    // above and below, and two straight pieces at (2, 1) and (2, 2), where the two holes meet.
    const std::vector<Piece> inner(pieces.end() - 8, pieces.end());
    EXPECT_THAT(inner, testing::ElementsAre(Piece{1, 1, 3, 3, 0}, Piece{2, 1, 4, 2, 0}, Piece{2, 1, 4, 0, 1},
                                            Piece{3, 1, 3, 2, 0}, Piece{1, 2, 3, 0, 0}, Piece{2, 2, 4, 2, 1},
                                            Piece{2, 2, 4, 0, 0}, Piece{3, 2, 3, 1, 0}));
}

TEST_F(ChessboardOutlineTest, NotchesCornersAndOpenColumnsTakeTheirMaskSprites) {
    struct Case {
        const char* what;
        std::string grid;
        std::pair<int, int> vertex;
        std::vector<Nrf> sprites;
    };
    const Case cases[] = {
        // A single hole at (2, 2) of a 5 x 5 board: an inner corner at each
        // of its four vertices.
        {"hole, top left", "1 2 3 4 5\n2 3 4 5 6\n3 4 . 6 1\n4 5 6 1 2\n5 6 1 2 3", {2, 3}, {Nrf(3, 0, 0)}},
        {"hole, top right", "1 2 3 4 5\n2 3 4 5 6\n3 4 . 6 1\n4 5 6 1 2\n5 6 1 2 3", {3, 3}, {Nrf(3, 1, 0)}},
        {"hole, bottom right", "1 2 3 4 5\n2 3 4 5 6\n3 4 . 6 1\n4 5 6 1 2\n5 6 1 2 3", {3, 2}, {Nrf(3, 2, 0)}},
        {"hole, bottom left", "1 2 3 4 5\n2 3 4 5 6\n3 4 . 6 1\n4 5 6 1 2\n5 6 1 2 3", {2, 2}, {Nrf(3, 3, 0)}},
        // An open left column: the left edge runs along x = w.
        {"open column, inner", ". 1 2\nB 2 3\n. 3 4", {1, 1}, {Nrf(4, 3, 1), Nrf(4, 1, 0)}},
        {"open column, corner", ". 1 2\nB 2 3\n. 3 4", {1, 0}, kBottomLeft},
        {"open column, outside", ". 1 2\nB 2 3\n. 3 4", {0, 1}, {}},
        // Two playable cells that touch only at a corner.
        {"diagonal pair", "1 .\n. 2", {1, 1}, {Nrf(3, 1, 0), Nrf(3, 3, 0)}},
        {"other diagonal", ". 1\n2 .", {1, 1}, {Nrf(3, 0, 0), Nrf(3, 2, 0)}},
        // A board 7 wide and 9 high closes its top edge at y = 9 h.
        {"tall board, top edge", fullGrid(7, 9), {3, 9}, {Nrf(4, 2, 0), Nrf(4, 0, 1)}},
        {"tall board, top right", fullGrid(7, 9), {7, 9}, {Nrf(4, 1, 1), Nrf(5, 1, 0), Nrf(4, 2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loadGrid(c.grid));
        ASSERT_NE(makeBoardView(), nullptr);
        auto vertices = byVertex();
        // For the case that expects no sprites the vertex has no entry, and [] returns the empty
        // list it is compared with.
        EXPECT_EQ(vertices[c.vertex], c.sprites);
        // Each case loads another grid, so the old view leaves the scene before the next one is
        // built.
        m_pView->removeFromParent();
        m_pView = nullptr;
    }
}

TEST_F(ChessboardOutlineTest, AMissingFrameLeavesOnlyThatSpriteOut) {
    // Has to happen before the view is built, because the outline asks for its frames at that
    // time.
    eng::SpriteFrameCache::getInstance()->removeSpriteFrameByName("chessboard_5.png");
    ASSERT_TRUE(loadGrid(fullGrid(9, 9)));
    ASSERT_NE(makeBoardView(), nullptr);
    // Each corner loses its one sprite of frame 5 and keeps two: 8 + 64 = 72. The sides do not use
    // that frame.
    EXPECT_EQ(outline().size(), 4u * 2u + 4u * 8u * 2u);
    EXPECT_EQ(byVertex()[std::make_pair(0, 0)], (std::vector<Nrf>{Nrf(4, 3, 1), Nrf(4, 0, 0)}));
    EXPECT_TRUE(log().contains("Invalid spriteFrameName: chessboard_5.png"));
    EXPECT_EQ(chessboard_item_pattern_getSprite(5, 0, false), nullptr);
    // The arguments are n, r and f in the order of the triples: r = 2 becomes 180 degrees, and f
    // flips along y alone.
    eng::Sprite* turned = chessboard_item_pattern_getSprite(3, 2, true);
    ASSERT_NE(turned, nullptr);
    EXPECT_FLOAT_EQ(turned->getRotation(), 180.0f);
    EXPECT_TRUE(turned->isFlippedY());
    EXPECT_FALSE(turned->isFlippedX());
}

}  // namespace
