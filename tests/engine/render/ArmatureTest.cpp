/*
 * Plays armatures in a live scene and looks at the results from three sides: the events their
 * callbacks hear, the poses their bones report, and the records the renderer receives. The data
 * goes from a JSON file through ArmatureDataManager into Armature::create, and SetUp registers
 * "boss_01" this way for every test. An armature has to be a child of the scene for step to
 * advance it. The last tests follow the poses into the shared draw payloads.
 */
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

#include "RenderTestSupport.h"
#include "base/MainThreadQueue.h"

#include <chrono>
#include <thread>

namespace eng {
namespace {

// The expected numbers below come from here. "stand" loops once a second. "attack" moves the hand
// from (60, 40) to (100, 0) between frames 0 and 8, is at its last frame, 9, after 0.45 s, and has
// its one event on frame 4.
const char* kBoss = R"({"version": 1, "armatures": [{
  "name": "boss_01", "size": [200, 240], "anchor": [0.5, 0],
  "bones": [{"name": "body", "x": 0, "y": 100}, {"name": "hand", "parent": "body", "x": 60, "y": 40}],
  "movements": [
    {"name": "stand", "frames": 12, "fps": 12, "loop": true},
    {"name": "attack", "frames": 10, "fps": 20, "loop": false,
     "bones": [{"bone": "hand", "keys": [{"frame": 0, "x": 60, "y": 40}, {"frame": 8, "x": 100, "y": 0}]}]}
  ],
  "events": [{"movement": "attack", "frame": 4, "bone": "hand", "name": "hit"}]
}]})";

struct Seen {
    std::vector<std::string> log;
};

class ArmatureTest : public test::RenderNodeTest {
protected:
    void SetUp() override {
        test::RenderNodeTest::SetUp();
        // The file must be written before it is registered, as the registration reads it at once
        // and reports failure otherwise.
        writeScratch("anim/boss_01.ExportJson", std::string(kBoss));
        ASSERT_TRUE(manager()->addArmatureFileInfo("anim/boss_01.ExportJson"));
    }
    ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }
    // Creates a boss whose callbacks write to seen.log. A movement event reads
    // "type:movement@step", with 0 for START, 1 for COMPLETE and 2 for LOOP_COMPLETE. A frame
    // event reads "frame name bone origin/current@step". Tests that need other handlers replace
    // these.
    Armature* boss() {
        Armature* a = Armature::create("boss_01");
        if (!a) return nullptr;
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType type, const std::string& id) {
            seen.log.push_back(std::to_string(static_cast<int>(type)) + ":" + id + "@" + std::to_string(stepNo));
        });
        a->getAnimation()->setFrameEventCallFunc([this](Bone* bone, const std::string& evt, int origin, int current) {
            seen.log.push_back("frame " + evt + " " + (bone ? bone->getName() : "?") + " " + std::to_string(origin) +
                               "/" + std::to_string(current) + "@" + std::to_string(stepNo));
        });
        return a;
    }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the step, so events of the first step carry 1. The count runs on
            // through a test and is not reset between calls.
            ++stepNo;
            step(dt);
        }
    }
    Seen seen;
    int stepNo = 0;
};

TEST_F(ArmatureTest, UnknownArmaturesAndMovementsAreRefused) {
    // Drops what the set-up logged, so that the line found below comes from the failed create.
    m_log.clear();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(m_log.contains("nobody"));
    Armature* a = boss();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getArmatureName(), "boss_01");
    EXPECT_EQ(a->getContentSize(), Size(200, 240));
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 2);
    EXPECT_EQ(a->getAnimation()->getAnimationData()->getMovement("jump"), nullptr);
    // An unknown movement leaves the animation stopped with an empty movement name.
    a->getAnimation()->play("jump");
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    EXPECT_FALSE(manager()->addArmatureFileInfo("anim/missing.ExportJson"));
    // Valid JSON of the wrong shape: "armatures" has to be a list. A file that fails this way must
    // not stay registered.
    writeScratch("anim/bad.ExportJson", std::string("{\"armatures\": 3}"));
    EXPECT_FALSE(manager()->addArmatureFileInfo("anim/bad.ExportJson"));
    EXPECT_FALSE(manager()->isFileRegistered("anim/bad.ExportJson"));
}

