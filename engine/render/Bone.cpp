#include "render/Bone.h"

#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureData.h"

#include <cmath>

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

const std::string& Bone::getName() const { return m_data->name; }

const std::vector<std::string>& Bone::getDisplays() const { return m_data->displays; }

AffineTransform Bone::worldTransform() const {
    const ArmatureAnimation* animation = m_armature->getAnimation();
    const BonePose pose =
        m_armature->getArmatureData()->poseAt(*m_data, animation->getCurrentMovement(), animation->getCurrentFrame());
    AffineTransform local = AffineTransformTranslate(AffineTransform::IDENTITY, pose.x, pose.y);
    // Clockwise degrees, as node rotations.
    local = AffineTransformRotate(local, -pose.rotation * kDegToRad);
    local = AffineTransformScale(local, pose.scaleX, pose.scaleY);
    return m_parent ? AffineTransformConcat(local, m_parent->worldTransform()) : local;
}

const BoneWorldInfo* Bone::getWorldInfo() const {
    const AffineTransform t = worldTransform();
    m_world.x = t.tx;
    m_world.y = t.ty;
    m_world.scaleX = std::sqrt(t.a * t.a + t.b * t.b);
    m_world.scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    m_world.rotation = -std::atan2(t.b, t.a) / kDegToRad;
    return &m_world;
}

AffineTransform Bone::getNodeToArmatureTransform() const {
    const Vec2& anchor = m_armature->getAnchorPointInPoints();
    return AffineTransformConcat(worldTransform(),
                                 AffineTransformTranslate(AffineTransform::IDENTITY, anchor.x, anchor.y));
}

}  // namespace eng
