/*
 * Blocks touches on a widget for the length of the action and gives them back at its end.
 * startWithTarget does the switching off, and update does the switching on once isDone holds, so
 * the two together make up the delay.
 */
#include "UI/GameAction_WidgetDelayTouch.h"

#include "render/MenuItem.h"
#include "ui/Widget.h"
#include "ui/extension/ScrollView.h"

GameAction_WidgetDelayTouch* GameAction_WidgetDelayTouch::create(float duration) {
    auto* action = new GameAction_WidgetDelayTouch();
    if (!action->initWithDuration(duration)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

GameAction_WidgetDelayTouch* GameAction_WidgetDelayTouch::clone() const { return create(getDuration()); }

GameAction_WidgetDelayTouch* GameAction_WidgetDelayTouch::reverse() const { return clone(); }

// Only a Widget is switched off here; other targets pass straight on to the base class.
void GameAction_WidgetDelayTouch::startWithTarget(eng::Node* target) {
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(target)) {
        widget->setTouchEnabled(false);
    }
    eng::ActionInterval::startWithTarget(target);
}

void GameAction_WidgetDelayTouch::update(float /*t*/) {
    // Earlier steps change nothing; only an update that finds the action done goes on to enable
    // the target.
    if (!isDone() || m_target == nullptr) {
        return;
    }
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(m_target)) {
        widget->setTouchEnabled(true);
    } else if (auto* item = dynamic_cast<eng::MenuItem*>(m_target)) {
        item->setEnabled(true);
    } else if (auto* scroll = dynamic_cast<eng::extension::ScrollView*>(m_target)) {
        // The scroll view is the one layer with a touch switch; a plain
        // layer has none to turn on.
        scroll->setTouchEnabled(true);
    }
}
