#pragma once
// A small deterministic gravity-mode emitter for drawing particle systems.
// It keeps no state: particle i is born at i / rate seconds and takes its
// life, angle and speed variances from a hash of i, so the particles alive
// at a time depend only on the settings and that time. Positions are in
// the emitter's space, relative to its origin.

#include <vector>

#include "object/Color4F.h"
#include "object/Vec2.h"
#include "render/ParticleSystemQuad.h"

namespace eng {

struct Particle {
    Vec2 position;
    float size = 0.0f;
    Color4F color;
};

class ParticleEmitter {
public:
    // The particles alive `time` seconds after the emission started, when
    // emission ended after `emitFor` seconds (time itself while it goes on).
    static std::vector<Particle> particlesAt(const ParticleConfig& config, float emitFor, float time);

    // A number in [-1, 1] fixed by (index, channel).
    static float variance(unsigned index, unsigned channel);
};

}  // namespace eng
