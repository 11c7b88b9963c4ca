// The boss figure (two looks, standing loop and attack, the hand point of
// its frame events) and the role figure (its sequence of moves), over the
// sample art pack's "witch_01", "witch_01_damage" and "rani_01".

#include <gmock/gmock.h>

#include <cmath>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_RoleAni.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"

namespace {

using BossFigureTest = BoardViewTest;
using RoleFigureTest = BoardViewTest;

eng::ArmatureDataManager* armatures() { return eng::ArmatureDataManager::getInstance(); }

// Frames of 1/60 s move the playhead by a float step: a point read on a key
// frame may lie a hair beside it.
testing::AssertionResult near(const eng::Vec2& seen, const eng::Vec2& expected) {
    // The comparison is strict and made per axis, so a point passes when x and y are both less
    // than 0.01 away. A NaN coordinate fails both comparisons and is reported as a mismatch.
    if (std::abs(seen.x - expected.x) < 0.01f && std::abs(seen.y - expected.y) < 0.01f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << seen.x << ", " << seen.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

// The same id gives a different armature, config file and skill time depending on the damage flag
// alone. A new figure must already be standing and its config file registered before it joins a
// scene, since this test never adds it to one.
TEST_F(BossFigureTest, EachLookHasItsArmatureAndSkillTime) {
    const struct {
        bool damaged;
        const char* armature;
        float skillTime;
    } looks[] = {{false, "witch_01", 1.25f}, {true, "witch_01_damage", 0.5f}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.armature);
        GameWidget_BossAni* boss = GameWidget_BossAni::createWithBossID(1, look.damaged, 1);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->getArmatureName(), look.armature);
        EXPECT_EQ(boss->isDamage(), look.damaged);
        EXPECT_FLOAT_EQ(boss->getBossDoSkillTime(), look.skillTime);
        EXPECT_EQ(boss->getBossId(), 1);
        EXPECT_EQ(boss->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
        EXPECT_EQ(boss->getCurrentAni(), GameWidget_BossAni::ANI_STAND);
        EXPECT_EQ(movementOf(boss), "stand");
        EXPECT_TRUE(armatures()->isFileRegistered(GameWidget_BossAni::configFile(1, look.damaged)));
    }
    // Pins the exact path, because the check in the loop asks configFile for the name and would
    // pass with any spelling that create uses too. Id 1 is written with two digits, as "01".
    EXPECT_EQ(GameWidget_BossAni::configFile(1, true), "play_ani.bundle/witch_01_damage.ExportJson");
}

// A refused id yields null instead of a figure without a look. For the negative id the registry is
// checked as well, so the refusal may not leave the file it would have named registered.
TEST_F(BossFigureTest, ANegativeIdOrAnUnknownBossGivesNoFigure) {
    EXPECT_EQ(GameWidget_BossAni::createWithBossID(-1, false, 1), nullptr);
    EXPECT_FALSE(armatures()->isFileRegistered("play_ani.bundle/witch_-1.ExportJson"));
    EXPECT_EQ(GameWidget_BossAni::createWithBossID(7, false, 1), nullptr);
}

TEST_F(BossFigureTest, TheAttackPlaysOnceAndReturnsToTheStandingLoop) {
    GameWidget_BossAni* boss = GameWidget_BossAni::createWithBossID(1, false, 1);
    ASSERT_NE(boss, nullptr);
    scene()->addChild(boss);
    // The figure already stands as number 1, so 1 is a request for the current movement. The other
    // three lie outside the two known numbers, 1 and 2, and must not disturb the standing loop.
    for (int ignored : {3, 0, 1, -2}) {
        boss->playBossAni(ignored);
        EXPECT_EQ(boss->getCurrentAni(), 1) << ignored;
    }
    // The call log grows with what the animation is asked to do, so its size before the attack is
    // the baseline. Two requests for movement 2 may add one entry between them.
    const size_t playsBefore = boss->getAnimation()->getCallLog().size();
    boss->playBossAni(2);
    EXPECT_EQ(boss->getCurrentAni(), 2);
    EXPECT_EQ(movementOf(boss), "attack");
    EXPECT_FALSE(boss->getAnimation()->getCurrentMovement()->loop);
    boss->playBossAni(2);  // the current one: not started again
    EXPECT_EQ(boss->getAnimation()->getCallLog().size(), playsBefore + 1);
    advance(0.5);  // 15 of the attack's 30 frames
    EXPECT_EQ(movementOf(boss), "attack");
    // The attack lasts 1 second (30 frames, 15 of them in 0.5 s). This brings the total to 1.1 s,
    // just past its end, where the figure must have gone back to standing by itself.
    advance(0.6);
    EXPECT_EQ(boss->getCurrentAni(), 1);
    EXPECT_EQ(movementOf(boss), "stand");
    EXPECT_TRUE(boss->getAnimation()->isPlaying());
    advance(2.0);  // standing loops
    EXPECT_EQ(movementOf(boss), "stand");
    EXPECT_TRUE(boss->getAnimation()->isPlaying());
}

TEST_F(BossFigureTest, EveryFrameEventReportsTheHandInWorldSpace) {
    // The hand is keyed to (90, 10) on the body at (0, 100) on frame 15,
    // where the attack's event lies; the figure's lower-left corner is at
    // (400 - 100, 300).
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without a callback");
        GameWidget_BossAni* boss = GameWidget_BossAni::createWithBossID(1, false, 1);
        ASSERT_NE(boss, nullptr);
        boss->setPosition(400, 300);
        scene()->addChild(boss);
        // The callback keeps a reference to this local vector, so the figure is taken off the
        // scene at the end of the pass, before the vector goes.
        std::vector<eng::Vec2> reported;
        if (withCallback) {
            boss->m_fnHandPoint = [&reported](const eng::Vec2& point) { reported.push_back(point); };
        }
        EXPECT_EQ(boss->getBossHandPoint(), eng::Vec2(0, 0));
        boss->playBossAni(2);
        // Runs past the whole 1 s attack. The point is therefore read while the figure stands
        // again, which shows that the last reported hand position is kept, and the event had one
        // chance to fire.
        advance(1.2);
        // The corner (300, 300) plus the body (0, 100) plus the hand (90, 10) gives (390, 410).
        EXPECT_TRUE(near(boss->getBossHandPoint(), eng::Vec2(390, 410)));
        if (withCallback) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_TRUE(near(reported[0], eng::Vec2(390, 410)));
        }
        boss->removeFromParent();
    }
}

