/*
 * Computes the particles of a system at one moment directly from its settings, with no simulation
 * between frames. It works out which birth numbers could still be alive, then derives the life,
 * angle and speed of each candidate from a hash of its number. Position, size and colour follow
 * from its age, so the same arguments give the same particles in any order of calls.
 */
#include "backend_sdl/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Drawing never handles more than this many particles of one system.
constexpr long kMaxDrawn = 4096;

float mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The shift by 3 leaves room for channels 0 to 7 without two pairs sharing a value.
float ParticleEmitter::variance(unsigned index, unsigned channel) {
    // splitmix64 of the pair.
    uint64_t z = (static_cast<uint64_t>(index) << 3 | channel) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double exactly, giving 0 up to 1, which is then stretched to -1 up to
    // 1.
    return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0);
}

std::vector<Particle> ParticleEmitter::particlesAt(const ParticleConfig& config, float emitFor, float time) {
    std::vector<Particle> out;
    // Written as a negated comparison so that a rate that is not a number is refused as well,
    // before it is used as a divisor.
    if (!(config.emissionRate > 0.0f) || config.maxParticles <= 0 || time < 0.0f) return out;
    float emitEnd = std::min(emitFor, time);
    if (config.duration >= 0.0f) emitEnd = std::min(emitEnd, config.duration);
    const float longest = config.life + std::fabs(config.lifeVariance);
    const double rate = config.emissionRate;
    // Births in [time - longest, emitEnd] can be alive.
    const long first = std::max(0L, static_cast<long>(std::floor((time - longest) * rate)));
    const long last = static_cast<long>(std::ceil(emitEnd * rate));
    // When too many births qualify, the newest ones are kept.
    const long from = std::max(first, last - kMaxDrawn);
    for (long i = from; i <= last; ++i) {
        const double birth = static_cast<double>(i) / rate;
        // The last number was rounded up and may lie past the end: at rate 10 and an end of 0.25 s
        // it is 3, born at 0.3 s.
        if (birth > emitEnd) break;
        const auto index = static_cast<unsigned>(i);
        const float life = config.life + config.lifeVariance * variance(index, 0);
        const float age = time - static_cast<float>(birth);
        if (life <= 0.0f || age < 0.0f || age >= life) continue;
        const float angle = (config.angle + config.angleVariance * variance(index, 1)) * kPi / 180.0f;
        const float speed = config.speed + config.speedVariance * variance(index, 2);
        const float t = age / life;
        Particle p;
        // Start velocity times age plus half the gravity times age squared, so no earlier position
        // is needed.
        p.position = Vec2(std::cos(angle) * speed * age + 0.5f * config.gravityX * age * age,
                          std::sin(angle) * speed * age + 0.5f * config.gravityY * age * age);
        // A negative finish size means the particle keeps its start size.
        const float finish = config.finishSize < 0.0f ? config.startSize : config.finishSize;
        p.size = std::max(0.0f, mix(config.startSize, finish, t));
        p.color = Color4F(
            mix(config.startColor.r, config.finishColor.r, t), mix(config.startColor.g, config.finishColor.g, t),
            mix(config.startColor.b, config.finishColor.b, t), mix(config.startColor.a, config.finishColor.a, t));
        out.push_back(p);
    }
    return out;
}

}  // namespace eng
