// The armature file reader over arbitrary bytes: what it accepts has named,
// unique bones and movements, events on known bones in frame order, and
// poses that can be taken at any frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "render/ArmatureData.h"

using fuzz::check;

// Runs one input through the armature reader as text and checks both outcomes. A refusal ends the
// run early, while an accepted file is walked armature by armature, through its bones and its
// movements. Each movement is then posed with each bone, which tests the bone and movement data
// together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::shared_ptr<eng::ArmatureData>> armatures;
    std::string error;
    if (!eng::ArmatureData::parseExportJson(text, "fallback", &armatures, &error)) {
        check(!error.empty() && armatures.empty(), "a refused file says why and gives nothing");
        return 0;
    }
    check(!armatures.empty(), "an accepted file holds armatures");
    for (const auto& armature : armatures) {
        check(!armature->name.empty(), "every armature has a name");
        for (const eng::BoneData& bone : armature->bones) {
            // Lookup by name must return this very object: with two bones of one name, one of them
            // would get the other's address.
            check(armature->getBone(bone.name) == &bone, "bone names are unique");
        }
        for (int i = 0; i < armature->animation.getMovementCount(); ++i) {
            const eng::MovementData* movement = armature->animation.getMovementByIndex(i);
            check(movement != nullptr && movement->frames >= 1 && movement->fps > 0.0f, "movements are playable");
            for (size_t e = 0; e < movement->events.size(); ++e) {
                check(armature->getBone(movement->events[e].bone) != nullptr, "events are on known bones");
                check(e == 0 || movement->events[e - 1].frame <= movement->events[e].frame, "events in frame order");
            }
            for (const eng::BoneData& bone : armature->bones) {
                // Before the start, at it, between frames, at the end, and past the int range of
                // 2147483647. The poses are discarded, so only a crash or sanitizer report counts.
                for (float frame : {-1.0f, 0.0f, 0.5f, static_cast<float>(movement->frames), 3.0e9f}) {
                    armature->poseAt(bone, movement, frame);
                }
            }
        }
    }
    return 0;
}