// Two looks of one boss have separate config files but share a picture sheet. Removing one figure
// must release its own file and leave alone what the other still uses.
TEST_F(BossFigureTest, DestroyingAFigureUnregistersOnlyItsOwnLook) {
    const std::string normal = GameWidget_BossAni::configFile(1, false);
    const std::string damaged = GameWidget_BossAni::configFile(1, true);
    GameWidget_BossAni* standing = GameWidget_BossAni::createWithBossID(1, false, 1);
    GameWidget_BossAni* hurt = GameWidget_BossAni::createWithBossID(1, true, 1);
    ASSERT_TRUE(standing && hurt);
    scene()->addChild(standing);
    scene()->addChild(hurt);
    step();
    // The scene holds the figure, so taking it off destroys it, and the registration is expected
    // to be gone at once, without another frame.
    hurt->removeFromParent();
    EXPECT_FALSE(armatures()->isFileRegistered(damaged));
    EXPECT_TRUE(armatures()->isFileRegistered(normal));
    // The shared picture sheet stays: the standing figure still draws.
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("witch_body.png"), nullptr);
    standing->removeFromParent();
    EXPECT_FALSE(armatures()->isFileRegistered(normal));
}

// Walks through the sequence: 6 is the looping rest, 1 leads by itself into 2, 2 loops until
// playNextAni asks for 3, and 3 falls back to 6. Move 4 is a single play that also ends in 6.
TEST_F(RoleFigureTest, ItRestsLeadsIntoWaitingMovesOnAndRestsAgain) {
    GameWidget_RoleAni* role = GameWidget_RoleAni::createRole(1);
    ASSERT_NE(role, nullptr);
    scene()->addChild(role);
    EXPECT_EQ(role->getArmatureName(), "rani_01");
    EXPECT_EQ(role->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_EQ(role->getCurrentAni(), 6);
    EXPECT_EQ(movementOf(role), "rani_06");
    role->playNextAni();  // resting: nothing
    EXPECT_EQ(role->getCurrentAni(), 6);
    advance(3.0);  // the rest loops
    EXPECT_EQ(movementOf(role), "rani_06");

    role->playRoleAni(1);
    EXPECT_EQ(movementOf(role), "rani_01");
    // Move 1 lasts 24 / 24 = 1 second, so 1.1 s is enough for it to end and for move 2 to take
    // over.
    advance(1.1);  // 24 frames at 24 per second
    EXPECT_EQ(role->getCurrentAni(), 2);
    EXPECT_EQ(movementOf(role), "rani_02");
    // Three seconds is long enough to show that 2 does not move on by itself, unlike 1 and 3.
    advance(3.0);  // waits for the next request
    EXPECT_EQ(role->getCurrentAni(), 2);
    role->playNextAni();
    EXPECT_EQ(role->getCurrentAni(), 3);
    EXPECT_EQ(movementOf(role), "rani_03");
    advance(1.1);
    EXPECT_EQ(role->getCurrentAni(), 6);
    EXPECT_EQ(movementOf(role), "rani_06");

    role->playRoleAni(4);
    EXPECT_FALSE(role->getAnimation()->getCurrentMovement()->loop);
    advance(1.1);
    EXPECT_EQ(role->getCurrentAni(), 6);
    EXPECT_EQ(movementOf(role), "rani_06");
}

TEST_F(RoleFigureTest, TheCurrentMoveIsNotStartedAgainAndAMissingOneStandsStill) {
    GameWidget_RoleAni* role = GameWidget_RoleAni::createRole(1);
    ASSERT_NE(role, nullptr);
    scene()->addChild(role);
    const size_t plays = role->getAnimation()->getCallLog().size();
    role->playRoleAni(6);
    EXPECT_EQ(role->getAnimation()->getCallLog().size(), plays);
    role->playRoleAni(9);  // no "rani_09": nothing plays, the number is kept
    EXPECT_EQ(role->getCurrentAni(), 9);
    // After a missing move the stored number and the movement on show differ: 9 is kept while
    // "rani_06" stays current. Code that reads getCurrentAni cannot take it as proof of what is
    // playing.
    EXPECT_EQ(movementOf(role), "rani_06");
    EXPECT_EQ(GameWidget_RoleAni::createRole(-1), nullptr);
}

// The file is checked before and after the removal, so the last expectation cannot pass merely
// because the file was never registered.
TEST_F(RoleFigureTest, DestroyingTheFigureUnregistersItsFile) {
    GameWidget_RoleAni* role = GameWidget_RoleAni::createRole(1);
    ASSERT_NE(role, nullptr);
    scene()->addChild(role);
    step();
    EXPECT_TRUE(armatures()->isFileRegistered("play_ani.bundle/rani_01.ExportJson"));
    role->removeFromParent();
    EXPECT_FALSE(armatures()->isFileRegistered("play_ani.bundle/rani_01.ExportJson"));
}

}  // namespace
