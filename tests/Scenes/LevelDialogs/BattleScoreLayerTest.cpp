// The result screen over board models of the sample levels: the outcome
// decided and recorded once, the progress of a loss, the count-up and the
// stars with their sounds, the buttons, the back key, the gift-pack offer,
// the music and the screen's files.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/LevelComponent.h"
#include "ResultScreenFixture.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "UI/Shader.h"
#include "Vesk/Vesk_UI_Helper.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_Rand48Stream.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/AudioEngine.h"
#include "render/AudioRecorder.h"
#include "ui/Layout.h"

namespace {

using orbis::test::RecordingView;

// Opens the result screen over finished boards and checks what it decides, records, shows, plays
// and posts. A test sets up progress and balances, ends a board with scoreEnd() or itemEnd(), and
// only then calls open(), because the outcome is settled and stored during the opening. After that
// the test advances the clock frame by frame or in steps, and reads widgets, the sound recorder
// and the notification bus. The two names here are the screen's answers to the play scene. Tests
// that open several screens remove each one and run a frame before the next.
constexpr const char* kRetry = "notify_chessboard_end_play_retry";
constexpr const char* kQuit = "notify_chessboard_end_play_quit";

// Hears a play notification and notes whether the screen was still in the
// tree when it came.
class TreeProbe : public eng::Ref {
public:
    // Takes a screen that is already open; it is asked for its parent on every post.
    explicit TreeProbe(BattleScoreLayer* screen) : m_screen(screen) {}
    // One entry per post heard, whichever of the two names it had. A vector of exactly one true
    // therefore says both that there was a single post and that the screen was still in the tree.
    void onPost(const std::string& /*payload*/) { inTree.push_back(m_screen->getParent() != nullptr); }
    std::vector<bool> inTree;

private:
    // Holds a reference, so the screen can still be asked for its parent after it has left the
    // tree.
    eng::RefPtr<BattleScoreLayer> m_screen;
};

class BattleScoreLayerTest : public ResultScreenTest {
protected:
    // Star scores that give 24,000 points `stars` stars.
    static std::vector<int32_t> starsFor(int stars) {
        // Each list has as many entries at or below 24,000 as stars are wanted. For 2 the scores
        // of 5000 and 10000 are reached and 30000 is not.
        switch (stars) {
        case 3:
            return {5000, 10000, 15000};
        case 2:
            return {5000, 10000, 30000};
        case 1:
            return {5000, 30000, 40000};
        default:
            return {30000, 40000, 50000};
        }
    }
    // Listens to both play notifications with a probe of the screen.
    eng::RefPtr<TreeProbe> probe() {
        eng::RefPtr<TreeProbe> p(new TreeProbe(screen()));
        // The RefPtr added its own reference to the one from new; dropping the latter leaves the
        // RefPtr as the only owner.
        p->release();
        app()->addNotifyListener(kRetry, p.get(), vesk_notify_selector(TreeProbe::onPost));
        app()->addNotifyListener(kQuit, p.get(), vesk_notify_selector(TreeProbe::onPost));
        // The caller keeps this pointer and passes it to removeNotifyListener() when done,
        // otherwise the probe stays registered for later cases.
        return p;
    }
    // False when the level has no record. recordedAs(level, 0, 0) therefore means that a record
    // exists and holds nothing, not that it is absent.
    bool recordedAs(int level, int score, int stars) {
        CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(level);
        return record != nullptr && record->m_nScore == score && record->m_nStars == stars;
    }
};

TEST_F(BattleScoreLayerTest, TheOutcomeDecidesThePanelsPictureLifeAndRecord) {
    struct Case {
        const char* parameter;
        bool boardWins;
        const char* outcome;  // "won", "lost", "quit"
        const char* figure;
    } cases[] = {
        {"-1", true, "quit", "icon_chahua.png"},  // a quit counts even when the board reports a win
        {"-1", false, "quit", "icon_chahua.png"},
        {"", false, "lost", "panel_failuregirl.png"},
        {"0", false, "lost", "panel_failuregirl.png"},
        {" 12abc", false, "lost", "panel_nvwu1.png"},  // read as a number: 12
        {"0", true, "won", "icon_shenglichatu.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("parameter [") + c.parameter + "], board " + (c.boardWins ? "won" : "lost"));
        // Progress, lives and balances are set anew for each case, since the case before may have
        // won the level, spent a life or earned silver.
        openLevels(21);
        setLives(3, 0);
        setBalances(10, 500, 0, 0);
        // Level 21: score goal 8,000, stars at 5,000, 10,000 and 15,000.
        scoreEnd(21, c.boardWins ? 11000 : 7000);
        // Opening does the recording, so everything the outcome depends on has to be in place
        // before this call.
        BattleScoreLayer* result = open(c.parameter);
        ASSERT_NE(result, nullptr);
        advance(1.0);
        const std::string outcome = c.outcome;
        const bool won = outcome == "won";
        EXPECT_EQ(result->isWon(), won);
        EXPECT_EQ(result->isQuit(), outcome == "quit");
        EXPECT_EQ(pictureOf("FigureImage"), c.figure);
        EXPECT_EQ(isShown(result, "DarkStar_1"), won);
        EXPECT_EQ(isShown(result, "DataLayer/WinLayer"), won);
        EXPECT_EQ(isShown(result, "ButtonLayer/WinLayer"), won);
        EXPECT_EQ(isShown(result, "DataLayer/CommonBossFailedLayer"), outcome == "lost");
        EXPECT_EQ(isShown(result, "ButtonLayer/CommonBossFailedLayer"), outcome == "lost");
        EXPECT_EQ(isShown(result, "DataLayer/QuitFailedLayer"), outcome == "quit");
        EXPECT_EQ(isShown(result, "ButtonLayer/QuitFailedLayer"), outcome == "quit");
        // Shared by a loss and a quit, unlike the layers above, which each belong to one outcome.
        EXPECT_EQ(isShown(result, "LevelFailed"), !won);
        EXPECT_EQ(textOf(result, "Level"), "Level 21");
        // A loss or quit takes a life and records nothing; a win records the
        // level once (2 stars: 100 silver) and takes no life.
        EXPECT_EQ(lives(), won ? 3 : 2);
        if (won) {
            EXPECT_TRUE(recordedAs(21, 11000, 2));
            EXPECT_EQ(result->getReward().m_nCoin, 100);
            // The 500 set at the start plus the reward of 100 for two stars: 11,000 passes 5,000
            // and 10,000 but not 15,000.
            EXPECT_EQ(silver(), 600);
            EXPECT_EQ(bmText("DataLayer/WinLayer/AwardNum"), "×100");
            EXPECT_TRUE(isShown(result, "ReplayButton"));
            EXPECT_FALSE(isShown(result, "ShareButton"));
            EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 22);
        } else {
            // The board ended with 7,000 points, yet the record stays at zero: the score of a
            // level that was not won is not kept.
            EXPECT_TRUE(recordedAs(21, 0, 0));
            EXPECT_EQ(silver(), 500);
            EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 21);
        }
        // The screen must be gone before the next case opens its own, and the frame lets the
        // removal take effect.
        result->removeFromParent();
        frames(1);
    }
    expectLayoutMatchesLookups(BattleScoreLayer::kLayoutFile);
    EXPECT_THAT(logLines("layout ["), testing::IsEmpty());
}

