#pragma once
// The root of the running tree; its size is the window (design) size.

#include "core/Node.h"
#include "object/RefPtr.h"

namespace eng {

class PhysicsWorld;

class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world. The engine has no physics simulation:
    // the world is a placeholder that holds settings only.
    static Scene* createWithPhysics();

    bool init() override;
    bool initWithPhysics();

    PhysicsWorld* getPhysicsWorld() const { return m_physicsWorld.get(); }

protected:
    Scene();
    ~Scene() override;

private:
    RefPtr<PhysicsWorld> m_physicsWorld;
};

}  // namespace eng
