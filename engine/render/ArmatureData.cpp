/*
 * Turns ExportJson text into armature objects and answers name lookups and pose queries on them.
 * The parser reads bones first, then movements, then events, since each event is checked against
 * the other two, and it hands over the result only when the whole text has passed. Lookups are
 * linear scans that return pointers into the vectors, so such a pointer lasts only until its
 * vector changes. Pose queries rely on the key order that the parser sets up.
 */
#include "render/ArmatureData.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "base/Json.h"

namespace eng {
namespace {

using JsonValue = rapidjson::Value;

// When the numbers can't be read, *a and *b stay untouched, so the caller's defaults survive.
bool pairOf(const JsonValue& o, const char* key, float* a, float* b) {
    double pair[2];
    if (!Json::numbers(o, key, pair, 2)) return false;
    *a = static_cast<float>(pair[0]);
    *b = static_cast<float>(pair[1]);
    return true;
}

float num(const JsonValue& o, const char* key, float def) { return static_cast<float>(Json::number(o, key, def)); }

}  // namespace

// The first match wins: if a movement lists the same bone twice, the second timeline is never
// found.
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

// The range test comes before the cast, as -1 would turn into a huge size_t.
const MovementData* AnimationData::getMovementByIndex(int index) const {
    if (index < 0 || index >= getMovementCount()) return nullptr;
    return &m_movements[static_cast<size_t>(index)];
}

// Keeps index order: names[i] belongs to getMovementByIndex(i).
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
    // Outside the keyed range the nearest end key holds; nothing is extrapolated. This also
    // settles a timeline with a single key.
    if (frame <= static_cast<float>(keys.front().frame)) return toPose(keys.front());
    if (frame >= static_cast<float>(keys.back().frame)) return toPose(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        const BoneKeyFrame& a = keys[i - 1];
        const BoneKeyFrame& b = keys[i];
        // Stops at the first segment that ends at or after the frame. Two keys on one frame make a
        // jump: with keys at 0, 5, 5 and 10, frame 5 takes the earlier of the twins, while 5.5
        // blends from the later one.
        if (frame > static_cast<float>(b.frame)) continue;
        // In floats: the key frames may lie further apart than an int reaches.
        const float span = static_cast<float>(b.frame) - static_cast<float>(a.frame);
        const float t = span > 0.0f ? (frame - static_cast<float>(a.frame)) / span : 1.0f;
        // Rotation is blended as a plain number without wrapping: halfway from 350 to 10 is 180.
        auto mix = [t](float p, float q) { return p + (q - p) * t; };
        return BonePose{mix(a.x, b.x), mix(a.y, b.y), mix(a.rotation, b.rotation), mix(a.scaleX, b.scaleX),
                        mix(a.scaleY, b.scaleY)};
    }
    // A frame between the first and last key returns inside the loop. A NaN frame on a single key
    // fails every comparison and ends here.
    return toPose(keys.back());
}

