// The top bar over boards loaded from the sample levels: its layouts and
// modes, the score ring with its star marks and light, the goal count, the
// moves and seconds with the warning figure, the boss's two looks and the
// role figure, the points and tutorial areas it answers, and its life on
// the bus.
//
// Sample levels used: 1 (score goal 1000, stars 1000/2000/3000 at 20, 70
// and 90 % of the ring), 2 (item goals 1,0,12 and 2,0,12), 18 (three item
// goals), 21 (boss 1, score goal 8000), the hidden level of 5, the arena.

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "GameData/GameData.h"
#include "GameLogic/PlayScene/GameWidget_BossAni.h"
#include "GameLogic/PlayScene/GameWidget_RoleAni.h"
#include "TopBoxFixture.h"
#include "UI/ViewLayout.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/Label.h"
#include "render/ParticleSystemQuad.h"
#include "render/ProgressTimer.h"
#include "render/Sprite.h"
#include "ui/Layout.h"
#include "ui/Helper.h"
#include "ui/LayoutValidator.h"
#include "ui/TextBMFont.h"

namespace {

using eng::ui::LayoutValidator;
using eng::ui::WidgetKind;

// Counts the "play" entries over the whole call log, so a replay of the same movement shows up as
// one more. The armature must not be null.
int plays(const eng::Armature* armature) {
    int count = 0;
    for (const auto& call : armature->getAnimation()->getCallLog()) count += call.op == "play" ? 1 : 0;
    return count;
}

std::string nameOf(const eng::Node* node) { return node != nullptr ? node->getName() : std::string("(none)"); }

// Checks the three layout files against lists written out by hand, without building a bar. The
// normal list is held against the portrait and the landscape file alike, so a widget the bar looks
// up has to exist in both.
TEST(TopBoxLayouts, EachLayoutHoldsEveryWidgetTheBarLooksUp) {
    const std::vector<eng::ui::WidgetLookup> normal = {
        {"PieceGoalLayer", WidgetKind::Layout},     {"GoalPanel", WidgetKind::Layout},
        {"ScoreGoalLayer", WidgetKind::Layout},     {"MovesLayer", WidgetKind::Layout},
        {"ProgressLayer", WidgetKind::Layout},      {"PieceGoalLabel", WidgetKind::TextBMFont},
        {"ScoreGoalLabel", WidgetKind::TextBMFont}, {"CurrentScoreLabel", WidgetKind::TextBMFont},
        {"MovesLabel", WidgetKind::TextBMFont},     {"CountDownLabel", WidgetKind::TextBMFont},
        {"LaunchPoint", WidgetKind::Widget},        {"ItemGoalPoint", WidgetKind::Widget},
        {"ScoreText", WidgetKind::Widget},          {"CharacterPanel", WidgetKind::Layout},
    };
    const std::vector<eng::ui::WidgetLookup> dream = {
        {"PieceGoalLayer", WidgetKind::Layout},     {"MovesLayer", WidgetKind::Layout},
        {"PieceGoalLabel", WidgetKind::TextBMFont}, {"MovesLabel", WidgetKind::TextBMFont},
        {"LaunchPoint", WidgetKind::Widget},        {"ItemGoalPoint", WidgetKind::Widget},
        {"ProgressLight", WidgetKind::ImageView},   {"ProgressBar", WidgetKind::LoadingBar},
        {"CharacterPanel", WidgetKind::Layout},
    };
    const std::string folder = ORBIS_SOURCE_DIR "/Resources/layouts/";
    EXPECT_THAT(LayoutValidator::checkFile(folder + "PlayTopBox.json", normal), testing::IsEmpty());
    EXPECT_THAT(LayoutValidator::checkFile(folder + "PlayTopBox_H.json", normal), testing::IsEmpty());
    EXPECT_THAT(LayoutValidator::checkFile(folder + "DreamTopBox.json", dream), testing::IsEmpty());
}

// Takes the lists from the bar itself: an observer notes each lookup under its layout file while
// three bars are built, and each file is then validated against what was asked of it. A lookup
// missing from the hand-written lists is covered here.
TEST_F(TopBoxTest, EachLayoutHoldsTheWidgetsTheBarLooksUpInItOfTheKindsItAsks) {
    std::map<std::string, std::vector<eng::ui::WidgetLookup>> asked;
    // The observer writes into the local map through a reference, so it is cleared once the last
    // bar is built; if an ASSERT leaves the test earlier, TearDown clears it.
    ViewLayout::setLookupObserver([&asked](const std::string& file, const std::string& name, WidgetKind kind) {
        asked[file].push_back({name, kind});
    });
    const struct {
        int dreamScene;  // 0: sample level 2
        float width, height;
    } bars[] = {{0, 720, 1280}, {0, 1280, 720}, {3, 720, 1280}};
    for (const auto& b : bars) {
        ASSERT_TRUE(b.dreamScene > 0 ? loadDream(b.dreamScene, 2) : loadLevel(2));
        ASSERT_NE(makeBar(b.width, b.height), nullptr);
        m_pBar->removeFromParent();
        m_pBar = nullptr;
    }
    ViewLayout::setLookupObserver(nullptr);
    for (const char* file : {"PlayTopBox.json", "PlayTopBox_H.json", "DreamTopBox.json"}) {
        SCOPED_TRACE(file);
        ASSERT_FALSE(asked[file].empty());
        EXPECT_THAT(LayoutValidator::checkFile(ORBIS_SOURCE_DIR "/Resources/layouts/" + std::string(file), asked[file]),
                    testing::IsEmpty());
    }
}

// A square screen gets the landscape layout. That layout is as tall as the screen, 720 or 1280, at
// a width of 128, while the portrait one keeps its own 720 x 200. The anchors fit the places
// makeBar uses.
TEST_F(TopBoxTest, TheLayoutFollowsTheScreensOrientation) {
    ASSERT_TRUE(loadLevel(1));
    const struct {
        float width, height;
        int mode;
        eng::Vec2 anchor;
        eng::Size size;  // the portrait layout's own size, or as tall as the screen
    } cases[] = {
        {720, 1280, GameWidget_TopBox::MODE_PORTRAIT, {0.5f, 1.0f}, {720, 200}},
        {1280, 720, GameWidget_TopBox::MODE_LANDSCAPE, {0, 0}, {128, 720}},
        {1280, 1280, GameWidget_TopBox::MODE_LANDSCAPE, {0, 0}, {128, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        GameWidget_TopBox* bar = makeBar(c.width, c.height);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getLayoutMode(), c.mode);
        EXPECT_EQ(bar->getAnchorPoint(), c.anchor);
        EXPECT_EQ(bar->getContentSize(), c.size);
        ASSERT_NE(bar->getRoot(), nullptr);
        EXPECT_EQ(bar->getRoot()->getContentSize(), c.size);
        EXPECT_EQ(bar->getRoot()->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(bar->getScreenSize(), eng::Size(c.width, c.height));

        // The same orientation again, another size: nothing changes.
        eng::ui::Layout* root = bar->getRoot();
        // For a mode other than 1 both sides shrink by a quarter, so 1280 x 1280 becomes 960 x 960
        // and stays square; shrinking the width alone would give 960 x 1280, which is taller than
        // wide.
        bar->screenChangeSize(c.width * 0.75f, c.mode == 1 ? c.height : c.height * 0.75f);
        EXPECT_EQ(bar->getRoot(), root);
        EXPECT_EQ(bar->getScreenSize(), eng::Size(c.width, c.height));
        EXPECT_EQ(bar->getContentSize(), c.size);
        // makeBar overwrites m_pBar without removing the bar it pointed to, so each round takes
        // its own bar off the scene and clears the pointer before the next is made.
        bar->removeFromParent();
        m_pBar = nullptr;
    }
}

// The turn replaces the root, but the role figure and the goal icon must be the very same objects,
// now hanging in the new root's panels; hence the pointers taken before and compared after. The
// new count label has to read "0/12" without a refresh from the test.
TEST_F(TopBoxTest, TurningTheScreenRebuildsTheLayoutAndMovesTheFiguresAndIconAcross) {
    ASSERT_TRUE(loadLevel(2));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    GameWidget_RoleAni* role = bar->getRoleAni();
    eng::Node* icon = bar->getGoalIcon();
    ASSERT_TRUE(role && icon);
    eng::ui::Layout* portrait = bar->getRoot();
    bar->screenChangeSize(1280, 720);
    ASSERT_NE(bar->getRoot(), portrait);
    EXPECT_EQ(bar->getRoleAni(), role);
    EXPECT_EQ(role->getParent(), bar->getCharacterNode());
    EXPECT_FLOAT_EQ(role->getScale(), 0.8f);
    EXPECT_EQ(bar->getGoalIcon(), icon);
    EXPECT_EQ(nameOf(icon->getParent()), "PieceGoalLayer");
    EXPECT_EQ(icon->getParent(), bar->getGoalAreaNode());
    EXPECT_EQ(bar->getPieceGoalLabel()->getString(), "0/12");
}

// The plates lie on a half circle about the ring's centre (150, 100), 0 % at its left end. The
// expected points fit a radius of 109 with fractions dropped: 20 % is 36 degrees up from the left,
// 150 - 109 x cos 36 = 61.8 and 100 + 109 x sin 36 = 164.1, so (61, 164). The same sum at 70 % and
// 90 % gives the other two.
TEST_F(TopBoxTest, StarPlatesSitOnTheRingAtTheLevelsStarPositions) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->getProgressLayer()->getContentSize(), eng::Size(300, 200));
    const eng::Vec2 plates[] = {{61, 164}, {214, 188}, {253, 133}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        eng::Sprite* plate = bar->getStarBase(i);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->getPosition(), plates[i]);
        EXPECT_EQ(plate->getParent(), bar->getProgressLayer());
        EXPECT_EQ(plate->getLocalZOrder(), 10);
        ASSERT_NE(bar->getStar(i), nullptr);
        EXPECT_EQ(bar->getStar(i)->getParent(), plate);
        EXPECT_FALSE(bar->getStar(i)->isVisible());
    }
}

