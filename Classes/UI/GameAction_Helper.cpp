#include "UI/GameAction_Helper.h"

#include <cmath>

#include "core/ActionEase.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"

namespace {

constexpr float kEpsilon = 0.001f;

// The ease-in rate of a move over `distance` in `duration` seconds that
// starts at `startSpeed`, computed in this order in single precision.
float accelerationRate(float distance, float duration, float startSpeed) {
    return ((distance / duration) / duration - startSpeed / duration) / 2.0f;
}

// An ease-in or ease-out rate keeps the eased time inside [0, 1] only when
// it is positive and finite.
bool isEaseRate(float rate) { return rate > 0.0f && std::isfinite(rate); }

// The braking phase of an automatic motion: the reverse of an acceleration
// from rest over the same distance and time, that is the move eased out at
// the rate the acceleration would be eased in at. Braking from the cruise
// speed itself would give a negative ease-in rate for every split of the
// times.
eng::ActionInterval* createDecelerated(const eng::Vec2& from, const eng::Vec2& to, float duration) {
    eng::ActionInterval* move = eng::MoveTo::create(duration, to);
    if (!(duration > kEpsilon)) {
        return move;
    }
    const float rate = accelerationRate((to - from).length(), duration, 0.0f);
    return isEaseRate(rate) ? static_cast<eng::ActionInterval*>(eng::EaseOut::create(move, rate)) : move;
}

}  // namespace

eng::ActionInterval* GameAction_Helper::create_ConstSpeedMotion_withTime(const eng::Vec2& /*start*/,
                                                                         const eng::Vec2& end, float duration) {
    return eng::MoveTo::create(duration, end);
}

eng::ActionInterval* GameAction_Helper::create_ConstSpeedMotion_withVelocity(const eng::Vec2& start,
                                                                             const eng::Vec2& end, float speed) {
    if (!(speed > kEpsilon)) {
        return nullptr;
    }
    return eng::MoveTo::create((end - start).length() / speed, end);
}

eng::ActionInterval* GameAction_Helper::create_ConstSpeedMotion_withTime(const eng::Vec2& /*start*/,
                                                                         const std::vector<eng::Vec2>& points,
                                                                         const std::vector<float>& durations,
                                                                         const std::vector<float>& delays) {
    if (points.empty() || durations.size() != points.size() || delays.size() != points.size()) {
        return nullptr;
    }
    std::vector<eng::FiniteTimeAction*> steps;
    for (size_t i = 0; i < points.size(); ++i) {
        if (delays[i] > kEpsilon) {
            steps.push_back(eng::DelayTime::create(delays[i]));
        }
        steps.push_back(eng::MoveTo::create(durations[i], points[i]));
    }
    return eng::Sequence::create(steps);
}

eng::ActionInterval* GameAction_Helper::create_AcceleratedMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                                          float duration, float startSpeed) {
    if (!(duration > kEpsilon)) {
        return nullptr;
    }
    const float rate = accelerationRate((end - start).length(), duration, startSpeed);
    eng::ActionInterval* move = eng::MoveTo::create(duration, end);
    if (!isEaseRate(rate)) {
        // The start speed already covers the distance: an ease-in at a rate
        // of zero or below would jump or run off to infinity, so the move
        // keeps a constant speed instead.
        return move;
    }
    return eng::EaseIn::create(move, rate);
}

eng::ActionInterval* GameAction_Helper::create_AutoMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                                   float accelTime, float cruiseTime, float decelTime) {
    if (!(accelTime > 0.0f && cruiseTime >= 0.0f && decelTime > 0.0f && accelTime + cruiseTime + decelTime > 0.0f)) {
        return nullptr;
    }
    const eng::Vec2 delta = end - start;
    const float k = cruiseTime + (accelTime + decelTime) / 2.0f;
    const eng::Vec2 p1 = start + delta * ((accelTime / 2.0f) / k);
    const eng::Vec2 p2 = start + delta * ((accelTime / 2.0f + cruiseTime) / k);
    std::vector<eng::FiniteTimeAction*> steps;
    eng::ActionInterval* accelerate = create_AcceleratedMotion_withTime(start, p1, accelTime, 0.0f);
    // A phase too short to ease is a plain move, so the motion still passes
    // through its point.
    steps.push_back(accelerate ? accelerate : eng::MoveTo::create(accelTime, p1));
    if (cruiseTime > 0.0f) {
        steps.push_back(eng::MoveTo::create(cruiseTime, p2));
    }
    steps.push_back(createDecelerated(p2, end, decelTime));
    return eng::Sequence::create(steps);
}