TEST_F(ArmatureTest, MovementsAdvanceAtTheirFrameRateWithEventsOnceEachWhereDue) {
    Armature* a = boss();
    scene->addChild(a);
    a->getAnimation()->play("attack");  // 10 frames at 20 fps: the last frame at 0.45 s
    // Each step is one frame at 20 fps. Frame 4 is reached in step 4 and the last frame, 9, in
    // step 9. The eleven steps after that must add nothing.
    steps(20, 0.05f);
    EXPECT_EQ(seen.log, (std::vector<std::string>{"0:attack@1", "frame hit hand 4/4@4", "1:attack@9"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());

    seen.log.clear();
    a->getAnimation()->setSpeedScale(2.0f);
    a->getAnimation()->playWithIndex(0);  // stand: 12 frames at 12 fps, looping, twice as fast
    // At double speed a step covers two frames, so the 12 frames take six steps. The count goes on
    // from 20: the start falls in step 21 and the loops end in steps 26 and 32.
    steps(12, 1.0f / 12);
    EXPECT_EQ(seen.log, (std::vector<std::string>{"0:stand@21", "2:stand@26", "2:stand@32"}));
    // With a speed of 2 this holds only if the raw duration is 12 frames, that is, not scaled by
    // the speed. The same goes for the frame rate below.
    EXPECT_FLOAT_EQ(a->getAnimation()->getSpeedScale() * static_cast<float>(a->getAnimation()->getRawDuration()) / 2,
                    12.0f);
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentFps(), 12.0f);
}

TEST_F(ArmatureTest, AHandlerMayRemoveItsOwnArmature) {
    Armature* a = boss();
    scene->addChild(a);
    int events = 0;
    a->getAnimation()->setMovementEventCallFunc([&events](Armature* self, MovementEventType type, const std::string&) {
        ++events;
        // Takes the armature out of the scene while its own animation is still inside the step
        // that called this handler. The animation must not touch itself afterwards in a way that
        // needs the scene to hold it.
        if (type == MovementEventType::COMPLETE) self->removeFromParent();
    });
    a->getAnimation()->setFrameEventCallFunc(nullptr);
    a->getAnimation()->play("attack");
    // COMPLETE comes in step 9. The remaining steps run without the armature and would show a late
    // event.
    steps(30, 0.05f);
    EXPECT_EQ(events, 2);  // START and COMPLETE; nothing after the removal
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Removed at START, in a step that also crosses its frame event: the
    // event is not reported.
    Armature* b = boss();
    scene->addChild(b);
    int frameEvents = 0;
    b->getAnimation()->setMovementEventCallFunc([](Armature* self, MovementEventType type, const std::string&) {
        if (type == MovementEventType::START) self->removeFromParent();
    });
    b->getAnimation()->setFrameEventCallFunc([&frameEvents](Bone*, const std::string&, int, int) { ++frameEvents; });
    b->getAnimation()->play("attack");
    // A quarter of a second is five frames at 20 fps, so the event on frame 4 falls due in the
    // same step as START.
    step(0.25f);
    EXPECT_EQ(frameEvents, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The leak check of the fixture shows both armatures were freed.
}

TEST_F(ArmatureTest, BonesGiveTheirPoseInArmatureSpace) {
    Armature* a = boss();
    a->setPosition(640, 100);
    scene->addChild(a);
    Bone* hand = a->getBone("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(a->getBone("tail"), nullptr);
    EXPECT_EQ(hand->getParentBone(), a->getBone("body"));
    // Rest pose: body (0, 100), hand 60, 40 from it; relative to the anchor.
    EXPECT_FLOAT_EQ(hand->getWorldInfo()->x, 60);
    EXPECT_FLOAT_EQ(hand->getWorldInfo()->y, 140);
    a->getAnimation()->play("attack");
    steps(4, 0.05f);  // frame 4 of the 0 -> 8 key: halfway
    // Halfway between the keys the hand is at (80, 20) from the body, and the body's 100 is added
    // to the height.
    EXPECT_FLOAT_EQ(hand->getWorldInfo()->x, 80);
    EXPECT_FLOAT_EQ(hand->getWorldInfo()->y, 120);
    // To the world: the armature's node space has its origin 100 left of the anchor.
    const Vec2 local = PointApplyAffineTransform(Vec2::ZERO, hand->getNodeToArmatureTransform());
    // Node space starts at the lower left corner. The anchor is half of the width 200 to the
    // right, so x is 80 + 100, while y stays the same because the anchor's y is 0.
    EXPECT_EQ(local, Vec2(180, 120));
    EXPECT_EQ(a->convertToWorldSpace(local), Vec2(640 - 100 + 180, 100 + 120));
}

// "a" and "b" name each other as parent, and "c" names itself. Following such parents without a
// cut would never end.
TEST_F(ArmatureTest, BoneCyclesInBadDataAreCut) {
    writeScratch("anim/loop.ExportJson", std::string(R"({"armatures": [{"name": "loop",
        "bones": [{"name": "a", "parent": "b", "x": 1}, {"name": "b", "parent": "a", "x": 2},
                  {"name": "c", "parent": "c", "x": 3}],
        "movements": [{"name": "m", "frames": 2}]}]})"));
    ASSERT_TRUE(manager()->addArmatureFileInfo("anim/loop.ExportJson"));
    Armature* a = Armature::create("loop");
    ASSERT_NE(a, nullptr);
    // Each offset may count once at most: 1 + 2 for the pair and 3 for "c". Going round again
    // would give at least 4. Which of the two links is cut is left open.
    for (const char* bone : {"a", "b", "c"}) EXPECT_LT(a->getBone(bone)->getWorldInfo()->x, 4.0f) << bone;
    EXPECT_EQ(a->getBone("c")->getParentBone(), nullptr);
}

TEST_F(ArmatureTest, DataIsKeyedByFullPathAndSurvivesInArmaturesAfterRemoval) {
    // With "anim/" as a search path, the short name leads to the file that SetUp registered under
    // its longer name.
    FileUtils::getInstance()->setSearchPaths({"", "anim/"});
    // The same file under two names counts once.
    ASSERT_TRUE(manager()->addArmatureFileInfo("boss_01.ExportJson"));
    EXPECT_EQ(manager()->getArmatureCount(), 1u);
    // Created before the removal: it must hold on to its data by itself, as the manager gives up
    // its own hold below.
    Armature* kept = Armature::create("boss_01");
    scene->addChild(kept);
    // Removing by the short name takes away the entry made under the long one, since both lead to
    // the same full path.
    manager()->removeArmatureFileInfo("boss_01.ExportJson");
    EXPECT_EQ(manager()->getArmatureData("boss_01"), nullptr);
    EXPECT_EQ(Armature::create("boss_01"), nullptr);
    kept->getAnimation()->play("stand");
    steps(3, 0.1f);
    EXPECT_TRUE(kept->getAnimation()->isPlaying());
    // The animation also keeps a log of the calls made on it, and its first entry is this play.
    EXPECT_EQ(kept->getAnimation()->getCallLog().front().op, "play");
}

TEST_F(ArmatureTest, AsyncLoadsReportOverallProgressEndingAtOneEvenOnFailure) {
    // The loads finish through the queue, so this thread has to be known as the main one before
    // the first request.
    MainThreadQueue::instance().setMainThread();
    writePng("anim/sheet.png", 16, 16);
    writeScratch("anim/sheet.plist",
                 std::string("<plist><dict><key>frames</key><dict><key>f.png</key><dict><key>frame</key>"
                             "<string>{{0,0},{8,8}}</string></dict></dict></dict></plist>"));
    writeScratch("anim/two.ExportJson", std::string(R"({"armatures": [{"name": "two"}]})"));
    writeScratch("anim/three.ExportJson", std::string(R"({"armatures": [{"name": "three"}]})"));
    std::vector<float> progress;
    auto cb = [&progress](float p) { progress.push_back(p); };
    // Four requests share one callback. The second has no files at all, and the third names only
    // data, with the picture and sheet left empty. Each must still report once, or the progress
    // would never reach 1.
    manager()->addArmatureFileInfoAsync("anim/sheet.png", "anim/sheet.plist", "anim/two.ExportJson", cb);
    manager()->addArmatureFileInfoAsync("anim/none.png", "anim/none.plist", "anim/none.ExportJson", cb);
    manager()->addArmatureFileInfoAsync("", "", "anim/boss_01.ExportJson", cb);
    // Only the sheet picture is missing: the data still registers.
    writeScratch("anim/gone.plist", std::string("<plist><dict><key>frames</key><dict><key>g.png</key><dict><key>frame"
                                                "</key><string>{{0,0},{8,8}}</string></dict></dict></dict></plist>"));
    manager()->addArmatureFileInfoAsync("anim/gone.png", "anim/gone.plist", "anim/three.ExportJson", cb);
    // The lines about missing files are expected during the steps below, not during the requests
    // above.
    m_log.clear();
    // Results arrive while the scene steps, so waiting alone would not be enough. The bound of
    // 10000 rounds makes a lost report fail the test instead of hanging it.
    for (int i = 0; i < 10000 && progress.size() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_NE(manager()->getArmatureData("two"), nullptr);
    EXPECT_NE(manager()->getArmatureData("three"), nullptr);
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("f.png"), nullptr);
    // One line per missing file: none.png, none.ExportJson and gone.png.
    EXPECT_EQ(m_log.lineCount(), 3) << m_log.text();
    EXPECT_TRUE(m_log.contains("gone.png")) << m_log.text();
    // The sheet's description was there, but without its picture no frame may be registered from
    // it.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("g.png"), nullptr);
}

TEST_F(ArmatureTest, SamplePackArmaturesPlayTheirMovements) {
    ASSERT_TRUE(manager()->addArmatureFileInfo("play_ani.bundle/dream_ani_2.ExportJson"));
    Armature* dream = Armature::create("dream_ani_2");
    ASSERT_NE(dream, nullptr);
    scene->addChild(dream);
    dream->getAnimation()->play("ani_2_1");
    steps(30, 1.0f / 24);
    // Jumps to frame 25 and holds it: the five steps that follow must not move it on.
    dream->getAnimation()->gotoAndPause(25);
    steps(5, 1.0f / 24);
    EXPECT_EQ(dream->getAnimation()->getCurrentFrameIndex(), 25);
    EXPECT_FALSE(dream->getAnimation()->isPlaying());
    step();
    auto records = renderer()->findRecords(Armature::kDrawKind);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, "dream_ani_2");
    // The cast is unchecked and relies on records of kDrawKind carrying an ArmatureDrawInfo.
    auto info = std::static_pointer_cast<const ArmatureDrawInfo>(records[0].payload);
    EXPECT_EQ(info->movement, "ani_2_1");
    EXPECT_EQ(info->frame, 25);
}