// The ring is a half circle, so the timer's percentage is half the score's and 50 means full.
// Between stars the share is interpolated: 1600 is 600 of 1000 points past the first star, 20 +
// 0.6 x 50 = 50 %, shown as 25. The light keeps 107 from the centre (150, 100) and turns from -90
// to 90 degrees on its way.
TEST_F(TopBoxTest, TheLightRidesTheRingAtTheScoresPercent) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    const struct {
        uint32_t score;
        float ring;
        eng::Vec2 light;
        float rotation;
    } cases[] = {
        {0, 0, {43, 100}, -90},      // the left end
        {1600, 25, {150, 207}, 0},   // half way between the first two stars: 50 %
        {3500, 50, {257, 100}, 90},  // the third star plus half the first: full
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        score(c.score);
        bar->refresh_goal(&m_board, false);
        EXPECT_FLOAT_EQ(bar->getScoreRing()->getPercentage(), c.ring);
        ASSERT_NE(bar->getRingLight(), nullptr);
        EXPECT_TRUE(bar->getRingLight()->isVisible());
        EXPECT_EQ(bar->getRingLight()->getPosition(), c.light);
        EXPECT_FLOAT_EQ(bar->getRingLight()->getRotation(), c.rotation);
    }
    // The ring: the sprite turned by +90 in a timer turned by -90.
    EXPECT_FLOAT_EQ(bar->getScoreRing()->getRotation(), -90);
    EXPECT_FLOAT_EQ(bar->getScoreRing()->getSprite()->getRotation(), 90);
    EXPECT_EQ(bar->getScoreRing()->getPosition(), eng::Vec2(150, 100));
    // The light's world point: the ring layer at (265, -20) of the bar,
    // whose lower-left corner is at (0, 1080).
    score(0);
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(bar->getProgressLightPoint(), eng::Vec2(265 + 43, 1080 - 20 + 100));
}

