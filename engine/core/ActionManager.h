#pragma once
// Runs the actions of every node: one list per target, stepped once per
// frame at system priority, before any other update. A target is retained
// while it has at least one action. A target's actions pause while the
// node is not running. Actions added during the step start stepping on the
// next frame; actions removed during it get no further step.

#include <cstddef>
#include <memory>
#include <vector>

#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/Vector.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();

    // Starts the action on the target at once; it is stepped from the next
    // action step on. An action runs on one target only.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfTargets() const { return m_elements.size(); }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    ActionManager() = default;
    ~ActionManager() override;

    struct Element {
        RefPtr<Node> target;
        Vector<Action*> actions;
        bool paused = false;
    };

    std::shared_ptr<Element> findElement(const Node* target) const;
    // Stops and drops one action; drops the element when it was the last.
    void detach(const std::shared_ptr<Element>& element, Action* action);
    void dropElementIfEmpty(const std::shared_ptr<Element>& element);

    std::vector<std::shared_ptr<Element>> m_elements;
    // Actions (re)started during the step wait for the next one.
    bool m_stepping = false;
    std::vector<const Action*> m_startedDuringStep;
};

}  // namespace eng