TEST_F(BattleScoreLayerTest, AWinIsRecordedOnceWhateverTheScreenDoesAfterwards) {
    openLevels(21);
    setBalances(10, 500, 0, 0);
    scoreEnd(21, 16000);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStars(), 3);
    // Read before any frame has run, so the 150 silver for three stars is paid while the screen
    // opens and not when a button is tapped.
    EXPECT_EQ(silver(), 650);
    advance(1.0);
    tapWidget(result, "NextButton");
    advance(1.0);
    // The button has already closed the screen by now; the key is pressed on purpose to try for a
    // second recording.
    pressBack();
    advance(1.0);
    // Silver is the witness here: recording the win again would add to it, while the score and
    // stars would look the same.
    EXPECT_EQ(silver(), 650);
    EXPECT_TRUE(recordedAs(21, 16000, 3));
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 22);
}

TEST_F(BattleScoreLayerTest, ALossShowsTheProgressReached) {
    openLevels(21);
    // A score goal: 7,450 of 10,000.
    scoreEnd(21, 7450, 10000);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    // Whole tenths, rounded down: 7450 x 10 / 10000 gives 7, shown as 70%.
    EXPECT_EQ(result->getProgressText(), "70%");
    EXPECT_EQ(bmText("DataLayer/CommonBossFailedLayer/ScoreNum"), "7450/10000");
    EXPECT_TRUE(isShown(result, "DataLayer/CommonBossFailedLayer/Score"));
    EXPECT_EQ(textOf(result, "DataLayer/CommonBossFailedLayer/Score"), "Score");
    // The label ends where the count begins, 20 points before it.
    auto* label = widget(result, "DataLayer/CommonBossFailedLayer/Score");
    auto* count = widget(result, "DataLayer/CommonBossFailedLayer/ScoreNum");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_NEAR(label->getPositionX() + 20.0f, count->getPositionX(), 0.5f);
    result->removeFromParent();
    frames(1);

    // Item goals: the first goal of level 17 (20 of type 3), 12 collected.
    openLevels(17);
    itemEnd(17, 12);
    result = open("0");
    ASSERT_NE(result, nullptr);
    // For item goals the text is what is still missing, 20 - 12 = 8, while a score goal shows the
    // share already reached.
    EXPECT_EQ(result->getProgressText(), "8");
    EXPECT_EQ(bmText("DataLayer/CommonBossFailedLayer/ScoreNum"), "12/20");
    EXPECT_FALSE(isShown(result, "DataLayer/CommonBossFailedLayer/Score"));
    // The goal's icon beside the count, 2 points above its line.
    auto* panel = widget(result, "DataLayer/CommonBossFailedLayer");
    count = widget(result, "DataLayer/CommonBossFailedLayer/ScoreNum");
    ASSERT_NE(panel, nullptr);
    const size_t widgets = 3;  // the label, the count, and the icon
    // Guards the line below: back() is the goal's icon only if it was added after the label and
    // the count.
    ASSERT_EQ(panel->getChildren().size(), widgets);
    eng::Node* icon = panel->getChildren().back();
    EXPECT_FLOAT_EQ(icon->getPositionY(), count->getPositionY() + 2.0f);
    EXPECT_LT(icon->getPositionX(), count->getPositionX());
}

