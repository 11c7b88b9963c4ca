// The level buttons (art by state, number, stars, the unlock) and the
// friends' picture stacks on the map (who stands where, the spread and its
// collapse, the social login and the friends' records arriving).

#include <string>
#include <vector>

#include "GameData/LevelPoint.h"
#include "MapSceneFixture.h"
#include "Scenes/Map/ImageSprite.h"
#include "core/Layer.h"
#include "render/Label.h"
#include "render/Sprite.h"

namespace {

using orbis::test::RecordingView;

// The helpers read the live scene graph (child sprites, friend layers, positions) instead of
// copies of state, so each check sees what the map would draw at that moment.
class MapButtonsTest : public orbis::test::MapSceneTest {
protected:
    // A button made as the map makes one; the test owns it.
    static eng::RefPtr<buttonSprite> make(int level, bool unlocked, int stars) {
        const LevelPoint point(level, 0, eng::Vec2(200.0f, 300.0f));
        auto* made = new buttonSprite(point, unlocked, stars);
        EXPECT_TRUE(made->init());
        // The new button starts with one reference and the RefPtr takes its own, so the release
        // leaves the returned pointer as sole owner. Releasing before the RefPtr holds it would
        // destroy the button.
        eng::RefPtr<buttonSprite> held(made);
        made->release();
        return held;
    }
    // Stars are recognised by their texture among the button's direct children, leaving out the
    // button art. They come back in child order, which the position test relies on when it
    // compares them by index from left to right.
    static std::vector<eng::Sprite*> stars(buttonSprite* b) {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : b->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite != nullptr && sprite != b->getArt() &&
                sprite->getTextureKey().find("xx1.png") != std::string::npos) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    static std::vector<float> layerYs(const ImageSprite* stack) {
        std::vector<float> ys;
        for (const eng::Layer* layer : stack->getFriendLayers()) {
            ys.push_back(layer->getPosition().y);
        }
        return ys;
    }
    // Null when no stack stands for that level, as before the social login, when the list is
    // empty.
    static ImageSprite* stackOf(MapScene* map, int level) {
        for (ImageSprite* stack : map->getImageSprites()) {
            if (stack->getLevel() == level) {
                return stack;
            }
        }
        return nullptr;
    }
    // The point is in the stack's own space and is converted at the moment of the tap, so it
    // follows wherever the map has placed the stack.
    void tapStack(ImageSprite* stack) { tapAt(stack->convertToWorldSpace(eng::Vec2(45.0f, 55.0f))); }
};

TEST_F(MapButtonsTest, StarsStandOverTheButtonByTheirNumber) {
    struct Star {
        float dx, dy, rotation, scale;
    };
    // Offsets are taken from the middle of the button's top edge. With three stars the outer two
    // sit lower, smaller and tilted 15 degrees outwards, while the middle one matches the single
    // star.
    const struct {
        int stars;
        std::vector<Star> expected;
    } cases[] = {
        {0, {}},
        {1, {{0, 20, 0, 0.7f}}},
        {2, {{-20, 14, -15, 0.7f}, {20, 14, 15, 0.7f}}},
        {3, {{-43, 9, -15, 0.65f}, {0, 20, 0, 0.7f}, {43, 9, 15, 0.65f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        eng::RefPtr<buttonSprite> b = make(4, true, c.stars);
        const eng::Size size = b->getContentSize();
        ASSERT_GT(size.width, 0.0f);
        const std::vector<eng::Sprite*> found = stars(b.get());
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(found.size(), c.expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            // On a button 100 wide, the first of three stars stands at x = 50 - 43 = 7, and 9
            // above the top edge.
            EXPECT_EQ(found[i]->getPosition(),
                      eng::Vec2(size.width / 2.0f + c.expected[i].dx, size.height + c.expected[i].dy));
            EXPECT_FLOAT_EQ(found[i]->getRotation(), c.expected[i].rotation);
            EXPECT_FLOAT_EQ(found[i]->getScale(), c.expected[i].scale);
        }
    }
}

TEST_F(MapButtonsTest, TheArtTellsLockedFromOpenAndBossFromNormal) {
    const struct {
        int level;  // 21 has a boss in the sample
        bool unlocked;
        const char* art;
    } cases[] = {{4, false, "but_1.png"}, {4, true, "but_2.png"}, {21, false, "but_3.png"}, {21, true, "but_4.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.unlocked ? " open" : " locked"));
        eng::RefPtr<buttonSprite> b = make(c.level, c.unlocked, 0);
        EXPECT_EQ(b->isBoss(), c.level == 21);
        // Matched as a substring, so a folder in front of the file name does not matter.
        EXPECT_NE(b->getArt()->getTextureKey().find(c.art), std::string::npos) << b->getArt()->getTextureKey();
        EXPECT_EQ(b->getContentSize(), b->getArt()->getContentSize());
        ASSERT_NE(b->getNumberLabel(), nullptr);
        EXPECT_EQ(b->getNumberLabel()->getString(), std::to_string(c.level));
        // The number is set even on a locked button; only its visibility follows the lock.
        EXPECT_EQ(b->getNumberLabel()->isVisible(), c.unlocked);
        EXPECT_EQ(b->getPosition(), eng::Vec2(200.0f, 300.0f));
    }
    // Opening a boss level switches to the open boss art and shows the number.
    eng::RefPtr<buttonSprite> boss = make(21, false, 0);
    boss->setUnlock(true);
    EXPECT_NE(boss->getArt()->getTextureKey().find("but_4.png"), std::string::npos);
    EXPECT_TRUE(boss->getNumberLabel()->isVisible());
    EXPECT_TRUE(boss->isUnlocked());
    // Locking again must undo both changes, so the switch works in either direction on the same
    // button.
    boss->setUnlock(false);
    EXPECT_NE(boss->getArt()->getTextureKey().find("but_3.png"), std::string::npos);
    EXPECT_FALSE(boss->getNumberLabel()->isVisible());
}

TEST_F(MapButtonsTest, TheMapButtonsCarryThePlayersStars) {
    openLevels(6, 2);
    // Set before the map opens, so its buttons are built with this record. Level 3 then differs
    // from the two stars that level 1 got from openLevels.
    record(3)->m_nStars = 3;
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(stars(button(map, 1)).size(), 2u);
    EXPECT_EQ(stars(button(map, 3)).size(), 3u);
    EXPECT_EQ(stars(button(map, 6)).size(), 0u);
    EXPECT_EQ(stars(button(map, 7)).size(), 0u);
}

TEST_F(MapButtonsTest, FriendsStandStackedOnTheirLevelAndSpreadForThreeSeconds) {
    openLevels(9);
    // Signed in before the map opens, so the stacks are there without any notification. Three
    // friends share level 7, one is on 6 and none on 8.
    signIn({{"fb-ann", "ann", 7}, {"fb-bob", "bob", 7}, {"fb-cid", "cid", 6}, {"fb-dan", "dan", 7}});
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    // One stack per level, from the last level down, 130 above its button.
    ASSERT_EQ(map->getImageSprites().size(), 31u);
    EXPECT_EQ(map->getImageSprites().front()->getLevel(), 31);
    EXPECT_EQ(map->getImageSprites().back()->getLevel(), 1);
    ImageSprite* seven = stackOf(map, 7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->getPosition(), button(map, 7)->getPosition() + eng::Vec2(0.0f, 130.0f));
    // Collapsed, each further friend stands 20 higher: 0, 20, 40. Spread, the step is 75.
    EXPECT_EQ(layerYs(seven), (std::vector<float>{0.0f, 20.0f, 40.0f}));
    ASSERT_EQ(seven->getFriendLayers().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seven->getFriendLayers()[static_cast<size_t>(i)]->getLocalZOrder(), -i) << "the first on top";
    }
    EXPECT_EQ(stackOf(map, 6)->getFriendLayers().size(), 1u);
    EXPECT_TRUE(stackOf(map, 8)->getFriendLayers().empty());

    tapStack(seven);
    EXPECT_TRUE(seven->isSpread());
    EXPECT_EQ(layerYs(seven), (std::vector<float>{0.0f, 75.0f, 150.0f}));
    advance(1.5);
    tapStack(seven);  // changes nothing, does not delay the collapse
    EXPECT_EQ(layerYs(seven), (std::vector<float>{0.0f, 75.0f, 150.0f}));
    // 1.5 + 1.4 = 2.9 seconds after the first tap the stack is still spread, and 0.2 later, at
    // 3.1, it has collapsed. Had the second tap restarted the three seconds, it would stay spread
    // until 4.5.
    advance(1.4);
    EXPECT_TRUE(seven->isSpread());
    advance(0.2);
    EXPECT_FALSE(seven->isSpread());
    EXPECT_EQ(layerYs(seven), (std::vector<float>{0.0f, 20.0f, 40.0f}));
    EXPECT_TRUE(RecordingView::parametersOf("GameView_LevelInfo").empty())
        << "the stack is above the button, not on it";
}

TEST_F(MapButtonsTest, TheStacksComeOnceWithTheSocialLoginAndFollowTheFriendsRecords) {
    openLevels(9);
    MapScene* map = openSettledMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getImageSprites().empty()) << "no social login, no stacks";

    signIn({{"fb-ann", "ann", 4}});
    // Neither the friends' records nor a login result of "0" brings the stacks; only "1" does.
    app()->postNotify("notify_fb_connect", "0", true);
    EXPECT_TRUE(map->getImageSprites().empty());
    app()->postNotify("notify_fb_connect", "1", true);
    ASSERT_EQ(map->getImageSprites().size(), 31u);
    // Kept to compare by address: a repeated login must leave the existing stacks in place,
    // neither doubling nor rebuilding them.
    const ImageSprite* first = map->getImageSprites().front();
    app()->postNotify("notify_fb_connect", "1", true);
    ASSERT_EQ(map->getImageSprites().size(), 31u);
    EXPECT_EQ(map->getImageSprites().front(), first);
    EXPECT_EQ(stackOf(map, 4)->getFriendLayers().size(), 1u);

    // New records move the friend up when they arrive.
    signIn({{"fb-ann", "ann", 5}, {"fb-bob", "bob", 5}});
    // The same map refills its stacks from the new records: ann leaves level 4, which empties, and
    // joins bob on 5.
    app()->postNotify("notify_get_friend", "", true);
    EXPECT_TRUE(stackOf(map, 4)->getFriendLayers().empty());
    EXPECT_EQ(stackOf(map, 5)->getFriendLayers().size(), 2u);
}

}  // namespace
