#include "UI/GameAction_Helper.h"

#include "core/ActionEase.h"
#include "core/ComposedActions.h"
#include "core/IntervalActions.h"

namespace {

constexpr float kEpsilon = 0.001f;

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
    const float distance = (end - start).length();
    const float rate = ((distance / duration) / duration - startSpeed / duration) / 2.0f;
    return eng::EaseIn::create(eng::MoveTo::create(duration, end), rate);
}

eng::ActionInterval* GameAction_Helper::create_AutoMotion_withTime(const eng::Vec2& start, const eng::Vec2& end,
                                                                   float accelTime, float cruiseTime, float decelTime) {
    if (!(accelTime > 0.0f && cruiseTime >= 0.0f && decelTime > 0.0f && accelTime + cruiseTime + decelTime > 0.0f)) {
        return nullptr;
    }
    const eng::Vec2 delta = end - start;
    const float k = cruiseTime + (accelTime + decelTime) / 2.0f;
    const float speed = delta.length() / k;
    const eng::Vec2 p1 = start + delta * ((accelTime / 2.0f) / k);
    const eng::Vec2 p2 = start + delta * ((accelTime / 2.0f + cruiseTime) / k);
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(create_AcceleratedMotion_withTime(start, p1, accelTime, 0.0f));
    if (cruiseTime > 0.0f) {
        steps.push_back(eng::MoveTo::create(cruiseTime, p2));
    }
    steps.push_back(create_AcceleratedMotion_withTime(p2, end, decelTime, speed));
    return eng::Sequence::create(steps);
}
