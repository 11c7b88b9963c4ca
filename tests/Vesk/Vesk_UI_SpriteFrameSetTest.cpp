/*
 * Tests frame animations from the shared set up to the figure on screen. A set holds the frames
 * and the statuses, which are lists of frame indexes with a frame time and a loop flag. The
 * playing position lives in a separate state object passed to each call, so one set can serve
 * several figures. A registry keeps sets by id, and a figure fills a set only when its type has
 * none there yet. Frames must be in the shared cache before a set can pick them up.
 */
#include <gmock/gmock.h>

#include "UIHelperFixture.h"
#include "Vesk/Vesk_UI_FrameAni.h"
#include "Vesk/Vesk_UI_Mgr_SpriteFrameSet.h"
#include "Vesk/Vesk_UI_SpriteFrameSet.h"
#include "render/Sprite.h"

namespace {

class SpriteFrameSetTest : public UIHelperTest {
protected:
    void SetUp() override {
        UIHelperTest::SetUp();
        // The cache has to be filled first, since addFrame looks the frames up by name. The
        // existing ones are walk_0 to walk_5.
        addFrames("walk_", 6);
        set.addFrame("walk_%d.png", 0, 6);
    }
    eng::SpriteFrame* frame(int i) const {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("walk_" + std::to_string(i) + ".png");
    }
    Vesk_UI_SpriteFrameSet set;
    Vesk_UI_AniInfo state;
};

TEST_F(SpriteFrameSetTest, FramesAdvanceOneAtATimeAndCarryTheRest) {
    ASSERT_EQ(set.pushStatus({3, 5}, 0.1f, true), 0);
    struct Step {
        float dt;
        bool changed;
        int frame;
    };
    // With 0.1 s a frame, the elapsed time goes 0.05, then 0.12 less 0.1 = 0.02, then 0.11 less
    // 0.1 = 0.01, then 0.36 less 0.1 = 0.26. The last step is long enough for three frames but
    // moves one, and the status loops from 5 back to 3.
    const Step steps[] = {{0.05f, false, 3}, {0.07f, true, 5}, {0.09f, true, 3}, {0.35f, true, 5}};
    for (const Step& s : steps) {
        EXPECT_EQ(set.nextFrame(s.dt, &state), s.changed) << s.dt;
        EXPECT_EQ(set.getCurFrame(&state), frame(s.frame)) << s.dt;
    }
    EXPECT_NEAR(state.m_fElapsed, 0.26f, 1e-5f) << "one frame per call; the rest carries over";
    // A zero step does not advance, even though the 0.26 s carried over is more than a frame's
    // time.
    EXPECT_FALSE(set.nextFrame(0.0f, &state));
    EXPECT_FALSE(set.nextFrame(0.1f, nullptr));
}

TEST_F(SpriteFrameSetTest, ANonLoopingStatusEndsOnItsLastFrame) {
    set.pushStatus({3, 5}, 0.1f, false);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame(0));
    set.updateFrame(&state, sprite);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(3)));
    set.nextFrame(0.1f, &state);
    set.updateFrame(&state, sprite);
    EXPECT_FALSE(set.isEnd(&state));
    // This step runs past the last index. It returns false because no new frame is shown, so the
    // end has to be read from isEnd and not from the return value.
    EXPECT_FALSE(set.nextFrame(0.1f, &state));
    EXPECT_TRUE(set.isEnd(&state));
    EXPECT_EQ(set.getCurFrame(&state), nullptr);
    set.updateFrame(&state, sprite);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(5))) << "the sprite keeps its last frame";
}

TEST_F(SpriteFrameSetTest, StatusesIndexesAndSwitching) {
    // A status without indexes is refused with -1 and not stored, so the next one still gets index
    // 0.
    EXPECT_EQ(set.pushStatus({}, 0.1f, true), -1);
    EXPECT_EQ(set.getStatusCount(), 0u);
    EXPECT_EQ(set.pushStatus({0, 1}, 0.1f, true), 0);
    EXPECT_EQ(set.pushStatus({9}, 0.1f, true), 1);
    EXPECT_TRUE(log().contains("push ani status [1] len[1]"));

    // An index past the frames shows the last frame.
    set.switchStatus(1, &state, false);
    EXPECT_EQ(set.getCurFrame(&state), frame(5));

    set.switchStatus(0, &state, false);
    // 0.15 s moves to position 1 and leaves 0.05 s, so the forced switch below has both a position
    // and a time to reset.
    set.nextFrame(0.15f, &state);
    EXPECT_EQ(state.m_nPosition, 1);
    set.switchStatus(0, &state, false);
    EXPECT_EQ(state.m_nPosition, 1) << "the same status without force changes nothing";
    set.switchStatus(0, &state, true);
    EXPECT_EQ(state.m_nPosition, 0);
    EXPECT_EQ(state.m_fElapsed, 0.0f);
    set.nextFrame(0.15f, &state);
    // This switch carries the position over: it stays 1 instead of restarting at 0.
    set.switchStatusAndJumpSameFrame(1, &state);
    EXPECT_EQ(state.m_nStatus, 1);
    EXPECT_EQ(state.m_nPosition, 1);

    // Only statuses 0 and 1 exist, so 7 gives no frame.
    state.m_nStatus = 7;
    EXPECT_EQ(set.getCurFrame(&state), nullptr);
    Vesk_UI_SpriteFrameSet empty;
    empty.pushStatus({0}, 0.1f, true);
    Vesk_UI_AniInfo fresh;
    EXPECT_EQ(empty.getCurFrame(&fresh), nullptr) << "a set without frames shows nothing";
}

