// Drawables made from the sample art pack and a fixture armature, drawn
// offscreen: each puts its pixels inside its own box.

#include <string>

#include "SdlTestScene.h"
#include "core/LayerColor.h"
#include "platform/FileUtils.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"

namespace eng::test {
namespace {

// Looks files up in the test fixtures and the built resources, and covers the view with opaque
// black, so that a lit pixel can only come from the drawable under test.
class SdlPackDrawablesTest : public SdlSceneTest {
protected:
    void SetUp() override {
        SdlSceneTest::SetUp();
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoots(
            {std::string(ORBIS_TEST_FIXTURES) + "/", std::string(ORBIS_BINARY_DIR) + "/Resources/"});
        files->setSearchPaths({""});
        scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255), kWidth, kHeight));
    }

    // Lit pixels inside and outside a box (design points).
    void countLit(const Rect& box, int* inside, int* outside) const {
        *inside = *outside = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = at(x, y);
                // Channel sums under 30 count as black, so very faint pixels are left out of both
                // totals.
                if (c.r + c.g + c.b < 30) continue;
                // Tests the pixel's centre, not its corner: for a box starting at x = 10, pixel 9
                // (9.5) is outside and pixel 10 (10.5) is inside.
                const bool in = box.containsPoint(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                (in ? *inside : *outside) += 1;
            }
        }
    }
};

TEST_F(SdlPackDrawablesTest, BitmapFontGlyphsComeFromTheFontPageInsideTheLabelBox) {
    Label* label = Label::createWithBMFont("fonts/super-30_1.fnt", "12:30");
    ASSERT_NE(label, nullptr);
    // With the anchor at the bottom-left corner, position and content size together give the
    // label's box directly.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(10, 40));
    scene->addChild(label);
    render();
    int inside = 0, outside = 0;
    countLit(Rect(Vec2(10, 40), label->getContentSize()), &inside, &outside);
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(SdlPackDrawablesTest, ArmaturesDrawTheirBonesDisplaysOrAPlaceholder) {
    // Registered before the armature is created, under the names its displays are looked up by.
    addFrame("red.png", makeTexture("red", 8, 8, [](int, int) { return 0xFF0000FFu; }));
    addFrame("green.png", makeTexture("green", 8, 8, [](int, int) { return 0x00FF00FFu; }));
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("figure.ExportJson"));
    Armature* figure = Armature::create("figure");
    ASSERT_NE(figure, nullptr);
    figure->setPosition(Vec2(40, 60));
    figure->getAnimation()->play("stand");
    scene->addChild(figure);
    Armature* blank = Armature::create("blank");
    ASSERT_NE(blank, nullptr);
    blank->setPosition(Vec2(120, 60));
    scene->addChild(blank);
    render();
    // Each display is centred on its bone, relative to the anchor.
    EXPECT_TRUE(near(at(40, 60), Rgb{255, 0, 0})) << at(40, 60);
    EXPECT_TRUE(near(at(56, 60), Rgb{0, 255, 0})) << at(56, 60);
    // An unscaled 8-point display reaches 4 points from its centre, so 48 lies in the gap between
    // 36..44 and 52..60.
    EXPECT_TRUE(near(at(48, 60), Rgb{0, 0, 0})) << at(48, 60);
    // Without displays: a box over its content.
    const Rgb p = at(120, 60);
    // The placeholder is recognised by its tint, red and blue above green; exact values are not
    // fixed here.
    EXPECT_GT(p.r, 60) << p;
    EXPECT_GT(p.b, 60) << p;
    EXPECT_LT(p.g, p.r) << p;
}

TEST_F(SdlPackDrawablesTest, ParticlesAppearAroundTheEmitterWhileItRunsAndGoWhenItEnds) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("play_ani.bundle/play_crush_1.plist");
    ASSERT_NE(burst, nullptr);
    burst->setPosition(Vec2(80, 60));
    scene->addChild(burst);
    const ParticleConfig& c = burst->getConfig();
    // The frame count further down is computed from the duration, so a negative one would make it
    // useless.
    ASSERT_GE(c.duration, 0.0f) << "a burst of the pack ends";
    director->step(1.0f / 60.0f);
    render();
    int inside = 0, outside = 0;
    // Allows the fastest particle 0.05 s of travel, more than two frames at 60 per second (about
    // 0.033 s), plus the start size and 4 points of slack.
    const float reach = (c.speed + c.speedVariance) * 0.05f + c.startSize + 4.0f;
    countLit(Rect(80 - reach, 60 - reach, 2 * reach, 2 * reach), &inside, &outside);
    EXPECT_GT(inside, 0) << "particles are drawn";
    EXPECT_EQ(outside, 0) << "near the emitter after two frames";
    // Past its duration and the longest life nothing is left.
    const int frames = static_cast<int>((c.duration + c.life + c.lifeVariance) * 60.0f) + 2;
    for (int i = 0; i < frames; ++i) director->step(1.0f / 60.0f);
    render();
    // The box is the whole view, so a particle left anywhere would show up in the inside count.
    countLit(Rect(0, 0, kWidth, kHeight), &inside, &outside);
    EXPECT_EQ(inside, 0);
}

}  // namespace
}  // namespace eng::test
