/*
 * Checks radial progress timers and particle systems, mostly by stepping time and watching when
 * nodes leave the scene. A particle system emits for its duration and then lingers for the longest
 * possible particle life, and with auto-removal on it detaches itself after that. Configurations
 * are written as small property lists, so each test picks its own times. The steps are fixed,
 * which lets the removal frame be predicted exactly.
 */
#include "render/ParticleSystemQuad.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"

#include "RenderTestSupport.h"

namespace eng {
namespace {

class ProgressParticleTest : public test::RenderNodeTest {
protected:
    // Writes a configuration with the given times in seconds and returns its name, so the call can
    // stand inside create. A duration of -1 makes the system endless.
    std::string particleFile(const std::string& name, double duration, double life, double lifeVariance) {
        char body[600];
        std::snprintf(body, sizeof body,
                      "<plist><dict><key>duration</key><real>%g</real><key>particleLifespan</key><real>%g</real>"
                      "<key>particleLifespanVariance</key><real>%g</real><key>maxParticles</key><real>20</real>"
                      "<key>textureFileName</key><string>dot.png</string></dict></plist>",
                      duration, life, lifeVariance);
        writeScratch(name, std::string(body));
        return name;
    }
};

TEST_F(ProgressParticleTest, ProgressPercentagesClampAndTheRadialSweepRunsClockwise) {
    writePng("ring.png", 64, 64);
    ProgressTimer* p = ProgressTimer::create(Sprite::create("ring.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(p->getContentSize(), Size(64, 64));
    struct Case {
        float set, got, sweep;
    } cases[] = {{25, 25, 90}, {-5, 0, 0}, {130, 100, 360}, {62.5f, 62.5f, 225}};
    // One percent is 3.6 degrees, so 62.5 gives 225. Values are clamped to 0..100 before the angle
    // is taken: 130 becomes 100 and sweeps a full 360.
    for (const Case& c : cases) {
        p->setPercentage(c.set);
        EXPECT_FLOAT_EQ(p->getPercentage(), c.got);
        EXPECT_FLOAT_EQ(p->getSweepAngle(), c.sweep);
    }
    // Reversing only flips the sign of the sweep. The percentage is still 62.5 from the last case.
    p->setReverseDirection(true);
    EXPECT_FLOAT_EQ(p->getSweepAngle(), -225);
    p->setMidpoint(Vec2(0.5f, 0.5f));
    scene->addChild(p);
    step();
    auto records = renderer()->findRecords(ProgressTimer::kDrawKind);
    ASSERT_EQ(records.size(), 1u);
    auto info = std::static_pointer_cast<const ProgressDrawInfo>(records[0].payload);
    EXPECT_FLOAT_EQ(info->percentage, 62.5f);
    EXPECT_FLOAT_EQ(info->startAngle, 0);
    EXPECT_FLOAT_EQ(info->sweepAngle, -225);
}

TEST_F(ProgressParticleTest, AutoRemovingSystemLeavesAfterDurationPlusLongestLife) {
    // 0.5 s of emission, particles live up to 0.3 + 0.1 s: gone at 0.9 s.
    ParticleSystemQuad* p = ParticleSystemQuad::create(particleFile("burst.plist", 0.5, 0.3, 0.1));
    ASSERT_NE(p, nullptr);
    p->setAutoRemoveOnFinish(true);
    p->setPositionType(ParticleSystemQuad::PositionType::RELATIVE);
    scene->addChild(p);
    // The scene holds the only reference: once removed, the system is gone.
    int frames = 0;
    // The cap of 200 frames ends the loop if the system never leaves.
    while (scene->getChildrenCount() > 0 && frames < 200) {
        // Five steps of 0.1 s have passed at this point, and the pointer is still valid because
        // removal comes four steps later.
        if (frames == 5) {
            EXPECT_FALSE(p->isActive());  // emission ended at 0.5 s
        }
        step(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 9);
}

TEST_F(ProgressParticleTest, AParticleCountOutsideTheIntRangeMeansNoParticles) {
    // Fractions are cut off, while anything beyond the int range, such as 3e9 against a maximum of
    // 2147483647, gives 0 and is not clamped. The system is created even so.
    const struct {
        const char* count;
        int expected;
    } cases[] = {{"20", 20}, {"20.9", 20}, {"1e39", 0}, {"3e9", 0}, {"-5", 0}, {"not a number", 0}};
    for (const auto& c : cases) {
        writeScratch("count.plist", std::string("<plist><dict><key>duration</key><real>-1</real>"
                                                "<key>maxParticles</key><real>") +
                                        c.count + "</real></dict></plist>");
        ParticleSystemQuad* system = ParticleSystemQuad::create("count.plist");
        ASSERT_NE(system, nullptr) << c.count;
        EXPECT_EQ(system->getConfig().maxParticles, c.expected) << c.count;
    }
}

TEST_F(ProgressParticleTest, EndlessSystemsStayUntilStoppedAndMissingFilesGiveNull) {
    ParticleSystemQuad* snow = ParticleSystemQuad::create(particleFile("snow.plist", -1, 2.0, 0.5));
    ASSERT_NE(snow, nullptr);
    EXPECT_FLOAT_EQ(snow->getDuration(), ParticleSystemQuad::DURATION_INFINITY);
    // Auto-removal has no effect while emission goes on, however long that is.
    snow->setAutoRemoveOnFinish(true);
    scene->addChild(snow);
    director->advance(30.0, 0.5f);
    EXPECT_TRUE(snow->isActive());
    EXPECT_EQ(snow->getParent(), scene);
    ASSERT_EQ(renderer()->findRecords(ParticleSystemQuad::kDrawKind).size(), 1u);
    // Stopping starts the wait for the last particles, at most 2.0 + 0.5 = 2.5 s. The system is
    // therefore still there after 2 s and gone after 3 s.
    snow->stopSystem();
    director->advance(2.0, 0.5f);
    EXPECT_EQ(snow->getParent(), scene);  // the last flakes still fall
    director->advance(1.0, 0.5f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    m_log.clear();
    EXPECT_EQ(ParticleSystemQuad::create("nothing.plist"), nullptr);
    // This list is readable but holds no particle settings, which also counts as a failure and
    // logs one line.
    writeScratch("notparticles.plist", std::string("<plist><dict><key>a</key><real>1</real></dict></plist>"));
    EXPECT_EQ(ParticleSystemQuad::create("notparticles.plist"), nullptr);
    EXPECT_EQ(m_log.lineCount(), 2) << m_log.text();
}

TEST_F(ProgressParticleTest, ResetRestartsAndSystemsNestAndPauseWithTheirNode) {
    // Without variance the ends are exact: the inner system is done at 0.4 + 0.2 = 0.6 s, while
    // the outer one emits until 1.0 s and is still active at 0.8 s.
    ParticleSystemQuad* outer = ParticleSystemQuad::create(particleFile("outer.plist", 1.0, 0.2, 0));
    ParticleSystemQuad* inner = ParticleSystemQuad::create(particleFile("inner.plist", 0.4, 0.2, 0));
    inner->setAutoRemoveOnFinish(true);
    outer->addChild(inner);
    outer->setScale(-1.0f);
    scene->addChild(outer);
    director->advance(0.8, 0.1f);
    EXPECT_EQ(outer->getChildrenCount(), 0u);  // the inner one finished at 0.6 s
    EXPECT_TRUE(outer->isActive());
    outer->resetSystem();
    EXPECT_FLOAT_EQ(outer->getElapsed(), 0);
    // The scene holds the only other reference, so without this the removal would free the system.
    // The release at the end balances it.
    outer->retain();
    outer->removeFromParentAndCleanup(false);
    director->advance(5.0, 0.1f);  // not running: time stands still
    EXPECT_TRUE(outer->isActive());
    // Five seconds exceed its whole life of 1.2 s, so a clock that kept running would have ended
    // it.
    EXPECT_FLOAT_EQ(outer->getElapsed(), 0);
    outer->release();
}

}  // namespace
}  // namespace eng
