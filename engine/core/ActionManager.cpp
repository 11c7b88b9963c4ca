/*
 * Keeps one element per target, holding its actions and a pause flag, and steps them from update.
 * Callbacks run by start, step or stop may add or remove actions at any moment, so the loops that
 * go on after a removal walk copies and check the live list before acting. Removals go through
 * detach, which takes the action out, stops it and drops an element left empty. A target is
 * retained by its element, so dropping the element may release the node.
 */
#include "core/ActionManager.h"

#include <algorithm>

#include "base/Check.h"
#include "core/Action.h"
#include "core/Node.h"

namespace eng {

ActionManager* ActionManager::create() {
    auto* manager = new ActionManager();
    manager->autorelease();
    return manager;
}

ActionManager::~ActionManager() { removeAllActions(); }

std::shared_ptr<ActionManager::Element> ActionManager::findElement(const Node* target) const {
    for (const auto& element : m_elements) {
        if (element->target == target) {
            return element;
        }
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!ENG_CHECK(action && target, "addAction needs an action and a target")) {
        return;
    }
    // Searches the elements of all targets, not just this one, so an action running elsewhere is
    // refused as well.
    for (const auto& element : m_elements) {
        if (!ENG_CHECK(!element->actions.contains(action), "the action already runs")) {
            return;
        }
    }
    auto element = findElement(target);
    if (!element) {
        element = std::make_shared<Element>();
        element->target.reset(target);
        // The paused argument counts only for a new element; a target that already has actions
        // keeps its current state.
        element->paused = paused;
        m_elements.push_back(element);
    }
    element->actions.pushBack(action);
    if (m_stepping) {
        // An action removed and added again during the step is in both the copy being walked and
        // the live list; this record alone keeps it from being stepped in the same frame.
        m_startedDuringStep.push_back(action);
    }
    action->startWithTarget(target);
}

void ActionManager::detach(const std::shared_ptr<Element>& element, Action* action) {
    if (!element->actions.contains(action)) {
        return;
    }
    // The list may hold the last reference, and the action is still needed for stop below.
    const RefPtr<Action> alive(action);
    // Taken out before stop runs, so a callback that removes the same action again finds it gone
    // and returns.
    element->actions.eraseObject(action);
    if (action->getTarget()) {
        action->stop();
    }
    // Checked after stop, because its callback may have added a new action to this target, and the
    // element must then stay.
    dropElementIfEmpty(element);
}

void ActionManager::dropElementIfEmpty(const std::shared_ptr<Element>& element) {
    if (!element->actions.empty()) {
        return;
    }
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    // A nested removal during stop may have dropped this element already.
    if (it == m_elements.end()) {
        return;
    }
    m_elements.erase(it);
    // update may still hold this element in its copy; the null target makes it skip the element.
    element->target = nullptr;
}

void ActionManager::removeAllActions() {
    // Each removal can erase from m_elements, hence the copy. An element emptied meanwhile by a
    // callback has a null target, for which findElement finds nothing.
    const auto elements = m_elements;
    for (const auto& element : elements) {
        removeAllActionsFromTarget(element->target.get());
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto element = findElement(target);
    if (!element) {
        return;
    }
    // Keep the target alive until every action has been stopped.
    const RefPtr<Node> alive(target);
    const Vector<Action*> actions = element->actions;
    for (Action* action : actions) {
        detach(element, action);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (const auto& element : m_elements) {
        if (element->actions.contains(action)) {
            // detach may erase the element from m_elements, which would leave the loop's reference
            // dangling; this copy keeps it alive.
            const auto keep = element;
            detach(keep, action);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto element = findElement(target);
    if (!element) {
        return;
    }
    // Walking the live list works here because the loop is left right after the detach that
    // changes it.
    for (Action* action : element->actions) {
        if (action->getTag() == tag) {
            detach(element, action);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto element = findElement(target);
    if (!element) {
        return;
    }
    const Vector<Action*> actions = element->actions;
    for (Action* action : actions) {
        if (action->getTag() == tag) {
            detach(element, action);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto element = findElement(target);
    if (element) {
        for (Action* action : element->actions) {
            if (action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto element = findElement(target);
    return element ? element->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (auto element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (auto element = findElement(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto element = findElement(target);
    // A target without actions has no element and therefore reports not paused, even after
    // pauseTarget was called on it.
    return element && element->paused;
}

void ActionManager::update(float dt) {
    m_stepping = true;
    m_startedDuringStep.clear();
    // Elements added by callbacks are not in this copy and so wait for the next frame.
    const auto elements = m_elements;
    for (const auto& element : elements) {
        if (element->paused || !element->target) {
            continue;
        }
        const Vector<Action*> actions = element->actions;
        for (Action* action : actions) {
            // Removed (or its node paused) by an earlier callback this frame,
            // or stopped and run again.
            if (element->paused || !element->actions.contains(action) ||
                std::find(m_startedDuringStep.begin(), m_startedDuringStep.end(), action) !=
                    m_startedDuringStep.end()) {
                continue;
            }
            action->step(dt);
            // The step may have removed the action. An interval or instant action restarted by its
            // own callback is no longer done, so it stays.
            if (action->isDone() && element->actions.contains(action)) {
                detach(element, action);
            }
        }
    }
    m_stepping = false;
    m_startedDuringStep.clear();
}

}  // namespace eng
