#pragma once
// Timings and geometry of board play. The float timings start at these
// values and may be changed while the game runs (the developer tuning
// panel edits them); everything reads them where it uses them.

class GameConfig_Play {
public:
    GameConfig_Play() = delete;

    // A level of the developer's choosing; 0 keeps the default level.
    static inline float s_fUserCheckPoint = 0.0f;
    // One cell of a drop, a plain removal, a goal piece's removal, the
    // start of its flight and its speed (points per second).
    static inline float s_fTime_drop = 0.08f;
    static inline float s_fTime_removeNormal = 0.2f;
    static inline float s_fTime_removeGoal = 0.4f;
    static inline float s_fTime_removeGoalFlyOff = 0.09f;
    static inline float s_fTime_removeGoalFlyV = 4700.0f;
    // A player swap: each half of the exchange, the pause between the two
    // halves of a refused swap, the pieces' scale while they pass, and how
    // far (of a cell's width) a drag must go before it counts.
    static inline float s_fTime_switchItem = 0.15f;
    static inline float s_fTime_switchItem_midWaitting = 0.1f;
    static inline float s_fScale_switchItem = 0.3f;
    static inline float s_fLength_switchItem = 0.375f;
    // Idle time before the hint shows, and the period of the idle shine.
    static inline float s_fTime_waitTips = 4.0f;
    static inline float s_fTime_waitJewelFx = 2.0f;
    // The two waits of the play screen's start step.
    static inline float s_fTime_dropTipsAni = 0.4f;
    static inline float s_fTime_removeTipsAni = 0.4f;
    // A burst of sunlight thrown up: its time and height (a factor).
    static inline float s_fTime_erupt = 0.5f;
    static inline float s_fHeight_erupt = 2.0f;
    // The board shrinking when no move is left, and the pause after it.
    static inline float s_fTime_noChess_scaleSamll = 0.25f;
    static inline float s_fTime_noChess_wait = 0.15f;
    // A small tab panel moving into the screen.
    static inline float s_fTime_MoveIntoScreen = 0.13f;

    // The boosters that act on the board, by tool id: one cell, the 3 x 3
    // area around a cell, and a free swap of two neighbours.
    static constexpr int s_nPropRemoveOne = 1;
    static constexpr int s_nPropRemoveArea = 2;
    static constexpr int s_nPropFreeSwap = 4;

    // Cells are this many points wide and high on every screen that shows a
    // board; the drop path action's geometry is built on it.
    static constexpr int s_nChessCellSize = 78;
};
