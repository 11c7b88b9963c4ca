#pragma once
// The records of the frame-animation model: one frame of a status, one
// status (its frames with their display times and a loop flag) and the
// playback state of one figure. Positions, statuses and frame indexes are
// 8 bit: a status holds at most 255 frames, a set at most 256 statuses.

#include <cstdint>
#include <vector>

struct GameAniSpriteFrameInfo {
    float m_fSeconds = 0.0f;     // how long the frame shows
    uint8_t m_nFrameIndex = 0;   // index into the set's frames
};

struct Vesk_UI_AniStatus_FrameInfo {
    bool m_bLoop = false;
    std::vector<GameAniSpriteFrameInfo> m_vFrames;
};

struct Vesk_UI_AniInfo {
    float m_fElapsed = 0.0f;   // seconds spent on the current frame
    uint8_t m_nPosition = 0;   // index into the current status's frames
    uint8_t m_nStatus = 0;     // the current status
    bool m_bEnded = false;     // a non-looping status has run out
};
