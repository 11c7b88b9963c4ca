/*
 * Builds small scenes from generated textures, renders them offscreen and compares pixels with
 * colours worked out by hand. The fixture fills the view with an opaque background and registers
 * named sprite frames; tests place nodes on top, call render() and read the result through at(),
 * in design points with y going up. Expected blends are source times alpha plus background times
 * the remainder. Tests that loop over cases remove their node after each render, because the cases
 * share one scene.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SdlTestScene.h"
#include "base/Log.h"
#include "core/Layer.h"
#include "core/LayerColor.h"
#include "platform/FileUtils.h"
#include "render/ClippingNode.h"
#include "render/Label.h"
#include "render/ProgressTimer.h"
#include "render/Scale9Sprite.h"
#include "render/ScreenCapture.h"
#include "render/Sprite.h"
#include "ui/Layout.h"

#include <filesystem>

namespace eng::test {
namespace {

// Texture colours are packed as RGBA with red in the highest byte and alpha in the lowest.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// Must stay equal to the colour of the layer added in SetUp(), since the probes use it to mean
// that nothing was drawn here.
const Rgb kBackground{40, 60, 200};

class SdlPainterTest : public SdlSceneTest {
protected:
    void SetUp() override {
        SdlSceneTest::SetUp();
        scene->addChild(LayerColor::create(Color4B(40, 60, 200, 255), kWidth, kHeight));
        addFrame("red.png", makeTexture("red", 8, 8, [](int, int) { return kRed; }));
        addFrame("green.png", makeTexture("green", 8, 8, [](int, int) { return kGreen; }));
        addFrame("white.png", makeTexture("white", 20, 4, [](int, int) { return kWhite; }));
        addFrame("square.png", makeTexture("square", 40, 40, [](int, int) { return kWhite; }));
        addFrame("split.png", makeTexture("split", 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; }));
        // split.png stored a quarter turn clockwise: its left half is the
        // top of the 4x8 region.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(makeTexture("turned", 4, 8, [](int, int y) { return y < 4 ? kRed : kGreen; }),
                                Rect(0, 0, 8, 4), true, Vec2::ZERO, Size(8, 4)),
            "turned.png");
        // A 4x4 picture trimmed out of an 8x8 one, its centre 2 points right
        // of and above the untrimmed centre.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(texture("red"), Rect(0, 0, 4, 4), false, Vec2(2, 2), Size(8, 8)), "trimmed.png");
        // Corners red, edges green, centre white.
        addFrame("frame9.png", makeTexture("frame9", 12, 12, [](int x, int y) {
                     // The outer four pixels on each side are edge: (1, 1) lies in two bands and
                     // is red, (1, 6) in one and is green, (6, 6) in none and is white. The
                     // nine-slice test relies on these 4-pixel bands.
                     const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
                     return edgeX && edgeY ? kRed : (edgeX || edgeY ? kGreen : kWhite);
                 }));
    }

    // Fetches a texture by the key it was made under, so that a second frame can share its pixels.
    static Texture2D* texture(const std::string& key) { return TextureCache::getInstance()->getTextureForKey(key); }

    // Puts the sprite's bottom-left corner at (x, y), so its covered area is easy to work out: an
    // 8x8 frame at (10, 90) with scale 2 fills 10..26 by 90..106. The frame must already be
    // registered. The scene receives the sprite; the returned pointer is for further changes
    // before rendering.
    Sprite* place(const std::string& frame, float x, float y, float scale = 1.0f) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr);
        s->setAnchorPoint(Vec2::ZERO);
        s->setPosition(Vec2(x, y));
        s->setScale(scale);
        scene->addChild(s);
        return s;
    }
};

// One pixel to check after a render, with the text that names it in a failure.
struct Probe {
    int x, y;
    Rgb expected;
    const char* what;
};

TEST_F(SdlPainterTest, AKnownSceneDrawsItsLayerSpritesNineSliceAndClippedChild) {
    place("red.png", 10, 90, 2.0f);
    // The flip mirrors the picture within its box, so the sprite still fills 40..56 by 90..98, now
    // with green on the left.
    place("split.png", 40, 90, 2.0f)->setFlippedX(true);
    Sprite* bar = Sprite::createWithSpriteFrameName("white.png");
    bar->setPosition(Vec2(80, 100));
    // The bar is 20x4 about its centre (80, 100). A quarter turn makes it cover 78..82 by 90..110,
    // which is why (80, 107) is lit and (72, 100) is not.
    bar->setRotation(90.0f);
    bar->setColor(Color3B(255, 255, 0));
    scene->addChild(bar);
    place("green.png", 110, 90, 2.0f)->setOpacity(128);
    LayerColor* veil = LayerColor::create(Color4B(255, 255, 255, 128), 10, 10);
    veil->setPosition(Vec2(140, 100));
    scene->addChild(veil);
    place("turned.png", 130, 60, 2.0f);
    // Turned a quarter clockwise about its centre (136, 10): its left (red)
    // half ends up on top.
    Sprite* upright = place("split.png", 128, 6, 2.0f);
    // Replaces the corner anchor and position that place() set, so that the sprite turns about its
    // centre. The 16x8 box then covers 132..140 by 2..18.
    upright->setAnchorPoint(Vec2(0.5f, 0.5f));
    upright->setPosition(Vec2(136, 10));
    upright->setRotation(90.0f);
    // The untrimmed box fills 130..146 by 30..46 with its centre at (138, 38). The offset of 2
    // doubles to 4, so the 8-point picture is centred on (142, 42) and the lower left stays empty.
    place("trimmed.png", 130, 30, 2.0f);

    // The rectangle marks the stretchable centre. At 40x24 the corners keep their 4 points, and
    // the panel covers 10..50 by 10..34 with a 32x16 white middle.
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrameName("frame9.png", Rect(4, 4, 4, 4));
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(Vec2(10, 10));
    panel->setContentSize(Size(40, 24));
    scene->addChild(panel);

    ui::Layout* clip = ui::Layout::create();
    clip->setContentSize(Size(20, 20));
    clip->setPosition(Vec2(70, 10));
    clip->setClippingEnabled(true);
    LayerColor* big = LayerColor::create(Color4B(255, 255, 255, 255), 60, 60);
    // Hangs over the clip on all sides: the child covers 50..110 by -10..50, of which only 70..90
    // by 10..30 may show.
    big->setPosition(Vec2(-20, -20));
    clip->addChild(big);
    scene->addChild(clip);
    render();

    // An opacity of 128 is slightly more than a half. Over the background this gives about (20,
    // 158, 100) for green and (148, 158, 228) for white.
    const double a = 128.0 / 255.0;
    const Rgb halfGreen{static_cast<int>(std::lround(40 * (1 - a))),
                        static_cast<int>(std::lround(255 * a + 60 * (1 - a))),
                        static_cast<int>(std::lround(200 * (1 - a)))};
    const Rgb halfWhite{static_cast<int>(std::lround(255 * a + 40 * (1 - a))),
                        static_cast<int>(std::lround(255 * a + 60 * (1 - a))),
                        static_cast<int>(std::lround(255 * a + 200 * (1 - a)))};
    const Probe probes[] = {
        {2, 2, kBackground, "colour layer"},
        {18, 98, {255, 0, 0}, "scaled sprite"},
        {8, 98, kBackground, "left of the scaled sprite"},
        {27, 98, kBackground, "right of the scaled sprite"},
        {42, 93, {0, 255, 0}, "flipped sprite, left half shows the right half"},
        {53, 93, {255, 0, 0}, "flipped sprite, right half shows the left half"},
        {80, 107, {255, 255, 0}, "rotated tinted bar reaches up"},
        {72, 100, kBackground, "rotated bar no longer reaches sideways"},
        {118, 98, halfGreen, "half-opaque sprite over the layer"},
        {145, 105, halfWhite, "half-opaque colour layer over the layer"},
        {136, 15, {255, 0, 0}, "turned node: its left half is on top"},
        {136, 5, {0, 255, 0}, "turned node: its right half is below"},
        {132, 63, {255, 0, 0}, "turned frame, left half"},
        {143, 63, {0, 255, 0}, "turned frame, right half"},
        {142, 42, {255, 0, 0}, "trimmed frame sits in its top-right quarter"},
        {134, 34, kBackground, "trimmed frame leaves the rest of its box empty"},
        {11, 31, {255, 0, 0}, "nine-slice top-left corner"},
        {12, 11, {255, 0, 0}, "nine-slice bottom-left corner"},
        {47, 31, {255, 0, 0}, "nine-slice top-right corner"},
        {16, 32, {0, 255, 0}, "nine-slice corner keeps its width"},
        {30, 32, {0, 255, 0}, "nine-slice top edge"},
        {12, 22, {0, 255, 0}, "nine-slice left edge"},
        {30, 22, {255, 255, 255}, "nine-slice centre"},
        {51, 22, kBackground, "right of the nine-slice"},
        {75, 15, {255, 255, 255}, "clipped child inside the clip"},
        {68, 15, kBackground, "clipped child left of the clip"},
        {91, 15, kBackground, "clipped child right of the clip"},
        {75, 31, kBackground, "clipped child above the clip"},
    };
    // All probes read the same rendered frame, and a failed one does not stop the rest.
    for (const Probe& p : probes) {
        EXPECT_PRED2([](const Rgb& x, const Rgb& y) { return near(x, y); }, at(p.x, p.y), p.expected)
            << p.what << " at (" << p.x << "," << p.y << ")";
    }
}

TEST_F(SdlPainterTest, LabelTextStaysInsideItsMetricBox) {
    Label* label = Label::createWithSystemFont("Hig", "", 16);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(110, 20));
    scene->addChild(label);
    render();

    const Size box = label->getContentSize();
    ASSERT_GT(box.width, 0);
    int inside = 0, outside = 0;
    // Scans a margin around the label as well, so that glyph pixels spilling over its left, top,
    // bottom or right edge are counted as outside.
    for (int y = 0; y < 70; ++y) {
        for (int x = 90; x < kWidth; ++x) {
            // The tolerance of 12 leaves out the faintest antialiased pixels, which hardly differ
            // from the background.
            if (near(at(x, y), kBackground, 12)) continue;
            const bool in = x >= 110 && x < 110 + box.width && y >= 20 && y < 20 + box.height;
            (in ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 20) << "the glyphs are drawn";
    EXPECT_EQ(outside, 0) << "no glyph pixel leaves the box";
}

// One stencil setup and the colours expected over the stencil sprite and away from it.
struct StencilCase {
    bool inverted;
    Color4B child;
    Rgb inHole;
    Rgb elsewhere;
};

TEST_F(SdlPainterTest, ClippingNodeShowsChildrenOnlyWhereTheStencilSaysSo) {
    const double a = 128.0 / 255.0;
    const Rgb halfWhite{static_cast<int>(std::lround(255 * a + 40 * (1 - a))),
                        static_cast<int>(std::lround(255 * a + 60 * (1 - a))),
                        static_cast<int>(std::lround(255 * a + 200 * (1 - a)))};
    const StencilCase cases[] = {
        {true, Color4B(0, 0, 0, 255), kBackground, {0, 0, 0}},
        {false, Color4B(0, 0, 0, 255), {0, 0, 0}, kBackground},
        // Translucent children blend once, as outside a clipping node.
        {false, Color4B(255, 255, 255, 128), halfWhite, kBackground},
    };
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(std::string(c.inverted ? "inverted" : "plain") + " child alpha " + std::to_string(c.child.a));
        Layer* holes = Layer::create();
        Sprite* hole = Sprite::createWithSpriteFrameName("red.png");
        hole->setAnchorPoint(Vec2::ZERO);
        hole->setPosition(Vec2(40, 40));
        // The 8x8 sprite grows to 16x16 and covers 40..56 in both directions. It only shapes the
        // visible area: none of the expected colours contains its red.
        hole->setScale(2.0f);
        holes->addChild(hole);
        ClippingNode* clip = ClippingNode::create(holes);
        clip->setInverted(c.inverted);
        // The child fills the whole view, so the stencil alone decides where it can be seen.
        clip->addChild(LayerColor::create(c.child, kWidth, kHeight));
        scene->addChild(clip);
        render();
        EXPECT_TRUE(near(at(48, 48), c.inHole)) << at(48, 48);
        EXPECT_TRUE(near(at(10, 10), c.elsewhere)) << at(10, 10);
        // The hole ends at x = 56, so pixel 57 catches a stencil that is too wide by a couple of
        // points.
        EXPECT_TRUE(near(at(57, 48), c.elsewhere)) << "just right of the hole " << at(57, 48);
        // Without this the next case would be drawn over this one's child instead of the plain
        // background.
        clip->removeFromParent();
    }
}

// One timer setup and the quadrants it should fill. The midpoint is a fraction of the sprite's
// size; the rate selects the axes along which a bar grows.
struct ProgressCase {
    ProgressTimer::Type type;
    float percentage;
    bool reverse;
    Vec2 midpoint;
    Vec2 rate;
    // Quadrants of the 40x40 square: top-left, top-right, bottom-left, bottom-right.
    bool shown[4];
};

TEST_F(SdlPainterTest, ProgressShowsTheFilledPartOfItsSprite) {
    // Radial timers start at the top and run clockwise: 25 percent fills the top-right quadrant,
    // the reversed one the top-left, and 75 percent leaves only the top-left empty. A bar with
    // midpoint x 0 and rate (1, 0) grows from the left, so half of it covers x 60..80; with
    // midpoint y 0 and rate (0, 1) it grows from the bottom.
    const ProgressCase cases[] = {
        {ProgressTimer::Type::RADIAL, 25, false, {0.5f, 0.5f}, {1, 1}, {false, true, false, false}},
        {ProgressTimer::Type::RADIAL, 25, true, {0.5f, 0.5f}, {1, 1}, {true, false, false, false}},
        {ProgressTimer::Type::RADIAL, 75, false, {0.5f, 0.5f}, {1, 1}, {false, true, true, true}},
        {ProgressTimer::Type::BAR, 50, false, {0.0f, 0.5f}, {1, 0}, {true, false, true, false}},
        {ProgressTimer::Type::BAR, 50, false, {0.5f, 0.0f}, {0, 1}, {false, false, true, true}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(std::string(c.type == ProgressTimer::Type::BAR ? "bar " : "radial ") +
                     std::to_string(c.percentage) + (c.reverse ? " reversed" : ""));
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName("square.png"));
        ASSERT_NE(timer, nullptr);
        timer->setType(c.type);
        timer->setReverseDirection(c.reverse);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        timer->setAnchorPoint(Vec2::ZERO);
        timer->setPosition(Vec2(60, 40));
        scene->addChild(timer);
        render();
        // Centres of the four quadrants of a square covering 60..100 by 40..80, in the order of
        // the shown array. They lie 10 points from the fill edges, so smoothing there cannot
        // affect them.
        const int px[4] = {70, 90, 70, 90}, py[4] = {70, 70, 50, 50};
        for (int q = 0; q < 4; ++q) {
            const Rgb expected = c.shown[q] ? Rgb{255, 255, 255} : kBackground;
            EXPECT_TRUE(near(at(px[q], py[q]), expected)) << "quadrant " << q << " " << at(px[q], py[q]);
        }
        timer->removeFromParent();
    }
}

TEST_F(SdlPainterTest, ASpriteFarLargerThanTheOutputShowsItsPictureAtAnyTurn) {
    // A 64x64 picture in the bottom-right corner of a 256x256 atlas (left
    // half green, right half yellow, the rest red), scaled to 2400 pixels
    // and half transparent: the output shows a part of its middle. Large
    // triangles with texels far into their texture are where the software
    // renderer's texture mapping wraps and reads outside the texture.
    Texture2D* atlas = makeTexture("big atlas", 256, 256, [](int x, int y) {
        // Texture rows count downwards, so x and y from 192 up are the bottom-right corner. Red
        // appears in no expected colour, so sampling outside the frame is noticed.
        if (x < 192 || y < 192) return kRed;
        return x < 224 ? kGreen : 0xFFFF00FFu;
    });
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(atlas, Rect(192, 192, 64, 64)), "corner.png");
    const double a = 128.0 / 255.0;
    // Blends a colour once over the background at opacity 128. A pixel drawn twice would come out
    // nearer to the picture's colour and fail.
    auto over = [a](const Rgb& c) {
        return Rgb{static_cast<int>(std::lround(c.r * a + kBackground.r * (1 - a))),
                   static_cast<int>(std::lround(c.g * a + kBackground.g * (1 - a))),
                   static_cast<int>(std::lround(c.b * a + kBackground.b * (1 - a)))};
    };
    const Rgb left = over({0, 255, 0}), right = over({255, 255, 0});
    // The quarter turns keep the picture's edges parallel to the view, while 30 degrees runs the
    // colour border across it at a slant.
    for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f, 30.0f}) {
        SCOPED_TRACE("turned " + std::to_string(turn) + " degrees");
        Sprite* sprite = Sprite::createWithSpriteFrameName("corner.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(Vec2(80, 60));
        sprite->setScale(2400.0f / 64.0f);
        sprite->setRotation(turn);
        sprite->setOpacity(128);
        scene->addChild(sprite);
        render();
        // Every pixel shows the half its centre falls in (clockwise turns:
        // the picture's x axis points along (cos, -sin), y up), blended
        // once: no gap, no seam drawn twice.
        const float rad = turn * 3.14159265f / 180.0f;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Distance of the pixel's centre from the sprite's centre, measured along the
                // picture's turned x axis. At 90 degrees it is -(y + 0.5 - 60), so pixels above
                // the middle are negative and show the left, green half.
                const float along = (static_cast<float>(x) + 0.5f - 80.0f) * std::cos(rad) -
                                    (static_cast<float>(y) + 0.5f - 60.0f) * std::sin(rad);
                // Next to the border between the halves, filtering may mix both colours, so a
                // strip of 2 points on either side is not judged.
                if (std::abs(along) < 2.0f) continue;
                const Rgb expected = along < 0 ? left : right;
                // The counter moves only on a mismatch, so every wrong pixel is counted but just
                // the first five are printed.
                if (!near(at(x, y), expected) && wrong++ < 5) {
                    ADD_FAILURE() << "(" << x << "," << y << ") is " << at(x, y) << ", not " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        sprite->removeFromParent();
    }
}

TEST_F(SdlPainterTest, MissingArtShowsAPlaceholderInsteadOfNothing) {
    Texture2D* bare = new Texture2D();
    // Gives the texture a size but no picture, which is the case the placeholder is for.
    ASSERT_TRUE(bare->initWithSize(16, 16));
    bare->setKey("bare");
    Sprite* s = Sprite::createWithTexture(bare);
    // Drops the reference from new; the sprite keeps the texture in use from here on.
    bare->release();
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(Vec2(100, 60));
    scene->addChild(s);
    render();
    // The middle of the 16x16 sprite, whose corner is at (100, 60).
    const Rgb c = at(108, 68);
    EXPECT_FALSE(near(c, kBackground, 12)) << c;
    // The background has less red (40) than green (60), so this order can only come from something
    // drawn over it.
    EXPECT_GT(c.r, c.g) << "magenta tint " << c;
}

TEST_F(SdlPainterTest, ScreenCaptureSavesTheFrameTheViewDrew) {
    // Marks the bottom-left corner, so that an image saved upside down would be noticed.
    place("red.png", 0, 0, 2.0f);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orbis_sdl_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "shot.png").string();
    bool called = false, ok = false;
    // The request is made before the frame is drawn, and the callback must have run by the end of
    // render(). It captures the test's locals by reference, so it must not run after the test
    // returns.
    utils::captureScreen(
        [&](bool success, const std::string& path) {
            called = true;
            ok = success;
            EXPECT_EQ(path, file);
        },
        file);
    render();
    ASSERT_TRUE(called);
    ASSERT_TRUE(ok);
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageFile(file));
    EXPECT_EQ(image->getWidth(), kWidth);
    EXPECT_EQ(image->getHeight(), kHeight);
    const auto& rgba = image->getData();
    // Bottom-left pixel (last row) is the red sprite, top-left the layer.
    const size_t bottomLeft = static_cast<size_t>(kHeight - 1) * kWidth * 4;
    EXPECT_TRUE(near(Rgb{rgba[bottomLeft], rgba[bottomLeft + 1], rgba[bottomLeft + 2]}, Rgb{255, 0, 0}));
    EXPECT_TRUE(near(Rgb{rgba[0], rgba[1], rgba[2]}, kBackground));
    image->release();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng::test