TEST_F(SpriteFrameSetTest, FrameNamesFillOneIntegerAndMissingFramesAreSkipped) {
    struct Case {
        const char* pattern;
        int value;
        const char* name;
    };
    // Only the first integer field is filled, with its width, zero and left-align flags honoured.
    // A later %d and a %s stay as text, and %% becomes a single %. The width counts the sign, so
    // -4 in %03d gives "-04".
    const Case cases[] = {
        {"walk_%d.png", 3, "walk_3.png"}, {"ic_%02d.png", 7, "ic_07.png"}, {"n%3d", 5, "n  5"},
        {"n%-3d|", 5, "n5  |"},           {"%%d_%d", 4, "%d_4"},           {"a%s%d", 2, "a%s2"},
        {"m%d_%d", 1, "m1_%d"},           {"neg%03d", -4, "neg-04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vesk_UI_SpriteFrameSet::formatName(c.pattern, c.value), c.name) << c.pattern;
    }
    // Long names are cut to 255 characters.
    EXPECT_EQ(Vesk_UI_SpriteFrameSet::formatName(std::string(300, 'x'), 1).size(), 255u);

    Vesk_UI_SpriteFrameSet partial;
    partial.addFrame("walk_%d.png", 4, 5);
    EXPECT_EQ(partial.getFrameCount(), 2u);
    EXPECT_TRUE(log().contains("add frame:[walk_%d.png] 4 - 5"));
}

TEST_F(SpriteFrameSetTest, DestroyingASetLeavesTheSharedCacheAlone) {
    const size_t cached = eng::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    auto* own = new Vesk_UI_SpriteFrameSet();
    own->addFrame("walk_%d.png", 0, 6);
    eng::SpriteFrame* kept = frame(2);
    // The count is taken while the set holds its reference, so deleting the set must lower it by
    // exactly one. The cache's own reference keeps the frame alive for the checks.
    const unsigned references = kept->getReferenceCount();
    delete own;
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameCount(), cached);
    EXPECT_EQ(frame(2), kept);
    EXPECT_EQ(kept->getReferenceCount(), references - 1) << "the set released its own reference";
}

TEST_F(SpriteFrameSetTest, TheRegistryReplacesSetsOfTheSameId) {
    Vesk_UI_Mgr_SpriteFrameSet* registry = Vesk_UI_Mgr_SpriteFrameSet::getInstance();
    auto* first = new Vesk_UI_SpriteFrameSet();
    first->setSetID(4);
    auto* second = new Vesk_UI_SpriteFrameSet();
    second->setSetID(4);
    auto* other = new Vesk_UI_SpriteFrameSet();
    other->setSetID(9);
    registry->add(first);
    registry->add(other);
    registry->add(second);
    // A null set is ignored. The two sets with id 4 share one entry and the later one wins, so two
    // entries remain.
    registry->add(nullptr);
    EXPECT_EQ(registry->getEntryCount(), 2u);
    EXPECT_EQ(registry->getGameAniFrameSet(4), second);
    EXPECT_EQ(registry->getGameAniFrameSet(9), other);
    EXPECT_EQ(registry->getGameAniFrameSet(1), nullptr);
    registry->cleanAll();
    // Cleaning drops the sets but keeps their entries: the count stays 2, while looking up id 4
    // gives null.
    EXPECT_EQ(registry->getEntryCount(), 2u);
    EXPECT_EQ(registry->getGameAniFrameSet(4), nullptr);
}

// Fills a set for the figures below: status 0 plays three frames once, status 1 loops over two.
bool fillWalk(Vesk_UI_SpriteFrameSet* target) {
    target->addFrame("walk_%d.png", 0, 6);
    target->pushStatus({0, 1, 2}, 0.1f, false);
    target->pushStatus({4, 5}, 0.1f, true);
    return true;
}

TEST_F(SpriteFrameSetTest, AFrameAnimationPlaysItsSetAndCanRemoveItself) {
    Vesk_UI_FrameAni* figure = Vesk_UI_FrameAni::create();
    ASSERT_NE(figure, nullptr);
    // No set with id 12 is registered yet, so this one is created, filled by fillWalk and
    // registered. The figure shows the first frame at once, before any step.
    figure->setType(12, &fillWalk);
    ASSERT_NE(Vesk_UI_Mgr_SpriteFrameSet::getInstance()->getGameAniFrameSet(12), nullptr);
    EXPECT_TRUE(figure->isFrameDisplayed(frame(0)));
    scene->addChild(figure);
    step(0.1f);
    EXPECT_TRUE(figure->isFrameDisplayed(frame(1)));
    // The new status shows its first frame straight away, without waiting for the next step.
    figure->changeStatus(1);
    EXPECT_TRUE(figure->isFrameDisplayed(frame(4)));

    // A second figure of the same type uses the registered set as it is.
    Vesk_UI_FrameAni* again = Vesk_UI_FrameAni::create();
    int fills = 0;
    // The filler only counts its calls; 0 shows that the set registered by the first figure was
    // reused.
    again->setTypeEx(12, [&fills](Vesk_UI_SpriteFrameSet*) { ++fills; });
    EXPECT_EQ(fills, 0);
    again->setAutoReleaseAfterPlayEnd(true);
    scene->addChild(again);
    // Status 0 has frames 0, 1 and 2, so two steps reach the last one. It then stays for its full
    // 0.1 s, and the third step ends the animation and removes the figure.
    for (int i = 0; i < 2; ++i) {
        step(0.1f);
    }
    EXPECT_EQ(again->getParent(), scene) << "the last frame still shows";
    EXPECT_TRUE(again->isFrameDisplayed(frame(2)));
    step(0.1f);
    // The child left is the first figure, which plays the looping status and did not ask to be
    // removed.
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "ended and removed";
}

}  // namespace
