/*
 * Tests the playback clock of armatures and the parser that feeds it, without a scene or renderer.
 * ArmatureData::parseExportJson turns JSON text into armatures, the timeline is given a pointer to
 * the animation of one, and step moves it on by a time and hands each event that falls due to a
 * sink. The fixture's run records those events with the number of their step. Sinks may call back
 * into the timeline, and several tests check what that does to the step in progress.
 */
#include "render/ArmatureTimeline.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/TestSupport.h"

namespace eng {
namespace {

// The armature has no name, and the events of "attack" are listed out of frame order, both on
// purpose. The hand's keys end at frame 10 of 30, which leaves a stretch behind the last key to
// test.
const char* kJson = R"({"version": 1, "armatures": [{
  "size": [100, 80], "anchor": [0.5, 0],
  "bones": [{"name": "body", "x": 0, "y": 40}, {"name": "hand", "parent": "body", "x": 30, "y": 10}],
  "movements": [
    {"name": "once", "frames": 10, "fps": 10, "loop": false},
    {"name": "cycle", "frames": 4, "fps": 8, "loop": true},
    {"name": "attack", "frames": 30, "fps": 30, "loop": false,
     "bones": [{"bone": "hand", "keys": [{"frame": 0, "x": 30, "y": 10}, {"frame": 10, "x": 50, "y": 30}]}]}
  ],
  "events": [{"movement": "attack", "frame": 15, "bone": "hand", "name": "hit"},
             {"movement": "attack", "frame": 5, "bone": "body", "name": "lift"},
             {"movement": "cycle", "frame": 0, "bone": "body", "name": "tick"}]
}]})";

// Movement and frame events arrive as the same type, so isFrameEvent has to be checked before the
// movement type means anything.
struct Recorded {
    std::vector<TimelineEvent> events;
    int count(MovementEventType type) const {
        int n = 0;
        for (const TimelineEvent& e : events)
            if (!e.isFrameEvent && e.type == type) ++n;
        return n;
    }
    int frameEvents(const std::string& name) const {
        int n = 0;
        for (const TimelineEvent& e : events)
            if (e.isFrameEvent && e.name == name) ++n;
        return n;
    }
};

class ArmatureTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        std::vector<std::shared_ptr<ArmatureData>> list;
        std::string error;
        // The second argument is the name an armature gets when its data has none.
        ASSERT_TRUE(ArmatureData::parseExportJson(kJson, "hero", &list, &error)) << error;
        ASSERT_EQ(list.size(), 1u);
        data = list[0];
        // The timeline is given the address of the animation inside data and takes no share in
        // owning it.
        timeline.setAnimation(&data->animation);
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
    // Steps n frames of dt; returns the step (1-based) of each event kind.
    void run(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            ++stepNo;
            timeline.step(dt, [this](const TimelineEvent& e) {
                // The two lists grow together: stepsOf[i] is the step of rec.events[i]. A test
                // that starts rec again and then uses the step numbers must clear stepsOf too.
                rec.events.push_back(e);
                stepsOf.push_back(stepNo);
            });
        }
    }
    // Declared before the timeline, so it is destroyed after it and the animation pointer stays
    // valid to the end.
    std::shared_ptr<ArmatureData> data;
    ArmatureTimeline timeline;
    Recorded rec;
    std::vector<int> stepsOf;
    int stepNo = 0;
};

TEST_F(ArmatureTimelineTest, ParsedDataKeepsNamesOrderSizeAndDefaults) {
    EXPECT_EQ(data->name, "hero");  // no name: the file's base name
    EXPECT_FLOAT_EQ(data->width, 100);
    EXPECT_FLOAT_EQ(data->anchorY, 0);
    EXPECT_EQ(data->animation.getMovementNames(), (std::vector<std::string>{"once", "cycle", "attack"}));
    EXPECT_EQ(data->animation.getMovement("nope"), nullptr);
    EXPECT_EQ(data->animation.getMovementByIndex(2)->name, "attack");
    // Events are sorted by frame.
    EXPECT_EQ(data->animation.getMovement("attack")->events.front().name, "lift");
}

