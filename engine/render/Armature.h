#pragma once
// A skeletal armature made from registered data (ArmatureDataManager). Its
// content size and anchor come from the data; the animation advances in the
// update phase while the armature is running. Subclasses that override
// update() call Armature::update.
//
// Draw record kind "armature": key = the armature name; payload
// ArmatureDrawInfo (movement, frame and the posed bones with displays).

#include "core/DrawRecord.h"
#include "core/Node.h"
#include "object/RefPtr.h"
#include "render/ArmatureData.h"
#include "render/Bone.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ArmatureAnimation;

struct ArmatureDrawInfo : DrawPayload {
    struct PosedBone {
        std::string name;
        std::string display;  // the first display frame
        BoneWorldInfo world;
    };
    std::string movement;
    int frame = 0;
    bool playing = false;
    std::vector<PosedBone> bones;
};

class Armature : public Node {
public:
    static constexpr const char* kDrawKind = "armature";

    // Null + a log line when no data of that name is registered.
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);

    using Node::init;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    // The armature's name (also its node name until changed).
    const std::string& getArmatureName() const { return m_armatureName; }
    ArmatureAnimation* getAnimation() const { return m_animation.get(); }
    const std::shared_ptr<const ArmatureData>& getArmatureData() const { return m_data; }
    // Null when the armature has no such bone.
    Bone* getBone(const std::string& name) const;
    const std::map<std::string, Bone*>& getBoneDic() const { return m_bones; }
    Bone* getParentBone() const { return m_parentBone; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Armature() = default;
    ~Armature() override;

private:
    std::string m_armatureName;
    std::shared_ptr<const ArmatureData> m_data;  // kept after the file is removed
    RefPtr<ArmatureAnimation> m_animation;
    std::map<std::string, Bone*> m_bones;
    Bone* m_parentBone = nullptr;
    // The bones a draw poses (those with a display), in the data's order.
    std::vector<std::pair<const BoneData*, const Bone*>> m_drawnBones;
    // The last draw's payload and the frame it shows: drawn again as it
    // stands while the armature shows the same frame. A new frame's pose is
    // written into the one before it once no record holds that any more.
    std::shared_ptr<ArmatureDrawInfo> m_drawInfo;
    std::shared_ptr<ArmatureDrawInfo> m_spareDrawInfo;
    const MovementData* m_drawnMovement = nullptr;
    float m_drawnFrame = 0.0f;
};

}  // namespace eng