// Whether a newly reached star pops depends on where the ring stood before the refresh: above zero
// it pops with a sound, from zero it is merely shown. The score passes through 500 first for that
// reason, which lifts the ring but stays short of the first star.
TEST_F(TopBoxTest, AStarReachedWhileTheRingStandsAboveZeroPopsWithItsSound) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    score(500);
    bar->refresh_goal(&m_board, false);
    EXPECT_FALSE(bar->getStar(0)->isVisible());
    score(1000);
    bar->refresh_goal(&m_board, false);
    eng::Sprite* star = bar->getStar(0);
    EXPECT_TRUE(star->isVisible());
    EXPECT_FALSE(bar->getStar(1)->isVisible());
    EXPECT_EQ(effectPlays("fx_1"), 1);
    step();
    advance(0.12);
    EXPECT_NEAR(star->getScale(), 1.5f, 0.05f);
    advance(0.2);
    EXPECT_FLOAT_EQ(star->getScale(), 1.2f);
    bar->refresh_goal(&m_board, false);  // already shown: nothing new
    EXPECT_EQ(effectPlays("fx_1"), 1);

    // A rebuilt layout starts its ring at 0: the star reached shows at once,
    // without the pop or the sound.
    bar->screenChangeSize(1280, 720);
    // The layout was replaced, so the old star pointer serves for this comparison only.
    eng::Sprite* rebuilt = bar->getStar(0);
    ASSERT_NE(rebuilt, star);
    EXPECT_TRUE(rebuilt->isVisible());
    EXPECT_FLOAT_EQ(rebuilt->getScale(), 1.2f);
    EXPECT_EQ(rebuilt->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effectPlays("fx_1"), 1);

    score(3000);  // the second and third pop, each with its sound
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(effectPlays("fx_2"), 1);
    EXPECT_EQ(effectPlays("fx_3"), 1);
}

