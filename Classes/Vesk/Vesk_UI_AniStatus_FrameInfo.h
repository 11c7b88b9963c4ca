#pragma once
// One animation status of a frame set: its frames with their display times
// and whether it loops. A status holds at most 255 frames.

#include <vector>

#include "Vesk/GameAniSpriteFrameInfo.h"

struct Vesk_UI_AniStatus_FrameInfo {
    bool m_bLoop = false;
    std::vector<GameAniSpriteFrameInfo> m_vFrames;
};
