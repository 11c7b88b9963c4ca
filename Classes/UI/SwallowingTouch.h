#pragma once
// The one-by-one touch listener of a layer that claims its touches: every
// touch goes to the owner's doTouchDown, doTouchMoved, doTouchUp and
// doTouchCancelled, and a touch the owner claims reaches nothing below it.
// The listener is added with the owner's scene-graph priority, so it lives
// and pauses with the owner and `owner` outlives it.

#include "core/EventDispatcher.h"
#include "core/EventListenerTouchOneByOne.h"

template <class Owner>
eng::EventListenerTouchOneByOne* addSwallowingTouchListener(Owner* owner) {
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [owner](eng::Touch* touch, eng::Event* event) { return owner->doTouchDown(touch, event); };
    listener->onTouchMoved = [owner](eng::Touch* touch, eng::Event* event) { owner->doTouchMoved(touch, event); };
    listener->onTouchEnded = [owner](eng::Touch* touch, eng::Event* event) { owner->doTouchUp(touch, event); };
    listener->onTouchCancelled = [owner](eng::Touch* touch, eng::Event* event) {
        owner->doTouchCancelled(touch, event);
    };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}