TEST_F(BattleScoreLayerTest, ProgressTextOfGoals) {
    struct Case {
        uint32_t current, target;
        const char* expected;
    } scores[] = {
        {7450, 10000, "70%"},
        {0, 10000, "0%"},
        {9999, 10000, "90%"},
        {5, 0, "100%"},                     // no target: the goal is reached
        {4000000000u, 4000000001u, "90%"},  // current x 10 needs 64 bits
    };
    // The tenths are cut off and not rounded, so 9999 of 10000 gives 9 and 90%. Only a reached
    // goal may read 100%.
    for (const Case& c : scores) {
        GameModel_GoalInfo goal;
        goal.m_nKind = GOAL_SCORE;
        goal.m_nCurScore = c.current;
        goal.m_nTargetScore = c.target;
        EXPECT_EQ(BattleScoreLayer::progressText(goal), c.expected) << c.current << " of " << c.target;
    }
    GameModel_GoalInfo items;
    items.m_nKind = GOAL_ITEMS;
    // A goal of kind items with an empty list gives an empty text, so the function must not reach
    // for a first goal without looking.
    EXPECT_EQ(BattleScoreLayer::progressText(items), "");
    items.m_vItemGoals.push_back(GameModel_ItemGoal{3, 0, 20, 12});
    items.m_vItemGoals.push_back(GameModel_ItemGoal{4, 0, 20, 1});
    // The second goal lacks 19, but only the first one counts, so the text is 8.
    EXPECT_EQ(BattleScoreLayer::progressText(items), "8");
    items.m_vItemGoals.front().m_nCollected = 25;  // the first goal is met: nothing missing
    // With 25 collected of 20 the difference is held at zero and does not go below it.
    EXPECT_EQ(BattleScoreLayer::progressText(items), "0");
}

