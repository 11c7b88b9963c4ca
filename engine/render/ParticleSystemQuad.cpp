/*
 * Reads a particle effect from a plist and tracks its emission time; it simulates no particles
 * itself. initWithFile() fills m_config, onEnter() schedules update(), and update() advances the
 * clocks that isFinished() and draw() read. An effect is first active, then fades out while its
 * last particles live, then is finished and no longer drawn.
 */
#include "render/ParticleSystemQuad.h"

#include "base/Log.h"
#include "core/Renderer.h"
#include "render/PlistReader.h"
#include "render/RenderCreate.h"

#include <memory>
#include <utility>

namespace eng {
namespace {

// A missing key gives the default, so a sparse file still loads.
float num(const ValueMap& m, const char* key, float def) {
    auto it = m.find(key);
    return it == m.end() ? def : it->second.asFloat();
}

// A count, taken whole; one that is negative, beyond the int range or not a
// number counts as 0 (no particles).
int count(const ValueMap& m, const char* key) {
    // NaN fails both comparisons and gives 0. The upper bound is 2 to the power 31, the first
    // value an int cannot hold, as converting it would be undefined; 12.9 gives 12.
    const float value = num(m, key, 0.0f);
    return value >= 0.0f && value < 2147483648.0f ? static_cast<int>(value) : 0;
}

// Joins prefix and channel, as in "startColorRed"; a missing channel counts as 1.
Color4F colour(const ValueMap& m, const std::string& prefix) {
    return Color4F(num(m, (prefix + "Red").c_str(), 1.0f), num(m, (prefix + "Green").c_str(), 1.0f),
                   num(m, (prefix + "Blue").c_str(), 1.0f), num(m, (prefix + "Alpha").c_str(), 1.0f));
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* p = new ParticleSystemQuad();
    return autoreleaseOrNull(p, p->initWithFile(plist));
}

bool ParticleSystemQuad::initWithFile(const std::string& plist) {
    ValueMap m;
    if (!readValueMapFromFile(plist, &m)) return false;
    // These two keys serve as the test that a readable plist really describes particles.
    if (!m.count("maxParticles") || !m.count("duration")) {
        ENG_LOG_ERROR("ParticleSystemQuad: not a particle file [%s]", plist.c_str());
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_file = plist;
    ParticleConfig& c = m_config;
    c.duration = num(m, "duration", -1.0f);
    // Every negative duration becomes the one endless marker.
    if (c.duration < 0) c.duration = DURATION_INFINITY;
    c.life = num(m, "particleLifespan", 1.0f);
    c.lifeVariance = num(m, "particleLifespanVariance", 0.0f);
    c.maxParticles = count(m, "maxParticles");
    // The rate that keeps the count full: 100 particles living 2 seconds need 50 a second. A life
    // of 0 or less gives 0 and avoids the division.
    c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0.0f;
    c.angle = num(m, "angle", 90.0f);
    c.angleVariance = num(m, "angleVariance", 0.0f);
    c.speed = num(m, "speed", 0.0f);
    c.speedVariance = num(m, "speedVariance", 0.0f);
    c.gravityX = num(m, "gravityx", 0.0f);
    c.gravityY = num(m, "gravityy", 0.0f);
    c.startSize = num(m, "startParticleSize", 0.0f);
    c.finishSize = num(m, "finishParticleSize", 0.0f);
    c.startColor = colour(m, "startColor");
    c.finishColor = colour(m, "finishColor");
    auto tex = m.find("textureFileName");
    if (tex != m.end()) {
        // The texture name is relative to the plist: "fx/fire.plist" with "a.png" gives
        // "fx/a.png". Without a slash the name is used alone.
        const size_t slash = plist.find_last_of('/');
        c.textureFile =
            (slash == std::string::npos ? std::string() : plist.substr(0, slash + 1)) + tex->second.asString();
    }
    return true;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only; living particles get their remaining time. A repeated call returns early, so
// it does not restart that countdown.
void ParticleSystemQuad::stopSystem() {
    if (!m_active) return;
    m_active = false;
    m_sinceStop = 0.0f;
}

void ParticleSystemQuad::resetSystem() {
    m_active = true;
    m_elapsed = 0.0f;
    m_sinceStop = 0.0f;
}

// The longest possible life must pass after the stop: a life of 2 with a variance of 0.5 finishes
// after 2.5 seconds.
bool ParticleSystemQuad::isFinished() const {
    return !m_active && m_sinceStop >= m_config.life + m_config.lifeVariance;
}

void ParticleSystemQuad::update(float dt) {
    if (m_active) {
        m_elapsed += dt;
        // With a duration of 3, a step of 0.5 from 2.75 reaches 3.25, so emission stops with 0.25
        // already counted.
        if (m_config.duration >= 0 && m_elapsed >= m_config.duration) {
            m_active = false;
            // The time past the end already counts for the last particles.
            m_sinceStop = m_elapsed - m_config.duration;
        }
    } else {
        m_sinceStop += dt;
    }
    // Kept last, because removal may release the final reference to this object and no member may
    // be used afterwards.
    if (m_autoRemove && isFinished() && getParent()) removeFromParentAndCleanup(true);
}

// Passes on the settings and emission clock, not individual particles. A stopped effect is still
// recorded, with active false, until it is finished.
void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (isFinished()) return;
    auto info = std::make_shared<ParticleDrawInfo>();
    info->config = m_config;
    info->active = m_active;
    info->elapsed = m_elapsed;
    info->positionType = static_cast<int>(m_positionType);
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    record.setForNode(kDrawKind, *this, transform);
    record.key = m_file;
    record.payload = std::move(info);
}

}  // namespace eng