// The sound goes with the label reaching the goal, not with the model's count: with 12 collected
// and the label held at "11/12" it stays silent, and it plays with the refresh that writes
// "12/12". Later refreshes do not repeat it.
TEST_F(TopBoxTest, TheGoalCountPlaysItsSoundOnceWhenTheFirstGoalIsMet) {
    ASSERT_TRUE(loadLevel(2));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    eng::ui::TextBMFont* count = bar->getPieceGoalLabel();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "0/12");
    collect({11, 3});
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(count->getString(), "11/12");
    collect({12, 3});
    bar->refresh_goal(&m_board, true);  // keep the count: the label stays
    EXPECT_EQ(count->getString(), "11/12");
    EXPECT_EQ(effectPlays("fx_8"), 0);
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(count->getString(), "12/12");
    EXPECT_EQ(effectPlays("fx_8"), 1);
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(effectPlays("fx_8"), 1);
    collect({12, 12});  // only the first goal is shown
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(count->getString(), "12/12");
    EXPECT_EQ(effectPlays("fx_8"), 1);
}

// Level 18 has three item goals, but the bar shows one icon and one count and answers one point.
// That point is in world space and includes the layer's scale: 15 + 50 x 1.2 = 75 across and 1080
// + 75 x 1.2 = 1170 up.
TEST_F(TopBoxTest, OnlyTheFirstOfThreeGoalsIsShownAndAnsweredAsAPoint) {
    ASSERT_TRUE(loadLevel(18));
    ASSERT_EQ(m_board.m_goalInfo.m_vItemGoals.size(), 3u);
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPieceGoalLabel()->getString(), "0/15");
    eng::Node* icon = bar->getGoalIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
    EXPECT_EQ(icon->getPosition(), eng::Vec2(50, 75));  // "ItemGoalPoint"'s position
    int holders = 0;
    for (const eng::Node* child : icon->getParent()->getChildren()) {
        holders += dynamic_cast<const eng::ui::Layout*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(holders, 1);
    EXPECT_EQ(armaturesNamed(icon, "play_ani_1"), 1);
    // The goal panel at (0, 0) of the bar, the item layer at (15, 0) in it
    // scaled by 1.2, the point at (50, 75) in the layer.
    EXPECT_THAT(bar->getAllGoalPiecePoints(), testing::ElementsAre(eng::Vec2(0 + 15 + 60, 1080 + 90)));
}

// The arena has neither goal area, so the answer is null, which nameOf turns into "(none)" to fit
// the table. The step area is still answered as "MovesLayer" there, although a timed board keeps
// that layer hidden.
TEST_F(TopBoxTest, TheGoalAreaIsTheVisibleOneOrNone) {
    const struct {
        const char* what;
        int level;  // 0: the arena
        const char* area;
    } cases[] = {{"score goal", 1, "ScoreGoalLayer"}, {"item goals", 2, "PieceGoalLayer"}, {"arena", 0, "(none)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.level > 0 ? loadLevel(c.level) : loadArena());
        GameWidget_TopBox* bar = makeBar(720, 1280);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(nameOf(bar->getGoalAreaNode()), c.area);
        EXPECT_EQ(nameOf(bar->getStepAreaNode()), "MovesLayer");
        EXPECT_EQ(nameOf(bar->getCharacterNode()), "CharacterPanel");
        bar->removeFromParent();
        m_pBar = nullptr;
    }
    // The arena hides the whole goal panel.
    ASSERT_TRUE(loadArena());
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    eng::Node* panel = eng::ui::Helper::seekWidgetByName(bar->getRoot(), "GoalPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
}

// refresh_score gets a number as well as the board, and here the two differ: the label must read
// 1234 from the model and ignore the 999 passed in.
TEST_F(TopBoxTest, TheScoreShownComesFromTheModel) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCurrentScoreLabel()->getString(), "0");
    EXPECT_EQ(bar->getScoreGoalLabel()->getString(), "1000");
    score(1234);
    bar->refresh_score(&m_board, 999);
    EXPECT_EQ(bar->getCurrentScoreLabel()->getString(), "1234");
}

// The label shows the moves left, 25 less the steps used. Using one turns it into 24 and starts a
// pulse: above 1.2 after 0.1 s, back at 1.2 after another 0.3 s. A frame runs after each refresh
// before the text is read.
TEST_F(TopBoxTest, MovesPulseWhenTheyChange) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    bar->refresh_steps(&m_board);
    step();
    EXPECT_EQ(bar->getMovesLabel()->getString(), "25");
    EXPECT_TRUE(eng::ui::Helper::seekWidgetByName(bar->getRoot(), "MovesLayer")->isVisible());
    EXPECT_FALSE(bar->getCountDownLabel()->isVisible());
    m_board.m_nStepsUsed = 1;
    bar->refresh_steps(&m_board);
    step();
    EXPECT_EQ(bar->getMovesLabel()->getString(), "24");
    advance(0.1);
    EXPECT_GT(bar->getMovesLabel()->getScale(), 1.2f);
    advance(0.3);
    EXPECT_FLOAT_EQ(bar->getMovesLabel()->getScale(), 1.2f);
}