TEST_F(BattleScoreLayerTest, TheCountUpRunsTwentyFourFramesAndTheStarsFollowIt) {
    // Zero stars is still a win here, because 24,000 is above the goal of 8,000 whatever the star
    // scores are.
    for (int stars = 3; stars >= 0; --stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        openLevels(21);
        scoreEnd(21, 24000, 8000, starsFor(stars));
        // The recorder keeps sounds from earlier rounds. Without clearing it, fx_1 would seem to
        // have played before the count-up even began.
        eng::AudioEngine::recorder().clearCalls();
        BattleScoreLayer* result = open("0");
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->getStars(), stars);
        EXPECT_EQ(bmText("DataLayer/WinLayer/ScoreNum"), "0");

        // Frame by frame: the label, and the frame on which star 1 showed.
        std::vector<std::string> labels;
        double firstCount = -1.0;
        int starFrame = 0;
        // Ends after 24 counted labels; the limit of 60 frames keeps a count-up that never starts
        // from looping forever.
        for (int frame = 0; frame < 60 && labels.size() < 24; ++frame) {
            frames(1);
            const std::string label = bmText("DataLayer/WinLayer/ScoreNum");
            // Skips the entrance, during which the label stands at 0. Once counting has begun a 0
            // is no longer skipped, so a falling back to it would fail the comparison below.
            if (label == "0" && labels.empty()) {
                continue;
            }
            if (labels.empty()) {
                firstCount = elapsed() - openedAt();
            }
            labels.push_back(label);
            if (starFrame == 0 && !effectTimes("fx_1").empty()) {
                // Counted from 1, as the label of this frame has already been added.
                starFrame = static_cast<int>(labels.size());
            }
        }
        ASSERT_EQ(labels.size(), 24u);
        for (int i = 0; i < 24; ++i) {
            // 24,000 over 24 frames is 1,000 a frame, so the labels run 1000, 2000 and so on up to
            // exactly 24000.
            EXPECT_EQ(labels[i], std::to_string((i + 1) * 1000)) << "frame " << i + 1;
        }
        // The entrance lasts 0.45 s; the count starts 0.1 s before its end.
        EXPECT_NEAR(firstCount, 0.35, 1.5 * kFrame);
        // More stars start earlier: with three the first sound comes on frame 24 - 9 + 1 = 16,
        // with two on 19 and with one on 22. Without stars the frame stays 0, because the sound
        // never plays.
        EXPECT_EQ(starFrame, stars == 0 ? 0 : 24 - 3 * stars + 1);
        // Long enough for the last star to appear and reach its loop, which the checks below
        // expect.
        advance(3.0);
        EXPECT_EQ(bmText("DataLayer/WinLayer/ScoreNum"), "24000");

        // Each earned star: its sound, shown, then looping.
        const char* sounds[3] = {"fx_1", "fx_2", "fx_3"};
        std::vector<double> shown;
        for (int star = 1; star <= 3; ++star) {
            const std::vector<double> times = effectTimes(sounds[star - 1]);
            eng::Armature* effect = result->getStarEffect(star);
            // A star that was not earned has no sound and no effect object at all, so code that
            // asks for one has to expect null.
            if (star > stars) {
                EXPECT_TRUE(times.empty()) << "star " << star;
                EXPECT_EQ(effect, nullptr) << "star " << star;
                continue;
            }
            ASSERT_EQ(times.size(), 1u) << "star " << star;
            shown.push_back(times[0]);
            ASSERT_NE(effect, nullptr) << "star " << star;
            EXPECT_TRUE(effect->isVisible());
            EXPECT_EQ(effect->getAnimation()->getCurrentMovementID(), "1_0_2");
        }
        for (size_t i = 1; i < shown.size(); ++i) {
            // Measured from the first star and not from the one before: the second comes 0.3 s and
            // the third 0.6 s after it.
            EXPECT_NEAR(shown[i] - shown[0], 0.3 * static_cast<double>(i), 1.5 * kFrame);
        }
        result->removeFromParent();
        frames(1);
    }
}

