#include <gmock/gmock.h>

#include "BoardViewFixture.h"
#include "FramePixels.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "backend_sdl/SdlView.h"

namespace {

// The board drawn offscreen by the desktop backend and read back.
class ClipNodeScreenshotTest : public BoardViewTest {
protected:
    eng::GLView* makeView() override {
        m_view = eng::SdlView::createOffscreen("clip screenshot", 1280, 1280);
        return m_view;
    }
    // The pixel at design point (x, y) of the frame drawn last.
    Rgb pixelAt(int x, int y) {
        FramePixels frame;
        if (!frame.read(m_view, 1280, 1280)) {
            ADD_FAILURE() << "no frame to read";
        }
        return frame.at(x, y);
    }
    eng::SdlView* m_view = nullptr;
};

TEST_F(ClipNodeScreenshotTest, OnlyTheHalfOverTheClippedTileIsPainted) {
    // A 3 x 3 board centred at (640, 640): tile (x, y) spans 523 + 78 x.
    ASSERT_TRUE(loadGrid("1 2 3\n5 4 6\n3 1 2"));
    ASSERT_NE(makeBoardView(), nullptr);
    auto* piece = dynamic_cast<GameWidget_ChessPiece*>(m_pView->getItem(0, 1, 6));  // a blue jewel
    ASSERT_NE(piece, nullptr);
    piece->setPositionX(piece->getPositionX() + 39);
    const Rgb blue{0x1e, 0x88, 0xe5};
    const Rgb tile{0x79, 0x86, 0xcb};  // "chessboard_1.png" of an even cell
    // Near the left edge of tile (1, 1), beside its own jewel, and in the
    // right half of tile (0, 1).
    const int pastEdgeX = 523 + 78 + 3, insideX = 523 + 60, rowY = 523 + 78 + 39;

    step();
    EXPECT_PRED2(near, pixelAt(pastEdgeX, rowY), blue) << "drawn whole, the jewel reaches over the edge";

    piece->setClipIn(0, 1);
    step();
    const Rgb cut = pixelAt(pastEdgeX, rowY);
    EXPECT_FALSE(near(cut, blue)) << cut;
    EXPECT_PRED2(near, cut, tile);
    EXPECT_PRED2(near, pixelAt(insideX, rowY), blue);
}

}  // namespace
