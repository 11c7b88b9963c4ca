/*
 * Drives a queue of named movements through Figure, a Game_UI_Armature subclass that writes down
 * the events raised on it. The tests push entries with play(), let time pass with advance(), and
 * then compare the queue, the movement the animation reports and the recorded events. The two
 * integers given to move() choose how an entry joins the queue and how it behaves when its turn
 * comes. The armature data is loaded before the figure is made, and the figure then joins the
 * scene.
 */
#include <gmock/gmock.h>

#include <vector>

#include "UI/Game_UI_Armature.h"
#include "UIKitFixture.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

using testing::ElementsAre;

// Records the events the queue raises.
class Figure : public Game_UI_Armature {
public:
    static Figure* create() {
        auto* figure = new Figure();
        if (!figure->init("figure")) {
            figure->release();
            return nullptr;
        }
        figure->autorelease();
        return figure;
    }
    void onEvent_beginEachAni(const std::string& m) override { events.push_back("begin " + m); }
    void onEvent_endEachAni(const std::string& m) override { events.push_back("end " + m); }
    void onEvent_endLastAni(const std::string& m) override { events.push_back("last " + m); }
    std::vector<std::string> events;
};

Vesk_UI_Ani_ArmatureInfo move(const std::string& name, int eventMode, int playMode) {
    Vesk_UI_Ani_ArmatureInfo info;
    info.m_sMovement = name;
    info.m_nEventMode = eventMode;
    info.m_nPlayMode = playMode;
    return info;
}

std::vector<std::string> queued(const Game_UI_Armature* figure) {
    std::vector<std::string> names;
    for (const auto& info : figure->getQueue()) {
        names.push_back(info.m_sMovement);
    }
    return names;
}

class ArmatureQueueTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("figure.ExportJson"));
        figure = Figure::create();
        ASSERT_NE(figure, nullptr);
        scene()->addChild(figure);
    }
    // Asks the animation, not the queue, so a test can notice when the head of the queue and the
    // movement on screen disagree.
    std::string playing() const { return figure->getAnimation()->getCurrentMovementID(); }
    // Not retained here; after SetUp the scene's child list keeps it alive.
    Figure* figure = nullptr;
};

TEST_F(ArmatureQueueTest, AppendedMovementsPlayOneAfterAnotherWithTheirEvents) {
    figure->play(move("a", 0, 0));
    figure->play(move("b", 0, 0));
    figure->play(move("c", 1, 0));
    EXPECT_EQ(playing(), "a");
    EXPECT_THAT(queued(figure), ElementsAre("a", "b", "c"));
    advance(0.15);
    EXPECT_EQ(playing(), "b");
    advance(0.15);
    EXPECT_EQ(playing(), "c");
    advance(0.15);
    EXPECT_TRUE(figure->getQueue().empty());
    // The third entry has event mode 1 and adds nothing to the list, and "last b" follows "end b"
    // although "c" still had to play.
    EXPECT_THAT(figure->events, ElementsAre("begin a", "end a", "begin b", "end b", "last b"));
}

TEST_F(ArmatureQueueTest, PlayModesReplaceInsertOrSwapTheQueue) {
    figure->play(move("a", 0, 0));
    figure->play(move("b", 0, 0));
    figure->play(move("c", 0, 0));
    figure->play(move("stand", 0, 1));
    EXPECT_THAT(queued(figure), ElementsAre("stand"));
    EXPECT_EQ(playing(), "stand") << "replacing the queue starts the new movement at once";

    // Play mode 3 puts the entry in front and starts it; "stand" is kept behind it.
    figure->play(move("a", 0, 3));
    EXPECT_THAT(queued(figure), ElementsAre("a", "stand"));
    EXPECT_EQ(playing(), "a");

    // Replace-last keeps the head playing when more than one is queued.
    figure->play(move("b", 0, 2));
    EXPECT_THAT(queued(figure), ElementsAre("a", "b"));
    EXPECT_EQ(playing(), "a");
    advance(0.15);
    EXPECT_EQ(playing(), "b");
}

TEST_F(ArmatureQueueTest, ANegativeEventModeHoldsTheQueueAndUnknownMovementsDoNotPlay) {
    figure->play(move("a", -1, 0));
    figure->play(move("b", 0, 0));
    // More than three times the 0.15 s that moved the queue on by one entry in the first test, yet
    // "a" stays at the head.
    advance(0.5);
    EXPECT_THAT(queued(figure), ElementsAre("a", "b"));
    EXPECT_TRUE(figure->events.empty());

    // Play mode 1 also clears a held queue. The unknown name still takes its place as the sole
    // entry, but nothing plays.
    figure->play(move("nowhere", 0, 1));
    EXPECT_FALSE(figure->getAnimation()->isPlaying());
    EXPECT_THAT(queued(figure), ElementsAre("nowhere"));
}

}  // namespace
