/*
 * Builds scenes in two stages, construction and then an init call that may fail, and returns them
 * autoreleased or null.
 */
#include "core/Scene.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/PhysicsWorld.h"

namespace eng {

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

// Defined here, where PhysicsWorld is a complete type; the header only declares it.
Scene::~Scene() = default;

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        ENG_LOG_ERROR("Scene::create: init failed");
        // Not yet autoreleased at this point, so it is deleted directly.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (!scene->initWithPhysics()) {
        ENG_LOG_ERROR("Scene::createWithPhysics: init failed");
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    // The base setup comes first, and its failure leaves the scene without a world.
    if (!init()) {
        return false;
    }
    m_physicsWorld.reset(PhysicsWorld::create());
    return true;
}

}  // namespace eng