TEST_F(BattleScoreLayerTest, StarsPlayOnceThenLoopAtTheirTimes) {
    openLevels(21);
    scoreEnd(21, 24000, 8000, starsFor(3));
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    // The first star shows on the 15th count-up frame.
    while (result->getStarEffect(1) == nullptr && elapsed() - openedAt() < 2.0) {
        frames(1);
    }
    ASSERT_NE(result->getStarEffect(1), nullptr);
    // The moments below count from the star's actual appearance, so the frame on which the
    // count-up happened to start does not matter.
    const double first = elapsed();
    eng::Armature* star1 = result->getStarEffect(1);
    eng::Armature* star2 = result->getStarEffect(2);
    eng::Armature* star3 = result->getStarEffect(3);
    // The third effect already exists when the first one shows; until its turn it is merely
    // hidden. This is why the table can ask for its visibility from the start.
    ASSERT_NE(star3, nullptr);
    // Placed in their slots: tilted outwards, the middle one straight.
    EXPECT_FLOAT_EQ(star1->getRotation(), -20.0f);
    EXPECT_FLOAT_EQ(star1->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(star2->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(star3->getRotation(), 20.0f);
    // Measured on the first slot but also used for the third star's height, so both slots are
    // taken to be equally high.
    const eng::Size slot = widget(result, "DarkStar_1")->getContentSize();
    EXPECT_FLOAT_EQ(star1->getPositionX(), slot.width / 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(star3->getPositionY(), slot.height / 2.0f + 5.0f);

    // Each star plays 1_0_1 once and then stays in 1_0_2. The moments lie on both sides of the
    // changes: star 1 changes between 1.1 and 1.3 s, star 2 between 1.3 and 1.8 s, star 3 between
    // 1.8 and 2.3 s.
    struct Moment {
        double after;  // seconds after the first star
        const char* movements[3];
        bool visible[3];
    } moments[] = {
        {0.1, {"1_0_1", "", ""}, {true, false, false}},         {0.4, {"1_0_1", "1_0_1", ""}, {true, true, false}},
        {1.1, {"1_0_1", "1_0_1", "1_0_1"}, {true, true, true}}, {1.3, {"1_0_2", "1_0_1", "1_0_1"}, {true, true, true}},
        {1.8, {"1_0_2", "1_0_2", "1_0_1"}, {true, true, true}}, {2.3, {"1_0_2", "1_0_2", "1_0_2"}, {true, true, true}},
    };
    eng::Armature* stars[3] = {star1, star2, star3};
    for (const Moment& m : moments) {
        // Advances only by what is left to the moment, so rounding to frames does not add up. The
        // moments must therefore be in ascending order.
        advance(first + m.after - elapsed());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stars[i]->isVisible(), m.visible[i]) << "star " << i + 1 << " at " << m.after;
            // A hidden star's movement is not compared; the empty strings in the table only fill
            // the place.
            if (m.visible[i]) {
                EXPECT_EQ(stars[i]->getAnimation()->getCurrentMovementID(), m.movements[i])
                    << "star " << i + 1 << " at " << m.after;
            }
        }
    }
    expectArmaturesExist({{"common_star_fx_1.ExportJson", "common_star_fx_1"}});
    expectEffectsExist({"fx_1", "fx_2", "fx_3"});
}

TEST_F(BattleScoreLayerTest, AButtonClosesOnceAndTellsThePlaySceneInsideTheExit) {
    struct Case {
        const char* parameter;
        bool wins;
        const char* button;
        const char* posted;
    } cases[] = {
        {"0", true, "ReplayButton", kRetry}, {"0", true, "NextButton", kQuit},
        {"0", false, "RetryButton", kRetry}, {"-1", false, "RetryButton_2", kRetry},
        {"-1", false, "CloseButton", kQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        openLevels(21);
        scoreEnd(21, c.wins ? 11000 : 7000);
        nextGiftOffer(21, c.wins ? 1 : 0, 0);  // the screen stays the top view
        BattleScoreLayer* result = open(c.parameter);
        ASSERT_NE(result, nullptr);
        advance(1.0);
        // Registered before the tap, and on both names, so that a wrong notification would be
        // heard as well.
        eng::RefPtr<TreeProbe> heard = probe();
        bus().clear();
        const double tapped = elapsed();
        ASSERT_TRUE(tapWidget(result, c.button));
        // Set by the tap itself and not at the end of the exit; the screen needs it to refuse the
        // taps and the key that follow.
        EXPECT_TRUE(result->isClosing());
        // Taps (past the button's own 0.2 s guard) and the back key during
        // the exit post nothing.
        advance(0.25);
        EXPECT_TRUE(tapWidget(result, c.button));
        pressBack();
        // Together with the 0.25 s above this is well past the exit, so a second post would have
        // arrived by now.
        advance(0.5);
        const auto posts = bus().postsOf(c.posted);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_TRUE(posts[0].immediate);
        EXPECT_EQ(posts[0].payload, "");
        EXPECT_NEAR(posts[0].time - tapped, 0.4, 2.5 * kFrame);
        // The other answer must not be given as well: a retry followed by a quit would tell the
        // play scene two different things.
        EXPECT_EQ(bus().count(std::string(c.posted) == kQuit ? kRetry : kQuit), 0u);
        EXPECT_EQ(heard->inTree, std::vector<bool>{true});
        // The post came while the screen was in the tree, as the probe says, and the removal
        // followed it.
        EXPECT_FALSE(inTree());
        // The next case makes a probe for its own screen, so this one is taken off both
        // notifications first.
        app()->removeNotifyListener(heard.get());
    }
}

TEST_F(BattleScoreLayerTest, TheBackKeyLeavesAtOnceUnlessAGuideRuns) {
    openLevels(21);
    scoreEnd(21, 11000);
    nextGiftOffer(21, 1, 0);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    advance(1.0);
    bus().clear();
    // While a guide runs the key is swallowed: nothing is posted and the screen does not start to
    // close.
    GameData::getInstance()->m_bGuideRunning = true;
    pressBack();
    advance(0.5);
    EXPECT_EQ(bus().count(kQuit), 0u);
    EXPECT_FALSE(result->isClosing());

    // The same screen is used again, which shows that a refused key press leaves nothing behind
    // and the next one works.
    GameData::getInstance()->m_bGuideRunning = false;
    pressBack();
    // Counted without advancing the clock, since the key posts inside the press. It is an ASSERT
    // because the next lines take element 0.
    ASSERT_EQ(bus().count(kQuit), 1u);
    EXPECT_TRUE(bus().postsOf(kQuit)[0].immediate);
    EXPECT_EQ(bus().postsOf(kQuit)[0].payload, "");
    // No exit animation: the play screen takes the screen away. A button
    // after the key posts nothing more.
    EXPECT_TRUE(inTree());
    tapWidget(result, "NextButton");
    pressBack();
    advance(1.0);
    EXPECT_EQ(bus().count(kQuit), 1u);
    EXPECT_EQ(bus().count(kRetry), 0u);
}

TEST_F(BattleScoreLayerTest, EnteringPlaysTheResultMusicOnceAndMayStackTheGiftOffer) {
    // Level 12: six of one obstacle collected.
    openLevels(12);
    itemEnd(12, 6, 5000);
    // Has to be arranged before the screen opens, as the offer belongs to its entering.
    nextGiftOffer(12, 1, 1);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->isWon());
    EXPECT_EQ(eng::AudioEngine::recorder().currentMusic(), app()->getAudioPath_sound("bg_5"));
    EXPECT_FALSE(eng::AudioEngine::recorder().musicLoops());
    advance(0.15);
    // The offer is stacked with a delay: not there after 0.15 s, there after 0.25 s. Creating it
    // at once would fail here.
    EXPECT_TRUE(RecordingView::created("GiftLayer").empty());
    advance(0.1);
    ASSERT_EQ(RecordingView::created("GiftLayer").size(), 1u);
    EXPECT_EQ(RecordingView::created("GiftLayer")[0].parameter, "1");
    // Being the last child of the content layer puts the offer above the result screen.
    EXPECT_EQ(gameLayer()->getContentLayer()->getChildren().back(), RecordingView::findLive("GiftLayer"));
    result->removeFromParent();
    frames(1);

    // Below level 5 nothing is offered, and a loss plays the other music.
    RecordingView::clearJournal();
    openLevels(4);
    itemEnd(4, 0);
    // A fixed seed makes this half run the same way each time.
    Vesk_Rand48Stream::gameState().seed(1);
    result = open("0");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(eng::AudioEngine::recorder().currentMusic(), app()->getAudioPath_sound("bg_6"));
    // Four times the 0.25 s within which the first half had its offer, so a delayed one would have
    // appeared.
    advance(1.0);
    EXPECT_TRUE(RecordingView::created("GiftLayer").empty());
    expectEffectsExist({});
}

TEST_F(BattleScoreLayerTest, TheScreenFillsTheViewWithTheDimLayerAndTheFriendsStrip) {
    openLevels(21);
    scoreEnd(21, 11000);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    advance(1.0);
    const eng::Size size = result->getContentSize();
    ASSERT_FALSE(result->getChildren().empty());
    // Child 0 is drawn first, so the dimming lies beneath the panel and the friends' strip.
    auto* dim = dynamic_cast<Shader*>(result->getChildren().at(0));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getOpacity(), 130);
    EXPECT_EQ(dim->getContentSize().width, size.width);
    // Portrait: the friends' results along the bottom, the panel above the
    // centre.
    FriendRankLayer* friends = result->getFriendPanel();
    // Asserted because the panel is used through this pointer both here and after the change to
    // landscape.
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->getCheckId(), 21);
    EXPECT_EQ(friends->getContentSize().width, size.width);
    EXPECT_EQ(friends->getContentSize().height, 300.0f);
    EXPECT_NEAR(friends->getPositionY(), -10.0f, 0.5f);
    // The content layer's position is in its parent's coordinates. It goes through world space
    // into the screen's own, where it can be compared with half of the screen's size.
    const eng::Vec2 centre = result->convertToNodeSpace(
        result->getContentLayer()->getParent()->convertToWorldSpace(result->getContentLayer()->getPosition()));
    EXPECT_NEAR(centre.x, size.width / 2.0f, 0.5f);
    EXPECT_NEAR(centre.y, size.height / 2.0f + 100.0f, 0.5f);
    EXPECT_EQ(result->getGuideRect("NextButton").size.width, 0.0f);

    // Landscape: a column against the right edge, as tall as the screen
    // and as wide as its backdrop at that height with a 10 inset (at most
    // 300), so that it stays clear of the result box.
    result->changeSize(1136.0f, 639.0f, true, 1.0f);
    // 280 x 639 / 650 is about 275.3, and the inset of 10 on both sides makes it about 295.3, just
    // under the limit of 300.
    const float column = 280.0f * 639.0f / 650.0f + 20.0f;
    EXPECT_NEAR(friends->getContentSize().width, column, 0.01f);
    EXPECT_EQ(friends->getContentSize().height, 639.0f);
    // The column's left edge, about 840.7, puts its right edge exactly at the screen's width of
    // 1136.
    EXPECT_NEAR(friends->getPositionX(), 1136.0f - column, 0.5f);
    EXPECT_NEAR(friends->getPositionY(), 0.0f, 0.5f);
    // Compared as world boxes, because the two nodes have different parents and the content layer
    // is scaled.
    const eng::Rect box = Vesk_UI_Helper::getNodeToWorldBox(result->getContentLayer());
    EXPECT_LE(box.getMaxX(), Vesk_UI_Helper::getNodeToWorldBox(friends).getMinX()) << "beside the result box";
    // The scaled box may take nine tenths of the height, here 575.1, with half a point of
    // tolerance.
    EXPECT_LE(result->getContentLayer()->getContentSize().height * result->getContentLayer()->getScale(),
              639.0f * 0.9f + 0.5f);
    expectLanguageKeys("normal_level_clearing", {"title_1", "tips_1", "tips_2", "tips_3", "tips_4", "retry_button",
                                                 "next_button", "share_button"});
    expectFramesExist({"icon_shenglichatu.png", "panel_failuregirl.png", "panel_nvwu1.png", "icon_chahua.png",
                       "icon_result_star_dark.png", "btn_share.png", "btn_share2.png"});
    expectEffectsExist({"fx_1", "fx_2", "fx_3"});
}

