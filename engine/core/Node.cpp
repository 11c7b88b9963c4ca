/*
 * Keeps a tree of nodes and carries transforms, lifecycle calls and drawing down through it.
 * Adding to a running parent makes the child enter at once; otherwise it enters when the parent
 * does. Timers, actions and listeners live in shared services keyed by the node, which are resumed
 * on enter, paused on exit and emptied by cleanup. The lifecycle walks go over a copy of the child
 * list, because the hooks they call may change the list. Matrices are computed from the current
 * fields on request, and visit stores the world matrix it drew with.
 */
#include "core/Node.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Check.h"
#include "base/Log.h"
#include "core/Action.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Renderer.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "core/Touch.h"

namespace eng {

namespace {

// Bumped by every addChild and every z-order change.
uint64_t s_globalOrderOfArrival = 0;

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        ENG_LOG_ERROR("Node::create: init failed");
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() {
    Director* director = Director::getInstance();
    // The services are fetched once, here, and later calls use them without a null test, so the
    // director must have them before the first node is built.
    m_scheduler.reset(director->getScheduler());
    m_actionManager.reset(director->getActionManager());
    m_eventDispatcher.reset(director->getEventDispatcher());
}

Node::~Node() {
    // The scheduler and the dispatcher hold no references: forget this node
    // in both before it goes.
    m_scheduler->unscheduleAllForTarget(this);
    m_actionManager->removeAllActionsFromTarget(this);
    m_eventDispatcher->removeEventListenersForTarget(this);
    // A child retained elsewhere outlives this node, so its parent pointer is cleared before the
    // list lets go of it.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
    }
    m_children.clear();
    m_userObject = nullptr;  // before the services, which go with the members
}

bool Node::init() { return true; }

// ----- transform

void Node::setPosition(const Vec2& position) { m_position = position; }

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    updateAnchorInPoints();
}

void Node::updateAnchorInPoints() {
    // The anchor is a fraction of the size: (0.5, 0.5) on a 200 by 100 node gives (100, 50). It
    // has to be refreshed whenever either factor changes.
    m_anchorPointInPoints = Vec2(m_contentSize.width * m_anchorPoint.x, m_contentSize.height * m_anchorPoint.y);
}

void Node::ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }

void Node::setContentSize(const Size& size) {
    // An unchanged size returns early, so onContentSizeChanged runs only on a real change and a
    // subclass hook cannot count on it for every call.
    if (size == m_contentSize) {
        return;
    }
    m_contentSize = size;
    updateAnchorInPoints();
    onContentSizeChanged();
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    // Goes through the virtual per-axis setters, so overrides of those see the change; the
    // one-argument form writes the fields directly.
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }
void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }

void Node::setRotation(float degrees) {
    m_rotationX = degrees;
    m_rotationY = degrees;
}

void Node::setRotationSkewX(float degrees) { m_rotationX = degrees; }
void Node::setRotationSkewY(float degrees) { m_rotationY = degrees; }

// ----- appearance

void Node::setVisible(bool visible) { m_visible = visible; }

void Node::setOpacity(uint8_t opacity) { m_opacity = opacity; }

uint8_t Node::getDisplayedOpacity() const {
    unsigned int value = m_opacity;
    // What counts is the parent's cascade flag, not this node's own, and the walk stops at the
    // first ancestor that does not cascade. Each step rounds down: 128 under a cascading parent of
    // 128 gives 128 * 128 / 255 = 64.
    for (const Node* p = m_parent; p && p->m_cascadeOpacity; p = p->m_parent) {
        value = value * p->m_opacity / 255;
    }
    return static_cast<uint8_t>(value);
}

void Node::setColor(const Color3B& color) { m_color = color; }

Color3B Node::getDisplayedColor() const {
    unsigned int r = m_color.r, g = m_color.g, b = m_color.b;
    // The same walk as for opacity, one channel at a time, but under m_cascadeColor, so an
    // ancestor can pass on its colour without its opacity.
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255;
        g = g * p->m_color.g / 255;
        b = b * p->m_color.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// ----- ordering, identity

void Node::setLocalZOrder(int z) {
    // With a parent the sorted child list has to change too, so the parent takes the child out and
    // inserts it again. Without one the value is just stored, and addChild(child) uses it later.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
        m_orderOfArrival = ++s_globalOrderOfArrival;
    }
}

void Node::setUserObject(Ref* object) { m_userObject.reset(object); }

// ----- tree

void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

