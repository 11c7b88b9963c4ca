/*
 * Checks two small helpers for popups. One is a guard that lets a single close through; the other
 * ties a function to the node that opened the popup. The callback's return value says whether the
 * function ran, and the tests move the opener in and out of the running scene to see both answers.
 */
#include <gtest/gtest.h>

#include "UI/ClosingGuard.h"
#include "UI/OpenerCallback.h"
#include "UIKitFixture.h"
#include "core/Node.h"

namespace {

TEST(ClosingGuardTest, OnlyTheFirstActionCloses) {
    ClosingGuard guard;
    EXPECT_FALSE(guard.isClosed());
    EXPECT_TRUE(guard.claim());
    EXPECT_TRUE(guard.isClosed());
    EXPECT_FALSE(guard.claim());
    EXPECT_FALSE(guard.claim());
    EXPECT_TRUE(guard.isClosed());
}

using OpenerCallbackTest = UIKitTest;

TEST_F(OpenerCallbackTest, RunsOnlyWhileTheOpenerIsInTheTree) {
    eng::Node* opener = eng::Node::create();
    int calls = 0;
    int last = 0;
    OpenerCallback<int> callback(opener, [&](int value) {
        ++calls;
        last = value;
    });
    ASSERT_TRUE(callback.isSet());

    // Not yet added: nothing runs.
    EXPECT_FALSE(callback(1));
    EXPECT_EQ(calls, 0);

    gameLayer()->addChild(opener);
    EXPECT_TRUE(callback(2));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 2);

    // Removed from the tree: the handle keeps it alive, the call does nothing.
    opener->removeFromParent();
    step();  // the autorelease pool lets go of it
    EXPECT_EQ(callback.getOpener(), opener);
    // The one reference left is the callback's own, so a removed opener lives until reset() or the
    // callback's end.
    EXPECT_EQ(opener->getReferenceCount(), 1u);
    EXPECT_FALSE(callback(3));
    EXPECT_EQ(calls, 1);

    callback.reset();
    EXPECT_FALSE(callback.isSet());
    EXPECT_EQ(callback.getOpener(), nullptr);
    EXPECT_FALSE(callback(4));
}

TEST_F(OpenerCallbackTest, AnEmptyCallbackDoesNothing) {
    OpenerCallback<> empty;
    EXPECT_FALSE(empty.isSet());
    EXPECT_FALSE(empty());

    eng::Node* opener = eng::Node::create();
    gameLayer()->addChild(opener);
    // The opener is in the tree here, so the missing function alone makes the call return false.
    OpenerCallback<> noFunction(opener, nullptr);
    EXPECT_FALSE(noFunction());
}

TEST_F(OpenerCallbackTest, TheCallbackMayResetItsOwnHolder) {
    eng::Node* opener = eng::Node::create();
    gameLayer()->addChild(opener);
    OpenerCallback<> callback;
    int calls = 0;
    // The lambda empties the very object it is called through; that call must still finish and
    // return true.
    callback = OpenerCallback<>(opener, [&] {
        ++calls;
        callback.reset();
    });
    EXPECT_TRUE(callback());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(callback());
}

}  // namespace
