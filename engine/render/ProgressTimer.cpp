/*
 * Shows a sprite as progress by recording it: draw packs the type, percentage, midpoint and sweep
 * into a ProgressDrawInfo and keys the record by what the held sprite shows at that moment. The
 * sprite supplies only that key and the content size; its own draw is not called here.
 */
#include "render/ProgressTimer.h"

#include "base/Log.h"
#include "core/Renderer.h"
#include "render/RenderCreate.h"
#include "render/Sprite.h"

#include <algorithm>
#include <memory>

#include <utility>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* p = new ProgressTimer();
    return autoreleaseOrNull(p, p->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        ENG_LOG_ERROR("ProgressTimer: no sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    m_sprite.reset(sprite);
    // Copied once: a later size change of the sprite does not reach this node.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

float ProgressTimer::getSweepAngle() const {
    // 25 percent gives 360 * 25 / 100 = 90 degrees, or -90 when reversed.
    const float sweep = 360.0f * m_percentage / 100.0f;
    return m_reverse ? -sweep : sweep;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (!m_sprite || m_percentage <= 0.0f) return;
    auto info = std::make_shared<ProgressDrawInfo>();
    info->type = static_cast<int>(m_type);
    info->percentage = m_percentage;
    info->midpoint = m_midpoint;
    info->reverse = m_reverse;
    info->startAngle = 0.0f;
    info->sweepAngle = getSweepAngle();
    info->barChangeRate = m_barChangeRate;
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    record.setForNode(kDrawKind, *this, transform);
    const std::string frame = m_sprite->getFrameName();
    // A sprite without a frame name is keyed by its texture instead.
    record.key = frame.empty() ? m_sprite->getTextureKey() : frame;
    record.payload = std::move(info);
}

}  // namespace eng