// The null test only keeps the tag lookup from dereferencing the pointer; the three-argument form
// then reports the null child and refuses it.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!ENG_CHECK(child != nullptr, "addChild of a null node") ||
        !ENG_CHECK(child->m_parent == nullptr, "addChild of a node that already has a parent") ||
        !ENG_CHECK(child != this, "addChild of a node to itself")) {
        return;
    }
    // A child without a parent may still be the root of this very tree. Adding it would close a
    // loop, and the walks that follow m_parent upwards would never end.
    for (const Node* p = m_parent; p; p = p->m_parent) {
        if (!ENG_CHECK(p != child, "addChild of an ancestor")) {
            return;
        }
    }
    child->m_tag = tag;
    insertChild(child, localZOrder);
    // The child is already linked and sorted here, so its onEnter can use its parent and siblings.
    // If this node is not running, its own onEnter brings the child in later.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // A child that already has a parent is about to be refused, so it keeps its old name.
    if (child && !child->m_parent) {
        child->m_name = name;
    }
    addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    child->m_parent = this;
    // Children stay sorted by z-order, then arrival: the new one goes after
    // every sibling of the same or lower z-order.
    size_t index = 0;
    // With siblings at z 0, 0, 1, a new child of z 0 stops at index 2, after its equals and before
    // the 1.
    while (index < m_children.size() && m_children.at(index)->m_localZOrder <= localZOrder) {
        ++index;
    }
    m_children.insert(index, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->m_parent) {
        top = top->m_parent;
    }
    // The topmost ancestor is the scene only if it really is a Scene; a detached subtree gives
    // null.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) {
        m_parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its own onExit and cleanup.
    const RefPtr<Node> alive(child);
    // Exit comes before cleanup, and the parent link is cut only after both, so the child's hooks
    // can still reach their parent.
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    m_children.eraseObject(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        ENG_LOG_WARN("removeChildByTag: child not found");
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        ENG_LOG_WARN("removeChildByName: child not found");
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy, since exit hooks may change m_children. The parent test skips children that
    // a hook has already removed, and children added meanwhile stay.
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        if (child->m_parent == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) {
        return;
    }
    // Erasing drops the list's reference, which may be the last one, so the child is held until it
    // is inserted again. Only the order changes: no enter, exit or cleanup runs.
    const RefPtr<Node> alive(child);
    m_children.eraseObject(child);
    insertChild(child, localZOrder);
}

// ----- lifecycle

void Node::onEnter() {
    // Set before the children are walked, so a child added from a hook enters at once through
    // addChild. If a hook removes a child and adds it again, it is already running by the time the
    // loop reaches it and is not entered twice.
    m_running = true;
    resume();
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        if (child->m_parent == this && !child->m_running) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        if (child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        if (child->m_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // The reverse of entering, yet still parent first: this node's timers, actions and listeners
    // are paused before any child exits.
    pause();
    m_running = false;
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        if (child->m_parent == this && child->m_running) {
            child->onExit();
        }
    }
}

// Empties the services for the whole subtree but leaves the tree itself intact. Removing a node
// without cleanup skips this, so its paused timers and actions resume when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    m_eventDispatcher->removeEventListenersForTarget(this);
    const Vector<Node*> snapshot = m_children;
    for (Node* child : snapshot) {
        child->cleanup();
    }
}

// ----- scheduling

void Node::update(float /*dt*/) {}

// The last argument is the paused state: an update scheduled before the node enters waits for the
// resume in onEnter.
void Node::scheduleUpdateWithPriority(int priority) { m_scheduler->scheduleUpdate(this, priority, !m_running); }

void Node::unscheduleUpdate() { m_scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    m_scheduler->schedule(selector, this, interval, repeat, delay, !m_running);
}

// A repeat count of 0 means no runs after the first, which comes after the delay.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { m_scheduler->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return m_scheduler->isScheduled(selector, this); }

