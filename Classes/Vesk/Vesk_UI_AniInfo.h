#pragma once
// The playback state of one frame-animated figure, advanced by its
// Vesk_UI_SpriteFrameSet. Positions and statuses are 8 bit: a status holds
// at most 255 frames, a set at most 256 statuses.

#include <cstdint>

struct Vesk_UI_AniInfo {
    float m_fElapsed = 0.0f;  // seconds spent on the current frame
    uint8_t m_nPosition = 0;  // index into the current status's frames
    uint8_t m_nStatus = 0;    // the current status
    bool m_bEnded = false;    // a non-looping status has run out
};
