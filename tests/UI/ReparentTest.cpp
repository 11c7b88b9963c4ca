// GameUtils::reparent: a node taken out of a tree that holds its last
// reference (a loaded layout's, a screen's) reaches its new parent alive,
// at the z-order given, its actions stopped or kept as asked.

#include <gtest/gtest.h>

#include "UI/GameUtils.h"
#include "UIKitFixture.h"
#include "core/IntervalActions.h"
#include "core/Node.h"
#include "object/PoolManager.h"
#include "object/RefPtr.h"

namespace {

class ReparentTest : public UIKitTest {};

TEST_F(ReparentTest, TheNodeReachesItsNewParentAliveWithItsActionsAsAsked) {
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "cleanup" : "actions kept");
        eng::RefPtr<eng::Node> target(eng::Node::create());
        eng::Node* node = nullptr;
        {
            // The old parent, once its tree is dropped, holds the node's
            // only reference.
            eng::RefPtr<eng::Node> tree(eng::Node::create());
            node = eng::Node::create();
            tree->addChild(node);
            eng::PoolManager::getInstance()->drain();
            ASSERT_EQ(node->getReferenceCount(), 1u);
            node->runAction(eng::MoveBy::create(1.0f, eng::Vec2(10.0f, 0.0f)));
            GameUtils::reparent(node, target.get(), 7, cleanup);
        }
        ASSERT_EQ(node->getParent(), target.get());
        EXPECT_EQ(node->getLocalZOrder(), 7);
        EXPECT_EQ(node->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        node->stopAllActions();
    }
}

TEST_F(ReparentTest, ANullNodeOrParentChangesNothing) {
    eng::RefPtr<eng::Node> tree(eng::Node::create());
    eng::Node* node = eng::Node::create();
    tree->addChild(node, 3);
    GameUtils::reparent(node, nullptr, 7);
    EXPECT_EQ(node->getParent(), tree.get());
    EXPECT_EQ(node->getLocalZOrder(), 3);
    GameUtils::reparent(nullptr, tree.get(), 7);
    EXPECT_EQ(tree->getChildrenCount(), 1u);
}

}  // namespace
