/*
 * Makes the settings object on the heap and returns it autoreleased.
 */
#include "core/PhysicsWorld.h"

namespace eng {

PhysicsWorld* PhysicsWorld::create() {
    auto* world = new PhysicsWorld();
    world->autorelease();
    return world;
}

}  // namespace eng
