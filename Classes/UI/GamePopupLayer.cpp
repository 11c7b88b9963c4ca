/*
 * Creates popups, makes them claim touches and hands their result to a stored callback. The
 * factories go through makePopup into one of the two init methods, and both register the touch
 * listener once the base layer is ready. Each registration lowers a shared counter and uses it as
 * the listener's priority, so creation order decides who hears a touch first. Whether a touch is
 * claimed is then settled by the popup's bounds and its list of circles.
 */
#include "UI/GamePopupLayer.h"

#include "UI/SwallowingTouch.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"

// The counter is lowered before use, so the first popup gets -129 and the next -130. Nothing here
// raises it again when a popup closes.
int GamePopupLayer::m_nPriority = -128;

GamePopupLayer* GamePopupLayer::create() { return makePopup<GamePopupLayer>(false, eng::Color4B()); }

GamePopupLayer* GamePopupLayer::createWithColor(const eng::Color4B& color) {
    return makePopup<GamePopupLayer>(true, color);
}

// A null node still gives back the bare popup, so a non-null result does not prove that the node
// was added.
GamePopupLayer* GamePopupLayer::withChild(GamePopupLayer* popup, eng::Node* node, bool centred) {
    if (popup == nullptr || node == nullptr) {
        return popup;
    }
    popup->addChild(node);
    if (centred) {
        node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Size& size = popup->getContentSize();
        node->setPosition(size.width / 2.0f, size.height / 2.0f);
    }
    return popup;
}

GamePopupLayer* GamePopupLayer::createWaiting(eng::Node* node) { return withChild(create(), node, true); }

GamePopupLayer* GamePopupLayer::createWaitingWithColor(eng::Node* node, const eng::Color4B& color) {
    return withChild(createWithColor(color), node, true);
}

GamePopupLayer* GamePopupLayer::createInfo(eng::Node* node) { return withChild(create(), node, false); }

GamePopupLayer* GamePopupLayer::createInfoWithColor(eng::Node* node, const eng::Color4B& color) {
    return withChild(createWithColor(color), node, false);
}

bool GamePopupLayer::init() {
    if (!eng::LayerColor::init()) {
        return false;
    }
    regTouchEvent();
    return true;
}

bool GamePopupLayer::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) {
        return false;
    }
    regTouchEvent();
    return true;
}

void GamePopupLayer::regTouchEvent() {
    eng::EventListenerTouchOneByOne* listener = addSwallowingTouchListener(this);
    eng::EventDispatcher* dispatcher = getEventDispatcher();
    --m_nPriority;
    dispatcher->setPriority(listener, m_nPriority);
    m_pTouchListener = listener;
}

bool GamePopupLayer::doTouchDown(eng::Touch* touch, eng::Event* /*event*/) {
    if (touch == nullptr) {
        return false;
    }
    eng::Vec2 point = touch->getLocation();
    // The bounding box and the circles are both in the parent's space, so the point must be too.
    if (getParent() != nullptr) {
        point = getParent()->convertToNodeSpace(point);
    }
    if (!getBoundingBox().containsPoint(point)) {
        return false;
    }
    // Compares squared distances, with the rim counted as inside. For a circle at (100, 100) with
    // radius 50, the point (130, 140) gives 900 + 1600 = 2500, equal to 50 * 50, and the touch
    // passes through.
    for (size_t i = 0; i + 2 < m_vTouchAreas.size(); i += 3) {
        const float dx = point.x - m_vTouchAreas[i];
        const float dy = point.y - m_vTouchAreas[i + 1];
        const float radius = m_vTouchAreas[i + 2];
        if (dx * dx + dy * dy <= radius * radius) {
            return false;
        }
    }
    return true;
}

void GamePopupLayer::doTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GamePopupLayer::doTouchUp(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GamePopupLayer::doTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}

void GamePopupLayer::addTouchArea(const eng::Vec2& centre, float radius) {
    m_vTouchAreas.push_back(centre.x);
    m_vTouchAreas.push_back(centre.y);
    m_vTouchAreas.push_back(radius);
}

void GamePopupLayer::changeSize(float width, float height) {
    const eng::Size old = getContentSize();
    // A side of size 0 has no proportions to keep: positions along it stay.
    const float rx = old.width > 0.0f ? width / old.width : 1.0f;
    const float ry = old.height > 0.0f ? height / old.height : 1.0f;
    const eng::Vector<eng::Node*> children = getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        eng::Node* child = children.at(i);
        child->setPosition(child->getPositionX() * rx, child->getPositionY() * ry);
    }
    setContentSize(eng::Size(width, height));
}

void GamePopupLayer::setCallbackFunc(eng::Ref* target, SEL_PopupCallback handler) {
    m_pCallbackTarget = target;
    m_pCallbackHandler = handler;
}

void GamePopupLayer::doCallBack(eng::Ref* sender) {
    // The handler must accept a null node, because the cast below yields null for a sender that is
    // not a node.
    if (m_pCallbackTarget == nullptr || m_pCallbackHandler == nullptr) {
        return;
    }
    (m_pCallbackTarget->*m_pCallbackHandler)(dynamic_cast<eng::Node*>(sender), this);
}
