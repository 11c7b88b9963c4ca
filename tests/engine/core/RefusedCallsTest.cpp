// The engine's programmer errors: each is refused, leaves the state as it
// was and is reported once as a failed check at Error level.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "base/CheckRecorder.h"
#include "base/Log.h"
#include "core/ActionManager.h"
#include "core/CustomCommand.h"
#include "core/IntervalActions.h"
#include "core/Node.h"

namespace eng {
namespace {

using RefusedCallsTest = CoreFixture;

// One wrong call with the name used in failure output and the exact text of the check it must
// trigger.
struct RefusedCall {
    const char* what;
    // Makes the wrong call and checks that nothing changed.
    std::function<void(Director*, Scene*)> call;
    const char* message;
};

// The cases share one director and one scene, so a call that did change something could also
// disturb the cases after it.
TEST_F(RefusedCallsTest, EachWrongCallIsRefusedAndReportedOnce) {
    const std::vector<RefusedCall> cases = {
        {"run a null scene",
         [](Director* d, Scene* s) {
             d->runWithScene(nullptr);
             EXPECT_EQ(d->getRunningScene(), s);
         },
         "runWithScene with a null scene"},
        {"replace by a null scene",
         [](Director* d, Scene* s) {
             d->replaceScene(nullptr);
             // Gives a replacement that waits for the next frame the chance to happen before the
             // scene is compared.
             d->step(0.1f);
             EXPECT_EQ(d->getRunningScene(), s);
         },
         "replaceScene with a null scene"},
        {"a zero animation interval",
         [](Director* d, Scene*) {
             d->setAnimationInterval(0.0);
             EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
         },
         "bad animation interval 0.000000"},
        {"advance by frames of no time", [](Director* d, Scene*) { EXPECT_EQ(d->advance(1.0, 0.0f), 0); },
         "advance needs a positive frame time"},
        {"pop the last matrix",
         [](Director* d, Scene*) {
             d->popMatrix(MatrixStackType::MODELVIEW);
             // Writes to the top matrix after the refused pop, so the stack must still have one.
             d->loadIdentityMatrix(MatrixStackType::MODELVIEW);
         },
         "popMatrix on an empty stack"},
        {"pop a clip rectangle never pushed",
         [](Director* d, Scene*) {
             d->getRenderer()->popClipRect();
             Rect clip;
             EXPECT_FALSE(d->getRenderer()->currentClip(&clip));
         },
         "popClipRect without a pushed rectangle"},
        {"schedule a keyless callback",
         [](Director* d, Scene* s) {
             d->getScheduler()->schedule([](float) {}, s, 0.0f, false, "");
             EXPECT_EQ(d->getScheduler()->timerCount(), 0u);
         },
         "schedule needs a callback and a key"},
        {"schedule without a selector",
         [](Director* d, Scene* s) {
             // The cast selects the selector overload, which takes no key, so the null selector is
             // what gets refused.
             d->getScheduler()->schedule(SEL_SCHEDULE(nullptr), s, 0.0f, false);
             EXPECT_EQ(d->getScheduler()->timerCount(), 0u);
         },
         "schedule needs a selector and a target"},
        {"run one action on two nodes",
         [](Director*, Scene* s) {
             Node* a = Node::create();
             Node* b = Node::create();
             s->addChild(a);
             s->addChild(b);
             Action* move = MoveBy::create(1.0f, Vec2(10.0f, 0.0f));
             a->runAction(move);
             // The action is already bound to the first node. It must stay there, and the second
             // node must end up with none.
             b->runAction(move);
             EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
             EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
             // Takes both nodes out again, so the shared scene is left without children.
             s->removeAllChildren();
         },
         "the action already runs"},
    };
    for (const RefusedCall& c : cases) {
        SCOPED_TRACE(c.what);
        // Created anew for each case, so the counts below cover a single call.
        LogCapture log;
        CheckRecorder checks;
        c.call(director, scene);
        EXPECT_EQ(checks.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // The bracket straight after the message pins its end, so a longer message would not
        // match.
        EXPECT_TRUE(log.contains(LogLevel::Error, std::string("assert: ") + c.message + " ["));
    }
}

// The command pushes two rectangles while the render runs it and pops neither. The render reports
// them in one message that carries the count, and afterwards no clip is in force.
TEST_F(RefusedCallsTest, ClipRectanglesLeftPushedAreDroppedByTheRender) {
    CheckRecorder checks;
    CustomCommand unbalanced(0.0f);
    Renderer* r = renderer();
    unbalanced.func = [r] {
        r->pushClipRect(Rect(0, 0, 10, 10));
        r->pushClipRect(Rect(0, 0, 5, 5));
    };
    r->addCommand(unbalanced);
    r->render();
    EXPECT_EQ(checks.messages(), std::vector<std::string>{"2 clip rectangles left pushed after the render"});
    Rect clip;
    EXPECT_FALSE(r->currentClip(&clip));
    // Without this the first render's message would still be in the list checked below.
    checks.clear();
    // No command is added for this render. An empty list shows that the leftover rectangles are
    // gone and that the earlier command did not run again.
    r->render();
    EXPECT_TRUE(checks.messages().empty());
}

}  // namespace
}  // namespace eng