// std::function objects cannot be compared with each other, so the key identifies the callback for
// unschedule and isScheduled.
void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    m_scheduler->schedule(callback, this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { m_scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return m_scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { m_scheduler->unscheduleAllForTarget(this); }

void Node::pause() {
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
    m_eventDispatcher->pauseEventListenersForTarget(this);
}

// onEnter calls this as well, so a pause made before the node enters does not outlast entering.
void Node::resume() {
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
    m_eventDispatcher->resumeEventListenersForTarget(this);
}

// ----- actions

Action* Node::runAction(Action* action) {
    if (!ENG_CHECK(action != nullptr, "runAction with a null action")) {
        return nullptr;
    }
    // An action given to a node that is not running is added paused and starts moving once onEnter
    // resumes the node.
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }
// Unlike the calls by tag, this passes no target: the action alone tells the manager what to
// remove.
void Node::stopAction(Action* action) { m_actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { m_actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return m_actionManager->getNumberOfRunningActionsInTarget(this); }

// ----- geometry

Rect Node::getBoundingBox() const {
    // Covers this node's own content size only; children that reach outside it do not widen the
    // box.
    return RectApplyAffineTransform(Rect(Vec2::ZERO, m_contentSize), getNodeToParentAffineTransform());
}

Mat4 Node::getNodeToParentTransform() const { return Mat4::fromAffine(getNodeToParentAffineTransform()); }

AffineTransform Node::getNodeToParentAffineTransform() const {
    // Clockwise degrees; each axis turns by its own rotation.
    const float radiansX = -m_rotationX * kDegreesToRadians;
    const float radiansY = -m_rotationY * kDegreesToRadians;
    AffineTransform t;
    // (a, b) is where the x axis lands and (c, d) where the y axis does. At 90 degrees and scale
    // 1, a = 0 and b = -1, so the x axis points down, which is clockwise with y up.
    t.a = std::cos(radiansY) * m_scaleX;
    t.b = std::sin(radiansY) * m_scaleX;
    t.c = -std::sin(radiansX) * m_scaleY;
    t.d = std::cos(radiansX) * m_scaleY;
    // The anchor maps to the position, or, when the anchor is ignored, the
    // origin of an untransformed node does.
    const Vec2& ap = m_anchorPointInPoints;
    // Take size 200 by 100, a middle anchor, scale 2 and position (0, 0). Ignoring the anchor,
    // base is (100, 50) and the origin lands at (-100, -50), so the node grows about its centre.
    // Otherwise base is (0, 0) and the origin lands at (-200, -100).
    Vec2 base = m_ignoreAnchorPointForPosition ? m_position + ap : m_position;
    t.tx = base.x - (t.a * ap.x + t.c * ap.y);
    t.ty = base.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The parent's matrix goes on the left, so a point passes through the node's own transform
        // first and then outwards to the root. The result does not depend on a previous visit.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return getNodeToWorldTransform().toAffine(); }

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return getWorldToNodeTransform().toAffine(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor offset is in node space, so it is subtracted after the conversion: the world
    // point under a node's anchor gives (0, 0). The opposite conversion adds it before
    // transforming.
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// ----- drawing

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Children are visited only from here, so hiding a node hides its whole subtree.
    // m_modelViewTransform then keeps the value of the last visible visit.
    if (!m_visible) {
        return;
    }
    m_modelViewTransform = parentTransform * getNodeToParentTransform();
    const uint32_t flags = parentFlags | FLAGS_TRANSFORM_DIRTY;
    Director* director = Director::getInstance();
    // Paired with the popMatrix at the end; a return added between the two would leave the stack
    // one matrix too deep for the nodes that follow.
    director->pushMatrix(MatrixStackType::MODELVIEW);
    director->loadMatrix(MatrixStackType::MODELVIEW, m_modelViewTransform);

    // A drawing that removes a node must not pull it from under the walk: the
    // children are held (retained) for it, and one removed meanwhile is not
    // drawn. They are held in one buffer for the whole walk, each visit's
    // after its parent's, so that a frame allocates nothing for this.
    thread_local std::vector<Node*> held;
    // Nested visits append to the same buffer and may reallocate it, so entries are reached by
    // index and never by a kept pointer. With three children held from 0, the first child's own
    // two take slots 3 and 4, and its visit shrinks the buffer back to 3.
    const size_t base = held.size();
    const size_t count = m_children.size();
    for (size_t k = 0; k < count; ++k) {
        Node* child = m_children.at(k);
        child->retain();
        held.push_back(child);
    }
    size_t i = 0;
    // Relies on the list being sorted by z-order: the loop stops at the first child that is not
    // negative, and the loop after draw carries on from the same i.
    for (; i < count && held[base + i]->m_localZOrder < 0; ++i) {
        if (held[base + i]->m_parent == this) {
            held[base + i]->visit(renderer, m_modelViewTransform, flags);
        }
    }
    draw(renderer, m_modelViewTransform, flags);
    for (; i < count; ++i) {
        if (held[base + i]->m_parent == this) {
            held[base + i]->visit(renderer, m_modelViewTransform, flags);
        }
    }
    // Releasing waits until all drawing is done, because it may destroy a child that was removed
    // during the walk.
    for (size_t k = 0; k < count; ++k) {
        held[base + k]->release();
    }
    held.resize(base);

    director->popMatrix(MatrixStackType::MODELVIEW);
}

void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

}  // namespace eng