// On a timed board the ring shows the time left over the full time, halved because it is a half
// circle: 30 of 60 s and 45 of 90 s both give 25.
TEST_F(TopBoxTest, ATimedBoardsRingIsItsTimeLeft) {
    const struct {
        const char* what;
        int hiddenSeconds;  // 0: the arena
        int seconds;
    } cases[] = {{"arena, 60 s", 0, 30},
                 {"hidden level of 90 s", 90, 45},
                 {"hidden level without a time: counted as 60 s", -1, 30}};
    // (The arena first: the model keeps a hidden level's record once attached.)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 0 already stands for the arena in the table, so -1 marks the hidden level without a
        // time, and std::max turns it into the 0 seconds handed to loadHidden.
        ASSERT_TRUE(c.hiddenSeconds != 0 ? loadHidden(5, std::max(c.hiddenSeconds, 0)) : loadArena());
        GameWidget_TopBox* bar = makeBar(720, 1280);
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getScoreRing()->getPercentage(), 50);  // full time
        EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(bar->getRoot(), "MovesLayer")->isVisible());
        EXPECT_TRUE(bar->getCountDownLabel()->isVisible());
        EXPECT_EQ(bar->getStarBase(0), nullptr);  // no star marks on timed boards
        m_board.m_nSecondsLeft = static_cast<int16_t>(c.seconds);
        bar->refresh_steps(&m_board);
        EXPECT_FLOAT_EQ(bar->getScoreRing()->getPercentage(), 25);
        step();
        EXPECT_EQ(bar->getCountDownLabel()->getString(), std::to_string(c.seconds));
        bar->removeFromParent();
        m_pBar = nullptr;
    }
}

// The figure first appears at 10, not at 11, and the bar then keeps it and replays it. The
// identical pointer, the growing play count and the single armature beside the label together tell
// a replay from a figure made anew.
TEST_F(TopBoxTest, TheWarningFigureIsMadeOnceAndPlaysAtEachSecondBelowEleven) {
    ASSERT_TRUE(loadArena());
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    eng::ui::TextBMFont* label = bar->getCountDownLabel();
    auto tick = [&](int seconds) {
        m_board.m_nSecondsLeft = static_cast<int16_t>(seconds);
        bar->refresh_steps(&m_board);
        step();  // the label takes its new text
    };
    tick(12);
    tick(11);
    EXPECT_EQ(bar->getCountDownAni(), nullptr);
    tick(10);
    eng::Armature* warning = bar->getCountDownAni();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getArmatureName(), "ani_prop_countdown");
    EXPECT_EQ(warning->getParent(), label->getParent());
    EXPECT_EQ(warning->getLocalZOrder(), label->getLocalZOrder());
    EXPECT_EQ(warning->getPosition(), label->getPosition() + eng::Vec2(-3, 3));
    EXPECT_EQ(plays(warning), 1);
    EXPECT_EQ(warning->getAnimation()->getCurrentMovement()->name, "countdown");
    EXPECT_FALSE(warning->getAnimation()->getCurrentMovement()->loop);
    tick(10);  // the same second: nothing
    EXPECT_EQ(plays(warning), 1);
    // 18 frames take 0.6 s, so after 0.7 s the movement has ended; as it does not loop, it stays
    // stopped until the next second plays it again.
    advance(0.7);  // its 18 frames at 30 per second, once
    EXPECT_FALSE(warning->getAnimation()->isPlaying());
    tick(9);
    EXPECT_EQ(bar->getCountDownAni(), warning);
    EXPECT_EQ(plays(warning), 2);
    EXPECT_TRUE(warning->getAnimation()->isPlaying());
    EXPECT_EQ(armaturesNamed(label->getParent(), "ani_prop_countdown"), 1);
}

