/*
 * Works out where a bone is, on demand, from the armature's current movement and frame.
 * worldTransform() does the work by combining the bone's own pose with its parent's, and remembers
 * the last result; the two public getters turn that into separate values or shift it to the node's
 * origin.
 */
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
    // A pose depends only on the data, the movement and the frame shown.
    const ArmatureAnimation* animation = m_armature->getAnimation();
    const MovementData* movement = animation->getCurrentMovement();
    const float frame = animation->getCurrentFrame();
    // A null movement can be a valid key, hence the separate flag. The parent belongs to the same
    // armature, so this key covers its pose as well.
    if (m_hasPosed && m_posedMovement == movement && m_posedFrame == frame) return m_posed;
    const BonePose pose = m_armature->getArmatureData()->poseAt(*m_data, movement, frame);
    AffineTransform local = AffineTransformTranslate(AffineTransform::IDENTITY, pose.x, pose.y);
    // Clockwise degrees, as node rotations.
    local = AffineTransformRotate(local, -pose.rotation * kDegToRad);
    local = AffineTransformScale(local, pose.scaleX, pose.scaleY);
    m_posed = m_parent ? AffineTransformConcat(local, m_parent->worldTransform()) : local;
    m_posedMovement = movement;
    m_posedFrame = frame;
    m_hasPosed = true;
    return m_posed;
}

const BoneWorldInfo* Bone::getWorldInfo() const {
    const AffineTransform t = worldTransform();
    m_world.x = t.tx;
    m_world.y = t.ty;
    // Scales are lengths of the transformed axes and so come out without a sign. With a = 0 and b
    // = 2, scaleX is 2 and the rotation is -90.
    m_world.scaleX = std::sqrt(t.a * t.a + t.b * t.b);
    m_world.scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    m_world.rotation = -std::atan2(t.b, t.a) / kDegToRad;
    // Points to a member that the next call overwrites; copy it to compare two frames.
    return &m_world;
}

AffineTransform Bone::getNodeToArmatureTransform() const {
    // Moves the origin from the anchor point to the corner: with the anchor at (50, 20), a bone at
    // (10, 5) lands at (60, 25).
    const Vec2& anchor = m_armature->getAnchorPointInPoints();
    return AffineTransformConcat(worldTransform(),
                                 AffineTransformTranslate(AffineTransform::IDENTITY, anchor.x, anchor.y));
}

}  // namespace eng