// All or nothing: *out is replaced on success and left alone on failure, so one bad armature
// rejects the whole text. The error pointer may be null, out may not.
bool ArmatureData::parseExportJson(const std::string& text, const std::string& defaultName,
                                   std::vector<std::shared_ptr<ArmatureData>>* out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    rapidjson::Document doc;
    const Json::Result json = Json::parse(text, doc);
    if (!json) return fail(std::string("bad JSON: ") + json.message());
    if (!doc.IsObject()) return fail("not a JSON object");
    const JsonValue* armatures = Json::array(doc, "armatures");
    if (!armatures || armatures->Empty()) return fail("no armatures");
    std::vector<std::shared_ptr<ArmatureData>> parsed;
    for (const JsonValue& a : armatures->GetArray()) {
        if (!a.IsObject()) return fail("an armature is not an object");
        auto data = std::make_shared<ArmatureData>();
        data->name = Json::text(a, "name");
        if (data->name.empty()) data->name = defaultName;
        // Both pairs are optional, so the results are ignored: size then stays 0 x 0 and anchor
        // 0.5, 0.5.
        pairOf(a, "size", &data->width, &data->height);
        pairOf(a, "anchor", &data->anchorX, &data->anchorY);
        data->animation.m_name = data->name;
        if (const JsonValue* bones = Json::array(a, "bones")) {
            for (const JsonValue& b : bones->GetArray()) {
                if (!b.IsObject()) continue;
                BoneData bone;
                bone.name = Json::text(b, "name");
                // The parent is kept as a name and not looked up here, so a bone may be listed
                // before its parent.
                bone.parent = Json::text(b, "parent");
                bone.x = num(b, "x", 0.0f);
                bone.y = num(b, "y", 0.0f);
                // Entries that are not strings are dropped and later ones move up: ["a", 5, "b"]
                // puts "b" at index 1.
                if (const JsonValue* displays = Json::array(b, "displays"))
                    for (const JsonValue& d : displays->GetArray())
                        if (d.IsString()) bone.displays.push_back(d.GetString());
                if (bone.name.empty()) return fail(data->name + ": a bone without a name");
                // Keys and events refer to bones by name, so a name must lead to exactly one bone.
                if (data->getBone(bone.name)) return fail(data->name + ": bone '" + bone.name + "' twice");
                data->bones.push_back(bone);
            }
        }
        if (const JsonValue* movements = Json::array(a, "movements")) {
            for (const JsonValue& m : movements->GetArray()) {
                if (!m.IsObject()) continue;
                MovementData mov;
                mov.name = Json::text(m, "name");
                mov.frames = Json::integer(m, "frames", 1);
                mov.fps = num(m, "fps", 24.0f);
                mov.loop = Json::flag(m, "loop", false);
                mov.durationTo = Json::integer(m, "durationTo", 0);
                // ArmatureTimeline depends on these limits: its last frame is frames - 1 and a
                // loop is frames long. The negated comparison also turns away a NaN fps.
                if (mov.name.empty() || mov.frames < 1 || !(mov.fps > 0.0f))
                    return fail(data->name + ": movement '" + mov.name + "' needs frames >= 1 and fps > 0");
                if (const JsonValue* keyed = Json::array(m, "bones")) {
                    for (const JsonValue& kb : keyed->GetArray()) {
                        MovementBoneData timeline;
                        timeline.bone = Json::text(kb, "bone");
                        if (const JsonValue* keys = Json::array(kb, "keys")) {
                            for (const JsonValue& k : keys->GetArray()) {
                                BoneKeyFrame key;
                                key.frame = Json::integer(k, "frame", 0);
                                key.x = num(k, "x", 0.0f);
                                key.y = num(k, "y", 0.0f);
                                key.rotation = num(k, "rotation", 0.0f);
                                key.scaleX = num(k, "scaleX", 1.0f);
                                key.scaleY = num(k, "scaleY", 1.0f);
                                timeline.keys.push_back(key);
                            }
                        }
                        // The file may list keys in any order, but poseAt needs them ascending.
                        // The stable sort keeps file order for keys on the same frame, which
                        // decides the direction of a jump.
                        std::stable_sort(
                            timeline.keys.begin(), timeline.keys.end(),
                            [](const BoneKeyFrame& p, const BoneKeyFrame& q) { return p.frame < q.frame; });
                        mov.bones.push_back(timeline);
                    }
                }
                // Must run before the push, or the movement would find itself.
                if (data->animation.getMovement(mov.name))
                    return fail(data->name + ": movement '" + mov.name + "' twice");
                data->animation.m_movements.push_back(mov);
            }
        }
        if (const JsonValue* events = Json::array(a, "events")) {
            for (const JsonValue& e : events->GetArray()) {
                FrameEventData ev{Json::text(e, "movement"), Json::integer(e, "frame", 0), Json::text(e, "bone"),
                                  Json::text(e, "name")};
                // Searches the vector directly because getMovement returns a const pointer and the
                // event has to be appended.
                auto it = std::find_if(data->animation.m_movements.begin(), data->animation.m_movements.end(),
                                       [&ev](const MovementData& m) { return m.name == ev.movement; });
                if (it == data->animation.m_movements.end())
                    return fail(data->name + ": event '" + ev.name + "' for unknown movement '" + ev.movement + "'");
                // Handlers get the bone of an event: it must exist.
                if (!data->getBone(ev.bone))
                    return fail(data->name + ": event '" + ev.name + "' on unknown bone '" + ev.bone + "'");
                // The frame is not checked: an event outside 0 .. frames - 1 loads, but
                // ArmatureTimeline never reports it.
                it->events.push_back(ev);
            }
        }
        // Sorted once all events are attached. Events on the same frame keep file order, which is
        // also the order they are reported in.
        for (MovementData& m : data->animation.m_movements)
            std::stable_sort(m.events.begin(), m.events.end(),
                             [](const FrameEventData& p, const FrameEventData& q) { return p.frame < q.frame; });
        parsed.push_back(data);
    }
    *out = std::move(parsed);
    return true;
}

}  // namespace eng