// The switch falls at exactly one half: 3920 of 8000 keeps the figure, 4000 replaces it. The
// replacement is a new object that takes over the panel, place and scale, and m_fnPointChanged is
// called once for it; a refresh that keeps the look calls nothing. It works both ways, so 1000
// brings the normal figure back.
TEST_F(TopBoxTest, TheBossTakesItsDamagedLookAtHalfTheGoal) {
    ASSERT_TRUE(loadLevel(21));
    ASSERT_TRUE(m_board.isBossLevel());
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    step();  // the figures made with the bar are held by the tree alone
    std::vector<eng::Vec2> points;
    bar->m_fnPointChanged = [&points](const eng::Vec2& point) { points.push_back(point); };
    GameWidget_BossAni* normal = bar->getBossAni();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(bar->getRoleAni(), nullptr);
    EXPECT_EQ(normal->getParent(), bar->getCharacterNode());
    EXPECT_EQ(normal->getPosition(), eng::Vec2(70, 5));
    EXPECT_FLOAT_EQ(normal->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(bar->getBossSkillDelayTime(), 1.25f);

    score(3920);  // 49 %
    bar->refresh_goal(&m_board, false);
    EXPECT_EQ(bar->getBossAni(), normal);
    EXPECT_TRUE(points.empty());

    score(4000);  // 50 %
    bar->refresh_goal(&m_board, false);
    GameWidget_BossAni* damaged = bar->getBossAni();
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->isDamage());
    EXPECT_EQ(damaged->getParent(), bar->getCharacterNode());
    EXPECT_EQ(damaged->getPosition(), eng::Vec2(70, 5));
    EXPECT_FLOAT_EQ(damaged->getScaleX(), 0.7f);
    EXPECT_THAT(points, testing::ElementsAre(eng::Vec2(0, 0)));
    EXPECT_FLOAT_EQ(bar->getBossSkillDelayTime(), 0.5f);
    // With the tree as the old figure's sole holder since the frame run at the start, the swap
    // destroys it at once and its file goes too. The pointer normal must not be used from here on.
    EXPECT_FALSE(eng::ArmatureDataManager::getInstance()->isFileRegistered("play_ani.bundle/witch_01.ExportJson"));
    eng::ParticleSystemQuad* bad = nullptr;
    for (eng::Node* child : damaged->getChildren()) {
        if (auto* p = dynamic_cast<eng::ParticleSystemQuad*>(child)) bad = p;
    }
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->getFile(), "play_ani.bundle/fx_witch_bad.plist");
    EXPECT_EQ(bad->getPosition(), eng::Vec2(0, 80));
    EXPECT_FLOAT_EQ(bad->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bad->getScaleY(), -1.5f);
    EXPECT_EQ(bad->getLocalZOrder(), 100);

    // Back below half (a replay): the normal look with the good particles.
    score(1000);
    bar->refresh_goal(&m_board, false);
    ASSERT_FALSE(bar->getBossAni()->isDamage());
    eng::ParticleSystemQuad* good = nullptr;
    for (eng::Node* child : bar->getBossAni()->getChildren()) {
        if (auto* p = dynamic_cast<eng::ParticleSystemQuad*>(child)) good = p;
    }
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getFile(), "play_ani.bundle/fx_witch_good.plist");
    EXPECT_EQ(good->getPosition(), eng::Vec2(0, -80));
    EXPECT_FLOAT_EQ(good->getScaleY(), 1.5f);
    EXPECT_EQ(points.size(), 2u);
}

// The horizontal scale is negative wherever the screen is not taller than wide. Replacing the
// figure has to carry the sign over, so the scale is checked both before and after the switch to
// the damaged look.
TEST_F(TopBoxTest, TheBossIsMirroredOnLandscapeAndSquareScreens) {
    ASSERT_TRUE(loadHidden(5, 90));
    const struct {
        float width, height, scaleX;
    } cases[] = {{720, 1280, 0.7f}, {1280, 720, -0.7f}, {1280, 1280, -0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        GameWidget_TopBox* bar = makeBar(c.width, c.height);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->getBossAni(), nullptr);
        EXPECT_FLOAT_EQ(bar->getBossAni()->getScaleX(), c.scaleX);
        m_board.m_goalInfo.m_nCurScore = 2000;  // half the hidden level's 4000: the new look keeps the side
        bar->refresh_goal(&m_board, false);
        ASSERT_TRUE(bar->getBossAni()->isDamage());
        EXPECT_FLOAT_EQ(bar->getBossAni()->getScaleX(), c.scaleX);
        // The board outlives the bar, so the score goes back to 0; otherwise the next bar would
        // start at one half and its refresh would have no look to switch.
        m_board.m_goalInfo.m_nCurScore = 0;
        bar->removeFromParent();
        m_pBar = nullptr;
    }
}

// doBossSkillAni has to bring the look up to date itself: the score jumps to 6000 of 8000 without
// a refresh, and the attack must already be played by the damaged figure.
TEST_F(TopBoxTest, ABossSkillRefreshesTheLookAndAttacks) {
    ASSERT_TRUE(loadLevel(21));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    score(6000);  // 75 %, not yet refreshed
    bar->doBossSkillAni();
    ASSERT_TRUE(bar->getBossAni()->isDamage());
    EXPECT_EQ(bar->getBossAni()->getCurrentAni(), GameWidget_BossAni::ANI_ATTACK);
    // The fly-out after a win: up and off to the left in portrait.
    GameWidget_BossAni* boss = bar->getBossAni();
    const eng::Vec2 start = boss->getPosition();
    // The flight takes the 1.5 s passed in, so 1.6 s is past its end: from (70, 5) the figure has
    // moved to (-650, 205) and is hidden. refreshAgain has to undo both on the same object.
    bar->witchFlyOut(1.5f);
    advance(1.6);
    EXPECT_FALSE(boss->isVisible());
    EXPECT_EQ(boss->getPosition(), start + eng::Vec2(-720, 200));
    // Laid out again (a replay in place): back on its panel, visible.
    bar->refreshAgain(&m_board);
    EXPECT_TRUE(boss->isVisible());
    EXPECT_EQ(boss->getPosition(), eng::Vec2(70, 5));
}