TEST_F(ArmatureTimelineTest, NonLoopingMovementStartsOnceAndCompletesOnceOnItsLastFrame) {
    ASSERT_TRUE(timeline.play("once"));
    // Runs well past the end, to show that neither event is repeated. The timeline then stays on
    // its last frame and keeps the movement's name.
    run(20, 0.1f);
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0].type, MovementEventType::START);
    EXPECT_EQ(stepsOf[0], 1);
    EXPECT_EQ(rec.events[1].type, MovementEventType::COMPLETE);
    EXPECT_EQ(rec.events[1].movementId, "once");
    EXPECT_EQ(stepsOf[1], 9);  // frame 9 of 0..9 at 10 fps: 0.9 s
    EXPECT_FALSE(timeline.isPlaying());
    EXPECT_EQ(timeline.getCurrentFrameIndex(), 9);
    EXPECT_EQ(timeline.getCurrentMovementID(), "once");
}

TEST_F(ArmatureTimelineTest, LoopingMovementReportsEachLoopAndItsFrameEventsAgain) {
    ASSERT_TRUE(timeline.play("cycle"));
    run(12, 1.0f / 8);  // 4 frames at 8 fps: a loop every 0.5 s
    EXPECT_EQ(rec.count(MovementEventType::START), 1);
    EXPECT_EQ(rec.count(MovementEventType::LOOP_COMPLETE), 3);
    EXPECT_EQ(rec.count(MovementEventType::COMPLETE), 0);
    EXPECT_EQ(rec.frameEvents("tick"), 4);  // frame 0 of the first loop and after each wrap
    // The loop ends are told apart by event type, and the same index in stepsOf gives their step.
    // Four frames at one frame per step put them at 4, 8 and 12.
    std::vector<int> loops;
    for (size_t i = 0; i < rec.events.size(); ++i)
        if (!rec.events[i].isFrameEvent && rec.events[i].type == MovementEventType::LOOP_COMPLETE)
            loops.push_back(stepsOf[i]);
    EXPECT_EQ(loops, (std::vector<int>{4, 8, 12}));
    EXPECT_TRUE(timeline.isPlaying());
}

// The third argument of play: 0 plays once, 1 loops, and -1 keeps what the movement says for
// itself.
TEST_F(ArmatureTimelineTest, LoopArgumentOverridesTheMovementsOwnSetting) {
    struct Case {
        const char* movement;
        int loop;
        int completes, loops;
    } cases[] = {{"cycle", 0, 1, 0}, {"cycle", -1, 0, 3}, {"once", 1, 0, 3}, {"once", -1, 1, 0}};
    for (const Case& c : cases) {
        rec = Recorded();
        ASSERT_TRUE(timeline.play(c.movement, -1, c.loop));
        const int frames = data->animation.getMovement(c.movement)->frames;
        // One frame per step for three lengths of the movement: a looping one ends three loops in
        // that time, a single run completes once.
        run(frames * 3, 1.0f / data->animation.getMovement(c.movement)->fps);
        EXPECT_EQ(rec.count(MovementEventType::COMPLETE), c.completes) << c.movement << " " << c.loop;
        EXPECT_EQ(rec.count(MovementEventType::LOOP_COMPLETE), c.loops) << c.movement << " " << c.loop;
    }
}

TEST_F(ArmatureTimelineTest, SpeedScaleChangesTheRateAndZeroFreezes) {
    struct Case {
        // The last frame is 9 frames away and a step covers as many frames as the speed. That
        // takes 9 steps at speed 1, 4.5 and so 5 at speed 2, and 18 at speed 0.5.
        float speed;
        int completeStep;  // -1: never within 40 steps
    } cases[] = {{1.0f, 9}, {2.0f, 5}, {0.5f, 18}, {0.0f, -1}};
    for (const Case& c : cases) {
        rec = Recorded();
        stepsOf.clear();
        stepNo = 0;
        // Set before play, which must leave the speed as it is.
        timeline.setSpeedScale(c.speed);
        ASSERT_TRUE(timeline.play("once"));
        run(40, 0.1f);
        int at = -1;
        for (size_t i = 0; i < rec.events.size(); ++i)
            if (rec.events[i].type == MovementEventType::COMPLETE) at = stepsOf[i];
        EXPECT_EQ(at, c.completeStep) << "speed " << c.speed;
    }
}

