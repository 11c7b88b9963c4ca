#pragma once
// An interval action that keeps a UI widget untouchable while it runs: its
// start switches the widget's touch off; once done, a widget takes touches
// again (a menu item is enabled, a scroll view takes touches instead). A
// menu item or a scroll view is never switched off at the start.

#include "core/Action.h"

class GameAction_WidgetDelayTouch : public eng::ActionInterval {
public:
    static GameAction_WidgetDelayTouch* create(float duration);

    GameAction_WidgetDelayTouch* clone() const override;
    GameAction_WidgetDelayTouch* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    GameAction_WidgetDelayTouch() = default;
    ~GameAction_WidgetDelayTouch() override = default;
};