// A move is asked for by number, and -1 asks for the one after the current. Moves lead on by
// themselves: after 1.1 s, 3 has become 6 and 1 has become 2, so -1 then gives 3. On a boss board
// the same calls must neither make a role figure nor take the boss out of ANI_STAND.
TEST_F(TopBoxTest, RoleMovesAreAskedForOnlyWhereThereIsARole) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    GameWidget_RoleAni* role = bar->getRoleAni();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->getParent(), bar->getCharacterNode());
    EXPECT_EQ(role->getPosition(), eng::Vec2(70, 0));
    EXPECT_FLOAT_EQ(role->getScale(), 0.8f);
    bar->doRoleAni(3);
    EXPECT_EQ(role->getCurrentAni(), 3);
    advance(1.1);
    EXPECT_EQ(role->getCurrentAni(), 6);
    bar->doRoleAni(1);
    advance(1.1);
    ASSERT_EQ(role->getCurrentAni(), 2);
    bar->doRoleAni(-1);  // the next move
    EXPECT_EQ(role->getCurrentAni(), 3);
    bar->removeFromParent();
    m_pBar = nullptr;

    ASSERT_TRUE(loadLevel(21));
    bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    bar->doRoleAni(-1);
    bar->doRoleAni(3);
    EXPECT_EQ(bar->getRoleAni(), nullptr);
    EXPECT_EQ(bar->getBossAni()->getCurrentAni(), GameWidget_BossAni::ANI_STAND);
}

// A posted step change becomes a label under the LaunchPoint widget, there as soon as postNotify
// returns, with no frame run in between. It starts at (0, 30), is partly faded and above 45 after
// 0.6 s, and is gone by 0.9 s.
TEST_F(TopBoxTest, AddedMovesRiseFromTheLaunchPoint) {
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    // "LaunchPoint" at (210, 110) of the bar.
    EXPECT_EQ(bar->getMoveStepLabelPoint(), eng::Vec2(210, 1080 + 110));
    app->postNotify(GameWidget_TopBox::kStepChangeNotify, "+5", true);
    eng::Node* launch = eng::ui::Helper::seekWidgetByName(bar->getRoot(), "LaunchPoint");
    ASSERT_EQ(launch->getChildrenCount(), 1u);
    auto* label = dynamic_cast<eng::ui::TextBMFont*>(launch->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+5");
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, 30));
    EXPECT_FLOAT_EQ(label->getScale(), 1.3f);
    EXPECT_EQ(label->getLocalZOrder(), 5);
    advance(0.6);
    EXPECT_LT(label->getOpacity(), 255);
    EXPECT_GT(label->getPositionY(), 45);
    advance(0.3);
    EXPECT_EQ(launch->getChildrenCount(), 0u);
}

// The pet is made current before the bar is built, as the mark is expected straight after the
// build. The percentage is read from GameData, so a change to the pet's score does not break the
// test.
TEST_F(TopBoxTest, TheCurrentPetsBonusShowsBesideTheScore) {
    GameData* state = GameData::getInstance();
    ASSERT_TRUE(state->addNewPet(3));
    ASSERT_TRUE(state->setCurrentPet(3));
    ASSERT_TRUE(loadLevel(1));
    GameWidget_TopBox* bar = makeBar(720, 1280);
    ASSERT_NE(bar, nullptr);
    eng::Sprite* mark = bar->getPetMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getFrameName(), "icon_pet_cornermark3.png");
    EXPECT_EQ(nameOf(mark->getParent()), "ScoreText");
    EXPECT_EQ(mark->getPosition(), eng::Vec2(-32, mark->getParent()->getContentSize().height / 2 + 5));
    ASSERT_NE(bar->getPetBonusLabel(), nullptr);
    EXPECT_EQ(bar->getPetBonusLabel()->getString(), "+" + std::to_string(state->getPetBattleScore(3)) + "%");
    EXPECT_FLOAT_EQ(bar->getPetBonusLabel()->getScale(), 0.55f);
}

