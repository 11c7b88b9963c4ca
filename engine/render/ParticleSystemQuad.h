#pragma once
// A particle emitter read from a plist. The headless engine tracks only its
// lifetime: it emits for `duration` seconds (-1 = forever), then its last
// particles live up to the longest particle life; a system set to remove
// itself leaves its parent then. A windowed back-end runs the emitter from
// the recorded settings.
//
// Draw record kind "particles": key = the plist path; payload
// ParticleDrawInfo.

#include "object/Color4F.h"
#include "core/DrawRecord.h"
#include "core/Node.h"

#include <string>

namespace eng {

struct ParticleConfig {
    float duration = -1.0f;
    float life = 1.0f;
    float lifeVariance = 0.0f;
    int maxParticles = 0;
    float emissionRate = 0.0f;
    float angle = 90.0f, angleVariance = 0.0f;
    float speed = 0.0f, speedVariance = 0.0f;
    float gravityX = 0.0f, gravityY = 0.0f;
    float startSize = 0.0f, finishSize = 0.0f;
    Color4F startColor, finishColor;
    std::string textureFile;  // beside the plist
};

struct ParticleDrawInfo : DrawPayload {
    ParticleConfig config;
    bool active = false;
    float elapsed = 0.0f;
    int positionType = 0;
};

class ParticleSystemQuad : public Node {
public:
    static constexpr const char* kDrawKind = "particles";
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1.0f;

    // Null + a log line when the file is missing or no particle plist.
    static ParticleSystemQuad* create(const std::string& plist);

    const ParticleConfig& getConfig() const { return m_config; }
    const std::string& getFile() const { return m_file; }
    float getDuration() const { return m_config.duration; }
    void setDuration(float duration) { m_config.duration = duration; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    // Stops emitting; the particles already out live on.
    void stopSystem();
    // Starts emitting again from the beginning.
    void resetSystem();
    bool isActive() const { return m_active; }
    // Emission over and the last particle gone.
    bool isFinished() const;
    // Seconds emitted so far in this run.
    float getElapsed() const { return m_elapsed; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override = default;
    bool initWithFile(const std::string& plist);

private:
    ParticleConfig m_config;
    std::string m_file;
    PositionType m_positionType = PositionType::FREE;
    bool m_autoRemove = false;
    bool m_active = true;
    float m_elapsed = 0.0f;
    float m_sinceStop = 0.0f;
};

}  // namespace eng
