#pragma once
// A node the size of the window, placed by its lower-left corner.
//
// A layer that handles touches itself overrides the four touch hooks and
// hands them to a one-by-one listener made by createTouchListener, which
// it registers where it wants (usually with its scene-graph priority):
//
//   auto* listener = createTouchListener(true);
//   getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
//
// The default began hook does not claim the touch, so a layer that
// overrides nothing lets every touch pass.

#include "core/Node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    // The touch hooks. Began claims the touch by returning true; only a
    // claimed touch reaches moved, ended and cancelled.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A new (autoreleased, unregistered) one-by-one listener bound to the
    // four hooks of this layer.
    EventListenerTouchOneByOne* createTouchListener(bool swallowTouches);

protected:
    Layer();
};

}  // namespace eng