TEST_F(ArmatureTimelineTest, FrameEventsCarryBoneAndFramesEvenWhenAStepSkipsFrames) {
    ASSERT_TRUE(timeline.play("attack"));
    run(1, 0.5f);  // 15 frames in one step: both events fall due, in frame order
    std::vector<TimelineEvent> frames;
    for (const TimelineEvent& e : rec.events)
        if (e.isFrameEvent) frames.push_back(e);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].name, "lift");
    EXPECT_EQ(frames[0].bone, "body");
    EXPECT_EQ(frames[0].originFrame, 5);
    // The current frame is where the step ended, 15 for both events, while the origin frame is the
    // one the event was set on.
    EXPECT_EQ(frames[0].currentFrame, 15);
    EXPECT_EQ(frames[1].name, "hit");
    EXPECT_EQ(frames[1].bone, "hand");
    EXPECT_EQ(frames[1].originFrame, 15);
    // The first step ended exactly on the frame of "hit". The next one starts there and must not
    // report it a second time.
    run(30, 0.5f);
    EXPECT_EQ(rec.frameEvents("hit"), 1);
}

TEST_F(ArmatureTimelineTest, AHandlerThatChangesPlaybackEndsTheStep) {
    ASSERT_TRUE(timeline.play("attack"));
    std::vector<std::string> seen;
    // At the START of "attack" the handler switches to "once": the frame
    // events of "attack" never fire; "once" starts on the next step.
    auto sink = [&](const TimelineEvent& e) {
        seen.push_back((e.isFrameEvent ? "frame:" + e.name : "movement:" + std::to_string(int(e.type))) + "@" +
                       e.movementId);
        if (!e.isFrameEvent && e.type == MovementEventType::START && e.movementId == "attack") timeline.play("once");
    };
    // One second covers the whole of "attack", so both frame events and the completion were due in
    // this step as well. The switch made at START cancels them.
    timeline.step(1.0f, sink);
    EXPECT_EQ(seen, (std::vector<std::string>{"movement:0@attack"}));
    timeline.step(0.1f, sink);
    EXPECT_EQ(seen.back(), "movement:0@once");
    // Stopping from a handler also ends the step.
    timeline.play("attack");
    int after = 0;
    // START is again the first event, and the stop made there must keep the rest of the step from
    // being reported.
    timeline.step(1.0f, [&](const TimelineEvent&) {
        ++after;
        timeline.stop();
    });
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(timeline.isPlaying());
}