// A record copied out keeps the pose of its frame while the armature plays
// on, and each frame's payload poses the bones as the bones themselves say.
TEST_F(ArmatureTest, DrawnPosesFollowTheFramesAndRecordsKeepTheirOwn) {
    // "bare" has no displays, so it gets no entry in the payload, yet its offset still counts for
    // "hand" below it. The hand is 1 + 20 to the right of the body and at a height of 10 + 1 = 11.
    // The body moves 5 per frame.
    writeScratch("anim/arm_02.ExportJson", std::string(R"({"version": 1, "armatures": [{
      "name": "arm_02", "size": [100, 100], "anchor": [0.5, 0.5],
      "bones": [{"name": "body", "x": 0, "y": 10, "displays": ["body.png"]},
                {"name": "bare", "parent": "body", "x": 1, "y": 1},
                {"name": "hand", "parent": "bare", "x": 20, "y": 0, "displays": ["hand.png", "fist.png"]}],
      "movements": [{"name": "wave", "frames": 10, "fps": 10, "loop": true,
        "bones": [{"bone": "body", "keys": [{"frame": 0, "x": 0, "y": 10}, {"frame": 10, "x": 50, "y": 10}]}]}]
    }]})"));
    ASSERT_TRUE(manager()->addArmatureFileInfo("anim/arm_02.ExportJson"));
    Armature* a = Armature::create("arm_02");
    ASSERT_NE(a, nullptr);
    scene->addChild(a);
    a->getAnimation()->play("wave");
    // Gives null unless exactly one armature was drawn, so a missing or doubled record fails the
    // checks that follow.
    auto drawn = [this] {
        auto records = renderer()->findRecords(Armature::kDrawKind);
        return records.size() == 1 ? std::static_pointer_cast<const ArmatureDrawInfo>(records[0].payload) : nullptr;
    };
    // One frame at 10 fps, so the payload held from here on is that of frame 1.
    step(0.1f);
    const auto first = drawn();
    ASSERT_NE(first, nullptr);
    const float firstX = first->bones.at(1).world.x;
    // Only the first payload is held on to: the later ones are free to be
    // written over once drawn.
    float lastX = firstX;
    // Six more steps reach frame 7. The movement loops after 10 frames, where the body would jump
    // back and x would no longer grow.
    for (int i = 0; i < 6; ++i) {
        step(0.1f);
        const auto info = drawn();
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->bones.size(), 2u);
        EXPECT_EQ(info->bones[0].name, "body");
        EXPECT_EQ(info->bones[1].name, "hand");
        EXPECT_EQ(info->bones[1].display, "hand.png");
        EXPECT_EQ(info->frame, a->getAnimation()->getCurrentFrameIndex());
        EXPECT_FLOAT_EQ(info->bones[0].world.x, a->getBone("body")->getWorldInfo()->x);
        EXPECT_FLOAT_EQ(info->bones[1].world.x, a->getBone("hand")->getWorldInfo()->x);
        EXPECT_FLOAT_EQ(info->bones[1].world.y, 11);
        // Every frame moves the body on.
        EXPECT_GT(info->bones[1].world.x, lastX) << i;
        lastX = info->bones[1].world.x;
    }
    // The armature has moved on by six frames, but a payload that is still held must not have been
    // written over.
    EXPECT_FLOAT_EQ(first->bones[1].world.x, firstX);
    EXPECT_EQ(first->frame, 1);
    // A paused armature draws the same payload again.
    a->getAnimation()->gotoAndPause(3);
    step(0.1f);
    const auto paused = drawn();
    step(0.1f);
    // Compares the pointers: the same payload object is used again, not an equal new one.
    EXPECT_EQ(drawn(), paused);
    EXPECT_EQ(paused->frame, 3);
    EXPECT_FALSE(paused->playing);
}

}  // namespace
}  // namespace eng
