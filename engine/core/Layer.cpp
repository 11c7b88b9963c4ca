/*
 * Builds window-sized nodes and links their touch hooks to a listener. The hooks are virtual and
 * do nothing by default, so a subclass overrides what it needs and the listener's callbacks reach
 * those overrides.
 */
#include "core/Layer.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/EventListenerTouchOneByOne.h"

namespace eng {

Layer::Layer() {
    // Position then places the lower-left corner, while the middle anchor stays the pivot for
    // scale and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        ENG_LOG_ERROR("Layer::create: init failed");
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }

void Layer::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void Layer::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void Layer::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

EventListenerTouchOneByOne* Layer::createTouchListener(bool swallowTouches) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches);
    // The callbacks hold a plain pointer to this layer and do not keep it alive, so the listener
    // must not fire after the layer is gone.
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    return listener;
}

}  // namespace eng
