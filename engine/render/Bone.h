#pragma once
// A bone of an armature. Its world info is its pose in armature space
// (x, y relative to the armature's anchor point, rotation in degrees
// clockwise, scales), composed along the parent chain at the frame the
// armature shows now.

#include "object/AffineTransform.h"
#include "object/Ref.h"

#include <string>
#include <vector>

namespace eng {

class Armature;
struct BoneData;
struct MovementData;

struct BoneWorldInfo {
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
};

class Bone : public Ref {
public:
    const std::string& getName() const;
    Bone* getParentBone() const { return m_parent; }
    Armature* getArmature() const { return m_armature; }
    const std::vector<std::string>& getDisplays() const;

    // The pose at the armature's current frame.
    const BoneWorldInfo* getWorldInfo() const;
    // Bone space to the armature's node space (origin at its lower-left
    // corner, as Node::convertToWorldSpace expects).
    AffineTransform getNodeToArmatureTransform() const;

private:
    friend class Armature;
    Bone(Armature* armature, const BoneData* data) : m_armature(armature), m_data(data) {}
    ~Bone() override = default;
    // Bone space to anchor-relative armature space.
    AffineTransform worldTransform() const;

    Armature* m_armature;  // the owner; not retained
    const BoneData* m_data;
    Bone* m_parent = nullptr;  // owned by the same armature
    mutable BoneWorldInfo m_world;
    // The last transform worked out, and the movement and frame it is of.
    mutable AffineTransform m_posed;
    mutable const MovementData* m_posedMovement = nullptr;
    mutable float m_posedFrame = 0.0f;
    mutable bool m_hasPosed = false;
};

}  // namespace eng
