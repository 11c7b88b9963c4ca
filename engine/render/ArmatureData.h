#pragma once
// The data of skeletal armatures, read from the project's "*.ExportJson"
// files (our own JSON): armatures with content size, anchor, bones,
// movements in index order and frame events.
//
// {"version": 1, "armatures": [{"name", "size": [w, h], "anchor": [x, y],
//   "bones": [{"name", "parent", "x", "y", "displays": [frame names]}],
//   "movements": [{"name", "frames", "fps", "loop", "durationTo",
//                  "bones": [{"bone", "keys": [{"frame", "x", "y", "rotation", "scaleX", "scaleY"}]}]}],
//   "events": [{"movement", "frame", "bone", "name"}]}]}

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct BoneData {
    std::string name;
    std::string parent;  // "" = the armature
    float x = 0.0f, y = 0.0f;
    std::vector<std::string> displays;
};

struct BoneKeyFrame {
    int frame = 0;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};

// A bone's local pose relative to its parent bone.
struct BonePose {
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
};

struct MovementBoneData {
    std::string bone;
    std::vector<BoneKeyFrame> keys;  // sorted by frame
};

struct FrameEventData {
    std::string movement;
    int frame = 0;
    std::string bone;
    std::string name;
};

struct MovementData {
    std::string name;
    int frames = 1;  // the raw duration; frames are numbered 0 .. frames - 1
    float fps = 24.0f;
    bool loop = false;
    int durationTo = 0;
    std::vector<MovementBoneData> bones;
    std::vector<FrameEventData> events;  // sorted by frame

    const MovementBoneData* boneTimeline(const std::string& bone) const;
};

class AnimationData {
public:
    const std::string& getName() const { return m_name; }
    // Null when the armature has no movement of that name.
    const MovementData* getMovement(const std::string& name) const;
    const MovementData* getMovementByIndex(int index) const;
    int getMovementCount() const { return static_cast<int>(m_movements.size()); }
    std::vector<std::string> getMovementNames() const;

    std::string m_name;
    std::vector<MovementData> m_movements;
};

class ArmatureData {
public:
    std::string name;
    float width = 0.0f, height = 0.0f;
    float anchorX = 0.5f, anchorY = 0.5f;
    std::vector<BoneData> bones;
    AnimationData animation;

    const BoneData* getBone(const std::string& boneName) const;
    // The bone's local pose at a frame of a movement: keyframes are
    // interpolated linearly; a bone the movement does not key keeps its
    // rest position.
    BonePose poseAt(const BoneData& bone, const MovementData* movement, float frame) const;

    // Parses an ExportJson text. The default armature name (used when an
    // entry has none) is the file's base name. False + *error on bad data.
    static bool parseExportJson(const std::string& text, const std::string& defaultName,
                                std::vector<std::shared_ptr<ArmatureData>>* out, std::string* error);
};

}  // namespace eng
