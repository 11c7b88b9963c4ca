#pragma once
// One frame of an animation status: how long it shows and which of the
// set's frames it is (8 bit: a set has at most 256 usable frames).

#include <cstdint>

struct GameAniSpriteFrameInfo {
    float m_fSeconds = 0.0f;    // how long the frame shows
    uint8_t m_nFrameIndex = 0;  // index into the set's frames
};