// The bar must still be created, with a null root, and each later call must cope: points come back
// as (0, 0) or an empty list, nodes as null and the delay as 0. Level 21 puts a boss board behind
// the boss calls, and 5000 of its 8000 points would call for the damaged look.
TEST_F(TopBoxTest, ALayoutThatDoesNotLoadAsALayoutLeavesTheBarEmptyAndEveryOperationSafe) {
    // Read from the writable folder before the packaged one.
    const struct {
        const char* what;
        const char* text;
    } layouts[] = {
        {"a root that is a plain widget",
         R"({"version": "1.0.0.0", "root": {"kind": "Widget", "name": "Root", "size": [720, 200]}})"},
        {"not JSON", "{\"version\": "},
    };
    ASSERT_TRUE(loadLevel(21));
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const std::string folder = eng::FileUtils::getInstance()->getWritablePath() + ViewLayout::kFolder;
        ASSERT_TRUE(eng::FileUtils::createDirectories(folder));
        const std::string file = folder + "PlayTopBox.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the bar reads it.
        std::ofstream(file) << layout.text;
        GameWidget_TopBox* bar = makeBar(720, 1280);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getRoot(), nullptr);
        EXPECT_EQ(bar->getLayoutMode(), GameWidget_TopBox::MODE_PORTRAIT);
        EXPECT_EQ(bar->getBossAni(), nullptr);  // no character panel to stand on
        score(5000);
        collect({3});
        bar->refresh_goal(&m_board, false);
        bar->refresh_steps(&m_board);
        bar->doBossSkillAni();
        bar->doRoleAni(1);
        bar->witchFlyOut(1.5f);
        app->postNotify(GameWidget_TopBox::kStepChangeNotify, "+5", true);
        advance(0.5);
        // Nothing may have been added: the posted "+5", for one, has no LaunchPoint to rise from.
        EXPECT_TRUE(bar->getChildren().empty());
        EXPECT_EQ(bar->getMoveStepLabelPoint(), eng::Vec2(0, 0));
        EXPECT_TRUE(bar->getAllGoalPiecePoints().empty());
        EXPECT_EQ(bar->getProgressLightPoint(), eng::Vec2(0, 0));
        EXPECT_EQ(bar->getBossHandPoint(), eng::Vec2(0, 0));
        EXPECT_FLOAT_EQ(bar->getBossSkillDelayTime(), 0);
        EXPECT_EQ(bar->getStepAreaNode(), nullptr);
        EXPECT_EQ(bar->getGoalAreaNode(), nullptr);
        EXPECT_EQ(bar->getCharacterNode(), nullptr);
        bar->removeFromParent();
        m_pBar = nullptr;
        // Left in place, the file would go on hiding the packaged layout from whatever loads it
        // next, so each round removes its own.
        eng::FileUtils::getInstance()->removeFile(file);
    }
}

// Taking the bar off the scene does not destroy it, because the bus still holds it. The registered
// armature files serve as the sign of its life: the boss-skill file stays while the bus holds the
// bar and goes when a logic tick drops it.
TEST_F(TopBoxTest, TheBusReleasesTheBarOnceNothingElseHoldsIt) {
    // On a boss board the bar registered the boss-skill effect; on a plain
    // board it registered none, and its destruction leaves the other files.
    const struct {
        int level;
        bool fxRegistered;
    } cases[] = {{21, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(loadLevel(c.level));
        GameWidget_TopBox* bar = makeBar(720, 1280);
        ASSERT_NE(bar, nullptr);
        auto* armatures = eng::ArmatureDataManager::getInstance();
        EXPECT_EQ(armatures->isFileRegistered(GameWidget_TopBox::kBossSkillFxFile), c.fxRegistered);
        bar->removeFromParent();
        m_pBar = nullptr;
        step();
        // Only the bus holds it now: still alive, still listening, but off
        // the screen it shows no rising label.
        EXPECT_EQ(armatures->isFileRegistered(GameWidget_TopBox::kBossSkillFxFile), c.fxRegistered);
        // The bar may still be used here because the bus keeps it alive, but neither it nor launch
        // may be touched after the advance below; from there on the test looks at the
        // registrations alone.
        eng::Node* launch = eng::ui::Helper::seekWidgetByName(bar->getRoot(), "LaunchPoint");
        app->postNotify(GameWidget_TopBox::kStepChangeNotify, "+1", true);
        EXPECT_EQ(launch->getChildrenCount(), 0u);
        advance(0.5);  // a logic tick drops it
        EXPECT_FALSE(armatures->isFileRegistered(GameWidget_TopBox::kBossSkillFxFile));
        EXPECT_FALSE(armatures->isFileRegistered("play_ani.bundle/witch_01.ExportJson"));
        EXPECT_FALSE(armatures->isFileRegistered("play_ani.bundle/rani_01.ExportJson"));
        // The goal icons' file stays registered: the bar's destruction takes the effect's and the
        // figures' files along and leaves this shared one.
        EXPECT_TRUE(armatures->isFileRegistered("play_ani.bundle/play_ani_1.ExportJson"));
        app->postNotify(GameWidget_TopBox::kStepChangeNotify, "+1", true);  // nobody listens: nothing happens
    }
}

}  // namespace
