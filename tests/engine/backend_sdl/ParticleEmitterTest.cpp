#include <gtest/gtest.h>

#include <algorithm>

#include "backend_sdl/ParticleEmitter.h"

namespace eng {
namespace {

// Ten particles a second straight up at 100 points/s, living one second,
// growing from 10 to 30 points and fading out.
ParticleConfig upwards() {
    ParticleConfig c;
    c.duration = 2.0f;
    c.life = 1.0f;
    c.maxParticles = 10;
    c.emissionRate = 10.0f;
    c.angle = 90.0f;
    c.speed = 100.0f;
    c.startSize = 10.0f;
    c.finishSize = 30.0f;
    c.startColor = Color4F(1, 1, 1, 1);
    c.finishColor = Color4F(1, 1, 1, 0);
    return c;
}

TEST(ParticleEmitterTest, ParticlesFollowTheirBirthTimeSpeedAndLife) {
    const ParticleConfig c = upwards();
    const auto ps = ParticleEmitter::particlesAt(c, 0.55f, 0.55f);
    // Born at 0.0, 0.1, ... 0.5.
    ASSERT_EQ(ps.size(), 6u);
    const auto highest = std::max_element(
        ps.begin(), ps.end(), [](const Particle& a, const Particle& b) { return a.position.y < b.position.y; });
    EXPECT_NEAR(highest->position.y, 55.0f, 1e-3f);
    EXPECT_NEAR(highest->position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(highest->size, 10.0f + 20.0f * 0.55f, 1e-3f);
    EXPECT_NEAR(highest->color.a, 0.45f, 1e-3f);
}

TEST(ParticleEmitterTest, EmissionEndsAndTheLastParticlesDieAfterTheirLife) {
    const ParticleConfig c = upwards();
    struct Case {
        float emitFor, time;
        size_t expected;
    } cases[] = {
        {0.0f, 0.0f, 1u},   // the first particle is born at once
        {2.0f, 2.5f, 5u},   // the duration caps emission: births 1.6 .. 2.0 alive
        {5.0f, 2.5f, 5u},   // emitFor past the duration changes nothing
        {0.5f, 1.45f, 1u},  // stopped at 0.5: only the one born at 0.5 lives
        {0.5f, 1.6f, 0u},   // and it is gone after its life
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ParticleEmitter::particlesAt(c, k.emitFor, k.time).size(), k.expected)
            << "emitFor " << k.emitFor << " time " << k.time;
    }
}

TEST(ParticleEmitterTest, GravityAndVarianceAreDeterministic) {
    ParticleConfig c = upwards();
    c.speedVariance = 40.0f;
    c.angleVariance = 30.0f;
    c.gravityY = -200.0f;
    const auto a = ParticleEmitter::particlesAt(c, 1.0f, 0.7f);
    const auto b = ParticleEmitter::particlesAt(c, 1.0f, 0.7f);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position.x, b[i].position.x);
        EXPECT_EQ(a[i].position.y, b[i].position.y);
    }
    // Not every particle takes the same path.
    EXPECT_NE(a.front().position.x, a[1].position.x);
    // Gravity pulls the oldest one below where its speed alone would take it.
    ParticleConfig still = upwards();
    still.gravityY = -200.0f;
    const auto g = ParticleEmitter::particlesAt(still, 0.0f, 0.5f);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].position.y, 100.0f * 0.5f - 0.5f * 200.0f * 0.25f, 1e-3f);
    for (unsigned i = 0; i < 100; ++i) {
        const float v = ParticleEmitter::variance(i, 1);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST(ParticleEmitterTest, NoRateOrNoParticlesMeansNothingToDraw) {
    ParticleConfig c = upwards();
    c.emissionRate = 0.0f;
    EXPECT_TRUE(ParticleEmitter::particlesAt(c, 1.0f, 1.0f).empty());
    c = upwards();
    c.maxParticles = 0;
    EXPECT_TRUE(ParticleEmitter::particlesAt(c, 1.0f, 1.0f).empty());
}

}  // namespace
}  // namespace eng