TEST_F(BattleScoreLayerTest, WithoutARunningBoardTheScreenShowsALossOfLevelZero) {
    openLevels(21);
    setLives(3, 0);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(result->getLevelId(), 0);
    // Shown as a loss, but no life is taken, as there was no level to lose. Progress stays at
    // level 21 as well.
    EXPECT_EQ(lives(), 3);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 21);
    EXPECT_EQ(logLines("result screen without a running board").size(), 1u);
    EXPECT_TRUE(isShown(result, "DataLayer/CommonBossFailedLayer"));
}

TEST_F(BattleScoreLayerTest, ALayoutThatDoesNotLoadStillRecordsAndTheBackKeyLeaves) {
    // The broken file has to be in place before open(), which is when the screen reads its layout.
    writeFile("layouts/GameFinish.json", "not a layout");
    openLevels(21);
    setBalances(10, 500, 0, 0);
    scoreEnd(21, 11000);
    nextGiftOffer(21, 1, 0);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    // The win is stored and paid although the panel could not be built, so recording must not
    // depend on any widget.
    EXPECT_TRUE(recordedAs(21, 11000, 2));
    EXPECT_EQ(silver(), 600);
    // Null stands for a layout that did not load; whatever positions or scales the content has to
    // cope with it, also on opening.
    EXPECT_EQ(result->getContentLayer(), nullptr);
    ASSERT_GE(result->getChildren().size(), 2u);
    // The dimming and the friends' strip do not come from the layout file, so they are there
    // without it.
    EXPECT_NE(dynamic_cast<Shader*>(result->getChildren().at(0)), nullptr);
    EXPECT_NE(result->getFriendPanel(), nullptr);
    EXPECT_EQ(logLines("GameFinish.json").size(), 1u);
    advance(1.0);
    bus().clear();
    pressBack();
    // With no buttons on the screen the key is the way out, so it must work without the content
    // layer.
    EXPECT_EQ(bus().count(kQuit), 1u);
}

}  // namespace

