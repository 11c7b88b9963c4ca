// The top bar, its goal icons and its boss and role figures drawn offscreen
// by the desktop backend and checked by their pixels. TOPBOX_SCREENSHOTS=
// <folder> keeps the pictures for a look (topbox_portrait.png,
// topbox_landscape.png, topbox_dream.png, goal_pieces.png).

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_GoalPiece.h"
#include "TopBoxFixture.h"
#include "FramePixels.h"
#include "backend_sdl/SdlView.h"
#include "render/Image.h"
#include "ui/Layout.h"

namespace {

// The placeholders are drawn with some blending at their rims.
bool near6(const Rgb& a, const Rgb& b) { return nearWithin(a, b, 6); }

// The placeholder colours of the sample art families, and the bar's panel
// (42, 26, 74: opaque in portrait, at opacity 220 over the black screen in
// landscape).
const Rgb kRing{0xff, 0xca, 0x28};
const Rgb kRingBase{0x39, 0x49, 0xab};
const Rgb kPortraitPanel{42, 26, 74};
const Rgb kPanel{36, 22, 64};
const Rgb kBlack{0, 0, 0};
const Rgb kWitch{0x7b, 0x1f, 0xa2};
const Rgb kRole{0x26, 0xc6, 0xda};

class TopBoxScreenshotTest : public TopBoxTest {
protected:
    eng::GLView* makeView() override {
        m_view = eng::SdlView::createOffscreen("top bar screenshot", 1280, 1280);
        return m_view;
    }
    // Draws a frame, reads it back and keeps it when asked to.
    void shoot(const std::string& name) {
        step();
        ASSERT_TRUE(m_frame.read(m_view, 1280, 1280));
        if (const char* folder = std::getenv("TOPBOX_SCREENSHOTS")) {
            eng::Image* image = new eng::Image();
            ASSERT_TRUE(image->initWithRawData(m_frame.rgba().data(), m_frame.rgba().size(), 1280, 1280));
            EXPECT_TRUE(image->saveToFile((std::filesystem::path(folder) / name).string()));
            image->release();
        }
    }
    // The pixel at design point (x, y) of the last shot, origin bottom-left.
    Rgb pixelAt(int x, int y) const { return m_frame.at(x, y); }
    // How many pixels of the rectangle have the colour.
    int count(const Rgb& colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near6(m_frame.at(x, y), colour) ? 1 : 0;
        return n;
    }
    eng::SdlView* m_view = nullptr;
    FramePixels m_frame;
};

TEST_F(TopBoxScreenshotTest, APortraitBarShowsTheRingFilledToTheScoreAndTheRole) {
    ASSERT_TRUE(loadLevel(2));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    // Goals at 5 and 3 of 12; the score at half the ring.
    collect({5, 3});
    score(1280);  // between the first two stars (800 and 1600): 20 + 480 / 800 x 50 = 50 %
    bar->refresh_goal(&m_board, false);
    bar->refresh_steps(&m_board);
    advance(0.5);
    shoot("topbox_portrait.png");

    // The bar spans y 1080 to 1280, x 0 to 720; nothing beyond it.
    EXPECT_PRED2(near6, pixelAt(360, 1090), kPortraitPanel) << pixelAt(360, 1090);
    EXPECT_PRED2(near6, pixelAt(900, 1200), kBlack);
    EXPECT_PRED2(near6, pixelAt(360, 1000), kBlack);
    // The ring's centre is at (415, 1160): filled from its left end up to
    // the top (the points at 0 and 0.35 of the half turn), only its
    // background at 0.8 (clear of the star plates and the light).
    EXPECT_PRED2(near6, pixelAt(306, 1162), kRing) << pixelAt(306, 1162);
    EXPECT_PRED2(near6, pixelAt(365, 1257), kRing) << pixelAt(365, 1257);
    EXPECT_PRED2(near6, pixelAt(503, 1224), kRingBase) << pixelAt(503, 1224);
    // The role figure stands on the character panel (x 580 to 720).
    EXPECT_GT(count(kRole, 580, 1080, 720, 1280), 2000);
    EXPECT_EQ(count(kRole, 0, 1080, 580, 1280), 0);
}

TEST_F(TopBoxScreenshotTest, ALandscapeBarIsAStripAlongTheLeftWithTheBossFacingTheBoard) {
    ASSERT_TRUE(loadLevel(21));
    GameWidget_TopBox* bar = makeBar(1280, 720);
    ASSERT_NE(bar, nullptr);
    score(4400);  // past half: the damaged look
    bar->refresh_goal(&m_board, false);
    bar->refresh_steps(&m_board);
    advance(0.5);
    shoot("topbox_landscape.png");
    // The strip: 200 wide, 720 tall from the bottom.
    EXPECT_PRED2(near6, pixelAt(10, 300), kPanel) << pixelAt(10, 300);
    EXPECT_PRED2(near6, pixelAt(260, 400), kBlack);
    EXPECT_PRED2(near6, pixelAt(100, 900), kBlack);
    // The damaged boss (grey) on the character panel at the strip's top.
    EXPECT_GT(count(Rgb{0x9e, 0x9e, 0x9e}, 0, 520, 200, 720), 1500);
    EXPECT_EQ(count(kWitch, 0, 520, 200, 720), 0);
}

TEST_F(TopBoxScreenshotTest, ADreamBarShowsItsSceneOverTheBackgroundWithTheProgressBar) {
    ASSERT_TRUE(loadDream(3, 2));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    advance(2.0);  // the start animation
    bar->showDreamWidget(true, true, 0.4f);
    collect({5, 5, 5});
    bar->refresh_goal(&m_board, false);
    bar->refresh_steps(&m_board);
    advance(1.5);
    shoot("topbox_dream.png");
    // The bar's origin is the screen's top middle (360, 1280); the layout
    // hangs down to 1020, the scene background behind it.
    const Rgb background = pixelAt(540, 1240);
    EXPECT_FALSE(near6(background, kBlack)) << background;
    EXPECT_PRED2(near6, pixelAt(360, 1000), kBlack);
    // The progress bar along the layout's bottom (x 160 to 560, y 1034 to
    // 1060): half filled.
    const Rgb fill{0xab, 0x47, 0xbc};
    EXPECT_PRED2(near6, pixelAt(220, 1047), fill) << pixelAt(220, 1047);
    EXPECT_FALSE(near6(pixelAt(500, 1047), fill)) << pixelAt(500, 1047);
    // The scene armature (green) grew to its stage above the middle.
    EXPECT_GT(count(Rgb{0x66, 0xbb, 0x6a}, 260, 1060, 460, 1280), 2000);
}

TEST_F(TopBoxScreenshotTest, GoalIconsAndCountsReadAsTheirPieces) {
    const int types[] = {3, 12, 16};
    for (int i = 0; i < 3; ++i) {
        eng::Node* icon = GameWidget_GoalPiece::createPieceIcon(types[i], 0);
        ASSERT_NE(icon, nullptr);
        icon->setScale(2.0f);
        icon->setPosition(200 + 300 * i, 1000);
        scene()->addChild(icon);
    }
    const int counts[][2] = {{4, 10}, {10, 10}};
    for (int i = 0; i < 2; ++i) {
        GameWidget_GoalPiece* node = GameWidget_GoalPiece::create();
        ASSERT_NE(node, nullptr);
        node->setType(5, 0);
        node->refresh(counts[i][0], counts[i][1]);
        node->setScale(2.0f);
        node->setPosition(300 + 400 * i, 400);
        scene()->addChild(node);
    }
    advance(0.5);
    shoot("goal_pieces.png");
    // A yellow jewel (type 3) in the first holder, the blue one of type 5
    // in both counts.
    EXPECT_PRED2(near6, pixelAt(200, 1000), (Rgb{0xfd, 0xd8, 0x35})) << pixelAt(200, 1000);
    EXPECT_GT(count(Rgb{0x1e, 0x88, 0xe5}, 300, 400, 500, 600), 3000);
    EXPECT_GT(count(Rgb{0x1e, 0x88, 0xe5}, 700, 400, 900, 600), 3000);
    // The met count's tick at the icon's lower right corner (about (830,
    // 506)), the other count without one.
    const Rgb tick{0x43, 0xa0, 0x47};
    EXPECT_GT(count(tick, 790, 470, 870, 550), 1500);
    EXPECT_EQ(count(tick, 390, 470, 470, 550), 0);
}

}  // namespace
