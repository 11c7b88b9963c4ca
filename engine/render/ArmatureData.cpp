#include "render/ArmatureData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>

namespace eng {
namespace {

using Json = rapidjson::Value;

std::string str(const Json& o, const char* key) {
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsString()) ? it->value.GetString() : std::string();
}

float num(const Json& o, const char* key, float def) {
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsNumber()) ? static_cast<float>(it->value.GetDouble()) : def;
}

bool pairOf(const Json& o, const char* key, float* a, float* b) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsArray() || it->value.Size() != 2 || !it->value[0].IsNumber() ||
        !it->value[1].IsNumber())
        return false;
    *a = static_cast<float>(it->value[0].GetDouble());
    *b = static_cast<float>(it->value[1].GetDouble());
    return true;
}

const Json* arrayOf(const Json& o, const char* key) {
    auto it = o.FindMember(key);
    return (it != o.MemberEnd() && it->value.IsArray()) ? &it->value : nullptr;
}

}  // namespace

const MovementBoneData* MovementData::boneTimeline(const std::string& bone) const {
    for (const MovementBoneData& b : bones)
        if (b.bone == bone) return &b;
    return nullptr;
}

const MovementData* AnimationData::getMovement(const std::string& name) const {
    for (const MovementData& m : m_movements)
        if (m.name == name) return &m;
    return nullptr;
}

const MovementData* AnimationData::getMovementByIndex(int index) const {
    if (index < 0 || index >= getMovementCount()) return nullptr;
    return &m_movements[static_cast<size_t>(index)];
}

std::vector<std::string> AnimationData::getMovementNames() const {
    std::vector<std::string> names;
    for (const MovementData& m : m_movements) names.push_back(m.name);
    return names;
}

const BoneData* ArmatureData::getBone(const std::string& boneName) const {
    for (const BoneData& b : bones)
        if (b.name == boneName) return &b;
    return nullptr;
}

BonePose ArmatureData::poseAt(const BoneData& bone, const MovementData* movement, float frame) const {
    BonePose pose;
    pose.x = bone.x;
    pose.y = bone.y;
    const MovementBoneData* timeline = movement ? movement->boneTimeline(bone.name) : nullptr;
    if (!timeline || timeline->keys.empty()) return pose;
    const std::vector<BoneKeyFrame>& keys = timeline->keys;
    auto toPose = [](const BoneKeyFrame& k) { return BonePose{k.x, k.y, k.rotation, k.scaleX, k.scaleY}; };
    if (frame <= static_cast<float>(keys.front().frame)) return toPose(keys.front());
    if (frame >= static_cast<float>(keys.back().frame)) return toPose(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        const BoneKeyFrame& a = keys[i - 1];
        const BoneKeyFrame& b = keys[i];
        if (frame > static_cast<float>(b.frame)) continue;
        const float span = static_cast<float>(b.frame - a.frame);
        const float t = span > 0.0f ? (frame - static_cast<float>(a.frame)) / span : 1.0f;
        auto mix = [t](float p, float q) { return p + (q - p) * t; };
        return BonePose{mix(a.x, b.x), mix(a.y, b.y), mix(a.rotation, b.rotation), mix(a.scaleX, b.scaleX),
                        mix(a.scaleY, b.scaleY)};
    }
    return toPose(keys.back());
}

