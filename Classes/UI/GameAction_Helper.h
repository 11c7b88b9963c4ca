#pragma once
// Factories of motions built from the engine's move, delay, ease-in and
// sequence actions: constant speed (by time, by speed, along a path),
// accelerated, and accelerate-cruise-decelerate. Null when the arguments
// describe no motion.

#include <vector>

#include "object/Vec2.h"

namespace eng {
class ActionInterval;
}

class GameAction_Helper {
public:
    GameAction_Helper() = delete;

    static eng::ActionInterval* create_ConstSpeedMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                                 float duration);
    // Null when speed is not above 0.001.
    static eng::ActionInterval* create_ConstSpeedMotion_withVelocity(const eng::Vec2& start, const eng::Vec2& end,
                                                                     float speed);
    // For each point: a delay (when above 0.001), then a move to it. Null
    // for no points or lists of other lengths.
    static eng::ActionInterval* create_ConstSpeedMotion_withTime(const eng::Vec2& start,
                                                                 const std::vector<eng::Vec2>& points,
                                                                 const std::vector<float>& durations,
                                                                 const std::vector<float>& delays);
    // A move eased in at rate ((d / t) / t - s / t) / 2; a constant-speed
    // move when that rate is not positive (the start speed s already covers
    // the distance d). Null for t <= 0.001.
    static eng::ActionInterval* create_AcceleratedMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                                  float duration, float startSpeed);
    // Accelerate for ta, cruise for tc, decelerate for td; the braking is
    // the reverse of an acceleration from rest (an ease-out), a phase of
    // 0.001 s or less a plain move, and no cruise is run for tc = 0. Ends at
    // `end` for every split. Null unless ta > 0, tc >= 0 and td > 0.
    static eng::ActionInterval* create_AutoMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                           float accelTime, float cruiseTime, float decelTime);
};
