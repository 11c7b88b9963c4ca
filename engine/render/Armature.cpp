/*
 * Builds an armature from registered data, advances its animation while it is entered, and emits
 * one draw record per draw. Initialisation creates the bones, links them to their parents, lists
 * the ones that have displays and only then creates the animation. Drawing copies the pose of the
 * listed bones into a payload shared with the record, and two payloads take turns so that an
 * unchanged frame costs no copying and a changed one seldom allocates.
 */
#include "render/Armature.h"

#include "base/Log.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "core/Renderer.h"
#include "render/RenderCreate.h"

#include <utility>

namespace eng {

Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    return autoreleaseOrNull(a, a->init(name));
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* a = new Armature();
    return autoreleaseOrNull(a, a->init(name, parentBone));
}

Armature::~Armature() {
    // The animation points back at this armature without retaining it, so the armature's reference
    // goes first, while the bones still exist.
    m_animation = nullptr;
    for (auto& [name, bone] : m_bones) bone->release();
}

bool Armature::init(const std::string& name) { return init(name, nullptr); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        ENG_LOG_ERROR("Armature: no armature data [%s]", name.c_str());
        return false;
    }
    if (!Node::init()) return false;
    m_armatureName = name;
    // Holding the data keeps the BoneData addresses taken below valid for as long as the armature
    // lives.
    m_data = data;
    m_parentBone = parentBone;
    setName(name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setAnchorPoint(Vec2(data->anchorX, data->anchorY));
    setContentSize(Size(data->width, data->height));
    for (const BoneData& b : data->bones) m_bones[b.name] = new Bone(this, &b);
    // Linking is a second pass because a bone may be listed before its parent. A bone whose parent
    // name matches no bone stays a root.
    for (auto& [boneName, bone] : m_bones) {
        auto parent = m_bones.find(bone->m_data->parent);
        if (parent == m_bones.end()) continue;
        // A parent chain that leads back to the bone (bad data) is cut here.
        bool cycle = false;
        // The links made so far contain no loop, so this walk ends. If a names b as parent and b
        // names a, a is linked to b first; then the walk for b goes a, b, finds itself, and b
        // stays a root.
        for (Bone* p = parent->second; p && !cycle; p = p->m_parent) cycle = p == bone;
        if (cycle) {
            ENG_LOG_ERROR("Armature %s: bone [%s] is its own ancestor", name.c_str(), boneName.c_str());
            continue;
        }
        bone->m_parent = parent->second;
    }
    for (const BoneData& b : data->bones) {
        if (!b.displays.empty()) m_drawnBones.emplace_back(&b, getBone(b.name));
    }
    // Needs m_data already set: the constructor takes the address of the animation data inside it.
    m_animation = RefPtr<ArmatureAnimation>::adopt(new ArmatureAnimation(this));
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = m_bones.find(name);
    return it == m_bones.end() ? nullptr : it->second;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    // A handler may remove (and release) the armature; it lives to the end
    // of its own update.
    const RefPtr<Armature> alive(this);
    m_animation->update(dt);
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) {
    DrawRecord& record = renderer->addRecordCommand(getGlobalZOrder());
    // Drops the payload this record's storage held from an earlier frame.
    record.setForNode(kDrawKind, *this, transform);
    record.key = m_armatureName;
    const MovementData* movement = m_animation->getCurrentMovement();
    const float frame = m_animation->getCurrentFrame();
    const int frameIndex = m_animation->getCurrentFrameIndex();
    const bool playing = m_animation->isPlaying();
    const std::string& movementID = m_animation->getCurrentMovementID();
    // The playing flag and movement name are compared too, since they can change while the frame
    // stands still. Written as !(a == b), the frame test also counts a NaN frame as changed.
    if (!m_drawInfo || m_drawnMovement != movement || !(m_drawnFrame == frame) || m_drawInfo->frame != frameIndex ||
        m_drawInfo->playing != playing || m_drawInfo->movement != movementID) {
        std::shared_ptr<ArmatureDrawInfo>& info = m_spareDrawInfo;
        // A count of 1 means that only this armature holds the spare, so no draw record can see it
        // being overwritten. Otherwise a new payload is made and the old one lives on with its
        // holders.
        if (info && info.use_count() == 1) {
            // Its bones are this armature's, in the same order.
            for (size_t i = 0; i < m_drawnBones.size(); ++i)
                info->bones[i].world = *m_drawnBones[i].second->getWorldInfo();
        } else {
            info = std::make_shared<ArmatureDrawInfo>();
            info->bones.reserve(m_drawnBones.size());
            for (const auto& [boneData, bone] : m_drawnBones) {
                info->bones.push_back(
                    ArmatureDrawInfo::PosedBone{boneData->name, boneData->displays.front(), *bone->getWorldInfo()});
            }
        }
        info->movement = movementID;
        info->frame = frameIndex;
        info->playing = playing;
        // The payload just filled becomes the current one, and the one shown until now becomes the
        // spare for the next change.
        std::swap(m_drawInfo, m_spareDrawInfo);
        m_drawnMovement = movement;
        m_drawnFrame = frame;
    }
    record.payload = m_drawInfo;
}

}  // namespace eng