bool ArmatureData::parseExportJson(const std::string& text, const std::string& defaultName,
                                   std::vector<std::shared_ptr<ArmatureData>>* out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) return fail(std::string("bad JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) return fail("not a JSON object");
    const Json* armatures = arrayOf(doc, "armatures");
    if (!armatures || armatures->Empty()) return fail("no armatures");
    std::vector<std::shared_ptr<ArmatureData>> parsed;
    for (const Json& a : armatures->GetArray()) {
        if (!a.IsObject()) return fail("an armature is not an object");
        auto data = std::make_shared<ArmatureData>();
        data->name = str(a, "name");
        if (data->name.empty()) data->name = defaultName;
        pairOf(a, "size", &data->width, &data->height);
        pairOf(a, "anchor", &data->anchorX, &data->anchorY);
        data->animation.m_name = data->name;
        if (const Json* bones = arrayOf(a, "bones")) {
            for (const Json& b : bones->GetArray()) {
                if (!b.IsObject()) continue;
                BoneData bone;
                bone.name = str(b, "name");
                bone.parent = str(b, "parent");
                bone.x = num(b, "x", 0.0f);
                bone.y = num(b, "y", 0.0f);
                if (const Json* displays = arrayOf(b, "displays"))
                    for (const Json& d : displays->GetArray())
                        if (d.IsString()) bone.displays.push_back(d.GetString());
                if (bone.name.empty()) return fail(data->name + ": a bone without a name");
                if (data->getBone(bone.name)) return fail(data->name + ": bone '" + bone.name + "' twice");
                data->bones.push_back(bone);
            }
        }
        if (const Json* movements = arrayOf(a, "movements")) {
            for (const Json& m : movements->GetArray()) {
                if (!m.IsObject()) continue;
                MovementData mov;
                mov.name = str(m, "name");
                mov.frames = static_cast<int>(num(m, "frames", 1.0f));
                mov.fps = num(m, "fps", 24.0f);
                auto loop = m.FindMember("loop");
                mov.loop = loop != m.MemberEnd() && ((loop->value.IsBool() && loop->value.GetBool()) ||
                                                     (loop->value.IsNumber() && loop->value.GetDouble() != 0));
                mov.durationTo = static_cast<int>(num(m, "durationTo", 0.0f));
                if (mov.name.empty() || mov.frames < 1 || !(mov.fps > 0.0f))
                    return fail(data->name + ": movement '" + mov.name + "' needs frames >= 1 and fps > 0");
                if (const Json* keyed = arrayOf(m, "bones")) {
                    for (const Json& kb : keyed->GetArray()) {
                        MovementBoneData timeline;
                        timeline.bone = str(kb, "bone");
                        if (const Json* keys = arrayOf(kb, "keys")) {
                            for (const Json& k : keys->GetArray()) {
                                BoneKeyFrame key;
                                key.frame = static_cast<int>(num(k, "frame", 0.0f));
                                key.x = num(k, "x", 0.0f);
                                key.y = num(k, "y", 0.0f);
                                key.rotation = num(k, "rotation", 0.0f);
                                key.scaleX = num(k, "scaleX", 1.0f);
                                key.scaleY = num(k, "scaleY", 1.0f);
                                timeline.keys.push_back(key);
                            }
                        }
                        std::stable_sort(
                            timeline.keys.begin(), timeline.keys.end(),
                            [](const BoneKeyFrame& p, const BoneKeyFrame& q) { return p.frame < q.frame; });
                        mov.bones.push_back(timeline);
                    }
                }
                if (data->animation.getMovement(mov.name))
                    return fail(data->name + ": movement '" + mov.name + "' twice");
                data->animation.m_movements.push_back(mov);
            }
        }
        if (const Json* events = arrayOf(a, "events")) {
            for (const Json& e : events->GetArray()) {
                FrameEventData ev{str(e, "movement"), static_cast<int>(num(e, "frame", 0.0f)), str(e, "bone"),
                                  str(e, "name")};
                auto it = std::find_if(data->animation.m_movements.begin(), data->animation.m_movements.end(),
                                       [&ev](const MovementData& m) { return m.name == ev.movement; });
                if (it == data->animation.m_movements.end())
                    return fail(data->name + ": event '" + ev.name + "' for unknown movement '" + ev.movement + "'");
                // Handlers get the bone of an event: it must exist.
                if (!data->getBone(ev.bone))
                    return fail(data->name + ": event '" + ev.name + "' on unknown bone '" + ev.bone + "'");
                it->events.push_back(ev);
            }
        }
        for (MovementData& m : data->animation.m_movements)
            std::stable_sort(m.events.begin(), m.events.end(),
                             [](const FrameEventData& p, const FrameEventData& q) { return p.frame < q.frame; });
        parsed.push_back(data);
    }
    *out = std::move(parsed);
    return true;
}

}  // namespace eng