TEST_F(ArmatureTimelineTest, UnknownMovementsAreNotPlayedAndPlaybackStaysStopped) {
    EXPECT_FALSE(timeline.play("missing"));
    // There are three movements, so 3 is the first index past the end.
    EXPECT_FALSE(timeline.playWithIndex(3));
    EXPECT_FALSE(timeline.playWithIndex(-1));
    EXPECT_FALSE(timeline.isPlaying());
    EXPECT_EQ(timeline.getCurrentMovementID(), "");
    run(5, 0.1f);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(ArmatureTimelineTest, PauseResumeAndGotoAndPause) {
    ASSERT_TRUE(timeline.playWithIndex(2));  // attack
    EXPECT_EQ(timeline.getRawDuration(), 30);
    EXPECT_FLOAT_EQ(timeline.getCurrentFps(), 30);
    // A step of 0.1 s is three frames at 30 fps.
    run(1, 0.1f);
    timeline.pause();
    EXPECT_FALSE(timeline.isPlaying());
    // A second passes while paused. It must not be made up for later: after resume, one step leads
    // from frame 3 to frame 6.
    run(10, 0.1f);
    EXPECT_EQ(timeline.getCurrentFrameIndex(), 3);
    timeline.resume();
    run(1, 0.1f);
    EXPECT_EQ(timeline.getCurrentFrameIndex(), 6);
    timeline.gotoAndPause(25);
    run(10, 0.1f);
    EXPECT_EQ(timeline.getCurrentFrameIndex(), 25);
    EXPECT_FALSE(timeline.isPlaying());
    // A frame past the end is limited to the last one, 29 of 0 to 29.
    timeline.gotoAndPause(99);
    EXPECT_EQ(timeline.getCurrentFrameIndex(), 29);
}

TEST_F(ArmatureTimelineTest, PlayWithNamesPlaysTheListInOrder) {
    // The unknown name is skipped and the call still succeeds, as the others can be played. The
    // last argument asks for a single pass through the list.
    ASSERT_TRUE(timeline.playWithNames({"once", "missing", "attack"}, -1, false));
    run(60, 0.1f);
    std::vector<std::string> order;
    for (const TimelineEvent& e : rec.events)
        if (!e.isFrameEvent) order.push_back(std::to_string(int(e.type)) + e.movementId);
    EXPECT_EQ(order, (std::vector<std::string>{"0once", "1once", "0attack", "1attack"}));
    EXPECT_FALSE(timeline.isPlaying());
}

// A completion handler that starts a movement while a list plays: the list
// goes on, and the handler's movement follows the list's last one.
TEST_F(ArmatureTimelineTest, AMovementStartedOnACompletionInsideAListWaitsForTheListsEnd) {
    // In all three cases the list itself must run to its end undisturbed. What the handler asked
    // for comes after it, even if the last completion asks for nothing.
    const struct {
        const char* what;
        bool playOnLastCompletion;  // the handler also starts "cycle" when the list's last one ends
        const char* lastCall;       // the movement the handler asks for at the earlier completions
        std::vector<std::string> expected;
    } cases[] = {
        {"every completion asks for the loop",
         true,
         "cycle",
         {"0once", "1once", "0attack", "1attack", "0once", "1once", "0cycle"}},
        {"only the earlier completions ask",
         false,
         "cycle",
         {"0once", "1once", "0attack", "1attack", "0once", "1once", "0cycle"}},
        {"the latest request wins",
         false,
         "attack",
         {"0once", "1once", "0attack", "1attack", "0once", "1once", "0attack", "1attack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A timeline of its own for each case, so no waiting request is carried over. They share
        // the fixture's data, which playing does not change.
        ArmatureTimeline list(&data->animation);
        ASSERT_TRUE(list.playWithNames({"once", "attack", "once"}, -1, false));
        std::vector<std::string> order;
        int completions = 0;
        // The list takes roughly 30 of the 80 steps. The rest gives the waiting movement time to
        // start and "attack" time to complete.
        for (int i = 0; i < 80; ++i) {
            list.step(0.1f, [&](const TimelineEvent& e) {
                // "cycle" goes on looping until the steps run out, so its loop ends are left out
                // of the comparison.
                if (e.isFrameEvent || e.type == MovementEventType::LOOP_COMPLETE) return;
                order.push_back(std::to_string(int(e.type)) + e.movementId);
                if (e.type != MovementEventType::COMPLETE) return;
                ++completions;
                if (completions == 1) {
                    list.play("cycle");
                    // A second request in the same handler replaces the one made just before. The
                    // same is tried by name at the next completion.
                    if (c.lastCall != std::string("cycle")) list.playWithIndex(2);  // attack
                } else if (completions == 2) {
                    // The call reports success although the movement has to wait for the list.
                    EXPECT_TRUE(list.play("cycle"));
                    if (c.lastCall != std::string("cycle")) list.play(c.lastCall);
                } else if (completions == 3 && c.playOnLastCompletion) {
                    list.play("cycle");
                }
            });
        }
        EXPECT_EQ(order, c.expected);
    }
    // A stop from the handler still ends the list at once.
    ArmatureTimeline stopped(&data->animation);
    ASSERT_TRUE(stopped.playWithNames({"once", "attack"}, -1, false));
    std::vector<std::string> order;
    for (int i = 0; i < 40; ++i) {
        stopped.step(0.1f, [&](const TimelineEvent& e) {
            if (e.isFrameEvent) return;
            order.push_back(std::to_string(int(e.type)) + e.movementId);
            if (e.type == MovementEventType::COMPLETE) {
                // The request is made first on purpose: the stop has to drop it along with the
                // rest of the list, so nothing starts in the steps that remain.
                stopped.play("cycle");
                stopped.stop();
            }
        });
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0once", "1once"}));
    EXPECT_FALSE(stopped.isPlaying());
}

TEST_F(ArmatureTimelineTest, BonePosesInterpolateKeyframesAndKeepRestPositionsOtherwise) {
    const MovementData* attack = data->animation.getMovement("attack");
    const BoneData* hand = data->getBone("hand");
    const BoneData* body = data->getBone("body");
    ASSERT_TRUE(hand && body);
    // Halfway between the keys at frames 0 and 10: x is 30 + 20 / 2 and y is 10 + 20 / 2. The pose
    // is relative to the parent bone, so the body's 40 is not in it.
    EXPECT_FLOAT_EQ(data->poseAt(*hand, attack, 5).x, 40);
    EXPECT_FLOAT_EQ(data->poseAt(*hand, attack, 5).y, 20);
    // Behind the last key its position is held.
    EXPECT_FLOAT_EQ(data->poseAt(*hand, attack, 20).x, 50);
    // A bone without keys in the movement stays at its rest position, and so does every bone when
    // there is no movement, as in the last check.
    EXPECT_FLOAT_EQ(data->poseAt(*body, attack, 5).y, 40);
    EXPECT_FLOAT_EQ(data->poseAt(*hand, nullptr, 5).x, 30);
}

TEST(ArmatureDataParse, RefusesMalformedFiles) {
    // The nested text has 254 lists inside three outer levels, 257 in all, one more than the next
    // test accepts. The others are an empty text, a wrong root, no armatures, zero frames or frame
    // rate, a movement or bone name used twice, events that name an unknown movement or bone, and
    // a bone without a name.
    const std::string bad[] = {
        std::string(200000, '['),
        R"({"armatures": [{"name": "a", "deep": )" + std::string(254, '[') + std::string(254, ']') + "}]}",
        "",
        "[]",
        R"({"armatures": []})",
        R"({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 0, "fps": 24}]}]})",
        R"({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 3, "fps": 0}]}]})",
        R"({"armatures": [{"name": "a", "movements": [{"name": "m", "frames": 3}, {"name": "m", "frames": 3}]}]})",
        R"({"armatures": [{"name": "a", "movements": [{"name": "m"}], "events": [{"movement": "x", "frame": 1}]}]})",
        R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [{"name": "m"}],
            "events": [{"movement": "m", "frame": 0, "bone": "c", "name": "e"}]}]})",
        R"({"armatures": [{"name": "a", "bones": [{"x": 1}]}]})",
        R"({"armatures": [{"name": "a", "bones": [{"name": "b"}, {"name": "b", "parent": "b"}]}]})",
    };
    for (const std::string& text : bad) {
        std::vector<std::shared_ptr<ArmatureData>> out;
        std::string error;
        EXPECT_FALSE(ArmatureData::parseExportJson(text, "a", &out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // A failed parse must hand over nothing, not even a part of the armatures, along with its
        // error text.
        EXPECT_TRUE(out.empty());
    }
}

TEST(ArmatureDataParse, OddShapesAndNumbersFallBackToTheDefaults) {
    // With the three outer levels, 253 lists make 256, which still parses. The unknown member
    // "deep" is ignored.
    const std::string text = R"({"armatures": [{"name": "a", "deep": )" + std::string(253, '[') +
                             std::string(253, ']') + R"(, "bones": [{"name": "b"}],
        "movements": [{"name": "m", "frames": 2, "durationTo": 1e300, "bones": [7, {"bone": "b", "keys": [
            "k", {"frame": -1e40, "x": 3}]}]}],
        "events": [{"movement": "m", "bone": "b", "name": "e", "frame": 4e9}]}]})";
    std::vector<std::shared_ptr<ArmatureData>> out;
    std::string error;
    ASSERT_TRUE(ArmatureData::parseExportJson(text, "a", &out, &error)) << error;
    ASSERT_EQ(out.size(), 1u);
    const MovementData* m = out[0]->animation.getMovement("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->durationTo, 0);
    // The number 7 is no bone entry, but it keeps its place as one with an empty name. The key "k"
    // is treated the same way and starts at frame 0.
    ASSERT_EQ(m->bones.size(), 2u);
    EXPECT_EQ(m->bones[0].bone, "");
    ASSERT_EQ(m->bones[1].keys.size(), 2u);
    EXPECT_EQ(m->bones[1].keys[0].frame, 0);
    EXPECT_EQ(m->bones[1].keys[1].x, 3.0f);
    ASSERT_EQ(m->events.size(), 1u);
    // 4e9 does not fit into an int, so the frame falls back to 0, as 1e300 did for durationTo.
    EXPECT_EQ(m->events[0].frame, 0);
}

TEST(ArmatureDataParse, KeyFramesFurtherApartThanAnIntReachesStillBlend) {
    const std::string text = R"({"armatures": [{"name": "a", "bones": [{"name": "b"}],
        "movements": [{"name": "m", "frames": 2, "bones": [{"bone": "b", "keys": [
            {"frame": -2000000000, "x": 0}, {"frame": 2000000000, "x": 100}]}]}]}]})";
    std::vector<std::shared_ptr<ArmatureData>> out;
    std::string error;
    ASSERT_TRUE(ArmatureData::parseExportJson(text, "a", &out, &error)) << error;
    const BoneData* bone = out[0]->getBone("b");
    ASSERT_NE(bone, nullptr);
    // The keys are 4000000000 frames apart, more than an int can hold, so their distance must not
    // be worked out in int. Frame 0 lies 2000000000 past the first key, which is half of the way,
    // and half of 100 is 50.
    EXPECT_FLOAT_EQ(out[0]->poseAt(*bone, out[0]->animation.getMovement("m"), 0.0f).x, 50.0f);
}

}  // namespace
}  // namespace eng
