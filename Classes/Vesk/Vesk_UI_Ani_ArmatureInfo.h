#pragma once
// One movement queued on a Game_UI_Armature.

#include <string>

struct Vesk_UI_Ani_ArmatureInfo {
    // Movement name in the armature's animation data.
    std::string m_sMovement;
    // Below 0: no callbacks, and the queue stops at this movement; 0:
    // callbacks with begin and end events; above 0: callbacks, no events.
    int m_nEventMode = 0;
    // How play() queues it: 1 replaces the queue, 2 replaces the last
    // entry, 3 goes in front, anything else is appended.
    int m_nPlayMode = 0;
};
