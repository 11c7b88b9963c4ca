#pragma once
// Fixed timings and geometry of the board view.

class GameConfig_Play {
public:
    GameConfig_Play() = delete;

    // A player swap: each half of the exchange, the pause between the two
    // halves of a refused swap, and how far (of a cell's width) a drag must
    // go before it counts.
    static constexpr float s_fTime_switchItem = 0.15f;
    static constexpr float s_fTime_switchItem_midWaitting = 0.1f;
    static constexpr float s_fLength_switchItem = 0.375f;
    // Idle time before the hint shows, and the period of the idle shine.
    static constexpr float s_fTime_waitTips = 4.0f;
    static constexpr float s_fTime_waitJewelFx = 2.0f;

    // The boosters that act on the board, by tool id: one cell, the 3 x 3
    // area around a cell, and a free swap of two neighbours.
    static constexpr int s_nPropRemoveOne = 1;
    static constexpr int s_nPropRemoveArea = 2;
    static constexpr int s_nPropFreeSwap = 4;

    // Cells are this many points wide and high on every screen that shows a
    // board; the drop path action's geometry is built on it.
    static constexpr int s_nChessCellSize = 78;
};