namespace {

TEST_F(BattleScoreLayerTest, EachOutcomeDrawsItsPanelOverTheDimmedScreen) {
    // The goal is 10,000 points, so 24,000 wins and 7,450 loses; the parameter then separates the
    // ordinary loss from the quit.
    struct Case {
        const char* name;
        const char* parameter;
        uint32_t score;
    } cases[] = {
        {"result_won", "0", 24000},
        {"result_lost_boss", "12", 7450},
        {"result_quit", "-1", 7450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openLevels(21);
        scoreEnd(21, c.score, 10000);
        BattleScoreLayer* result = open(c.parameter);
        ASSERT_NE(result, nullptr);
        // Lets the entrance, the count-up and the stars come to an end, so that the picture shows
        // a settled screen.
        advance(3.0);
        screenshot(c.name);
        // The corner is dimmed; the panel's background is light.
        const Rgb corner = pixelAt(result, eng::Vec2(4.0f, result->getContentSize().height - 4.0f));
        // The sum of the three channels, so the limit is an average of 40 for each; the panel
        // below must average more than 200.
        EXPECT_LT(corner.r + corner.g + corner.b, 120);
        // Given in the content layer's own coordinates, so the sampled point follows the panel
        // when it is moved or scaled.
        const Rgb panel = pixelAt(result->getContentLayer(), eng::Vec2(20.0f, 400.0f));
        EXPECT_GT(panel.r + panel.g + panel.b, 600);
        // A screen left in the tree would be drawn into the next picture and dim its corner a
        // second time.
        result->removeFromParent();
        frames(1);
    }
}

}  // namespace
