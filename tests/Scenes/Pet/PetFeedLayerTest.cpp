// The feeding dialog: exactly the price feeds at once, one macaron short
// goes through the gold popup to the same level-up sequence, feeding to the
// top level, a second feeding while the effects play, the guide of the Feed
// button, the back key as Close, and a pet not owned.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "PetScreenTest.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "UI/GameHelper.h"
#include "ui/ImageView.h"

namespace {

using orbis::test::RecordingView;

class PetFeedLayerTest : public orbis::test::PetScreenTest {
protected:
    PetFeedLayer* open(const std::string& parameter) {
        PetFeedLayer* dialog = PetFeedLayer::createMe(parameter);
        EXPECT_NE(dialog, nullptr) << parameter;
        if (dialog != nullptr) {
            home()->addChild(dialog, kZ);
            // Lets the entrance finish before a test taps anything. The guide test does not use
            // this helper because it has to look at the time before 0.5 seconds.
            advance(0.5);
        }
        return dialog;
    }
    // The armatures on the figure: its own pet and the level-up effects.
    static size_t armaturesOn(PetFeedLayer* dialog) { return childrenOf<eng::Armature>(dialog->getPetAni()).size(); }
    // The talent panel's stand-in and the commands it was sent.
    static std::vector<std::string> talentCommands() {
        std::vector<std::string> commands;
        for (const RecordingView::Entry& entry : RecordingView::journal()) {
            // Size resets are left out, so the expected lists hold just the commands that carry a
            // pet id, written as event and parameter, such as create:2.
            if (entry.name == "PetTalentPanel" && entry.event != "resetPanelSize") {
                commands.push_back(entry.event + ":" + entry.parameter);
            }
        }
        return commands;
    }
    // The dialog's own z-order; the gold popup and the trial are expected one above it.
    static constexpr int kZ = 11;
};

TEST_F(PetFeedLayerTest, ExactlyThePriceFeedsAtOnceWithTheLevelUpSequence) {
    finishPetGuides();
    // Pet 1 (owned at level 1) feeds for 30/10, then 80/30.
    setBalances(5, 0, 30, 10);
    eng::RefPtr<PetFeedLayer> dialog(open("1"));
    EXPECT_EQ(textOf(dialog.get(), "FeedMacaronsValue_1"), "30");
    EXPECT_EQ(textOf(dialog.get(), "FeedMacaronsValue_2"), "10");
    EXPECT_EQ(textOf(dialog.get(), "LevelLabel"), "Level 1");
    EXPECT_TRUE(isShown(dialog.get(), "RedDotIcon"));
    // Drops what opening the dialog posted, so the payloads checked below come from the feeding
    // alone.
    bus().clear();
    // The count before any effect is the baseline: it must be reached again once both effects have
    // ended.
    const size_t figureOnly = armaturesOn(dialog.get());
    ASSERT_TRUE(tapWidget(dialog.get(), "LevelUpButton"));
    EXPECT_EQ(levelOf(1), 2);
    // The 5 gold is there to show that a price met in macarons costs no gold.
    EXPECT_EQ(balances(), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(effectPlays("fx_51"), 1);
    EXPECT_EQ(dialog->getPetAni()->getPetLevel(), 2);
    ASSERT_NE(dialog->getFirstFx(), nullptr);
    ASSERT_NE(dialog->getSecondFx(), nullptr);
    EXPECT_EQ(dialog->getFirstFx()->getAnimation()->getCurrentMovementID(), "1_0_1");
    EXPECT_EQ(dialog->getSecondFx()->getAnimation()->getCurrentMovementID(), "1_0_3");
    // The dialog already shows the price of the next level, 80 and 30. Nothing is left to pay it
    // with, so the red dot goes out too.
    EXPECT_EQ(textOf(dialog.get(), "FeedMacaronsValue_1"), "80");
    EXPECT_EQ(textOf(dialog.get(), "LevelLabel"), "Level 2");
    EXPECT_FALSE(isShown(dialog.get(), "RedDotIcon"));
    EXPECT_THAT(payloadsOf("notify_pet_scene_update_pet_ani"), testing::ElementsAre("1"));
    EXPECT_TRUE(RecordingView::created("GoldBuyPetLayer").empty());
    advance(1.0);
    EXPECT_EQ(dialog->getFirstFx(), nullptr) << "an effect goes when its movement ends";
    EXPECT_EQ(dialog->getSecondFx(), nullptr);
    EXPECT_EQ(armaturesOn(dialog.get()), figureOnly);
    expectLayoutMatchesLookups(PetFeedLayer::kLayoutFile);
    expectLanguageKeys("pet_feed", {"upgrade_button", "title_1", "tips"});
}

TEST_F(PetFeedLayerTest, OneMacaronShortGoesThroughTheGoldPopupToTheSameSequence) {
    finishPetGuides();
    // Only one macaron of the second kind is missing, which rounds down to 0 gold, so the popup's
    // Buy succeeds and the 5 gold stays.
    setBalances(5, 0, 30, 9);
    eng::RefPtr<PetFeedLayer> dialog(open("1"));
    ASSERT_TRUE(tapWidget(dialog.get(), "LevelUpButton"));
    EXPECT_EQ(levelOf(1), 1) << "nothing fed yet";
    const auto popups = childrenOf<GoldBuyPetLayer>(home());
    ASSERT_EQ(popups.size(), 1u);
    // Pet 1 in mode 1, the feeding mode, so the popup runs its feed callback and not the one for
    // buying.
    EXPECT_EQ(popups[0]->getParameter(), "1_1");
    EXPECT_EQ(popups[0]->getLocalZOrder(), kZ + 1);
    EXPECT_EQ(balances(), (std::vector<int>{5, 0, 30, 9}));
    advance(0.5);
    bus().clear();
    ASSERT_TRUE(tapWidget(popups[0], "BuyButton"));
    // Long enough for the popup's exit and the callback that starts the dialog's effects, yet
    // short enough that the effects are still there to be checked. The popup pointer is not used
    // after this wait.
    advance(0.6);
    EXPECT_EQ(levelOf(1), 2);
    EXPECT_EQ(balances(), (std::vector<int>{5, 0, 0, 0})) << "one macaron 2 is worth 0 gold (1 * 95 / 100)";
    EXPECT_EQ(effectPlays("fx_51"), 1);
    EXPECT_EQ(dialog->getLevel(), 2);
    EXPECT_EQ(dialog->getPetAni()->getPetLevel(), 2);
    EXPECT_NE(dialog->getFirstFx(), nullptr);
    EXPECT_THAT(payloadsOf("notify_pet_scene_update_pet_ani"), testing::ElementsAre("1"));
}

TEST_F(PetFeedLayerTest, FeedingToTheTopLevelShowsTheNoteAndRefreshesTheTalents) {
    finishPetGuides();
    // Level 3 is one below the top, so a single feeding reaches level 4 and swaps the price group
    // for the note.
    own(2, 3);
    setBalances(0, 0, 1000, 1000);
    eng::RefPtr<PetFeedLayer> dialog(open("2"));
    EXPECT_THAT(talentCommands(), testing::ElementsAre("create:2"));
    EXPECT_TRUE(isShown(dialog.get(), "ControlLayer"));
    EXPECT_FALSE(isShown(dialog.get(), "InfoTextLayer"));
    bus().clear();
    ASSERT_TRUE(tapWidget(dialog.get(), "LevelUpButton"));
    EXPECT_EQ(levelOf(2), 4);
    EXPECT_FALSE(isShown(dialog.get(), "ControlLayer"));
    EXPECT_TRUE(isShown(dialog.get(), "InfoTextLayer"));
    EXPECT_EQ(textOf(dialog.get(), "InfoLabel"), GameHelper::getLanguageString("pet_feed", "tips", "?"));
    EXPECT_EQ(textOf(dialog.get(), "FeedMacaronsValue_1"), "200") << "the last price stays in the hidden group";
    // 800 of the first macaron are left after paying 200, so the dot is off because there is no
    // further price, not because the player is short.
    EXPECT_FALSE(widget(dialog.get(), "RedDotIcon")->isVisible()) << "no price at level 4";
    EXPECT_THAT(talentCommands(), testing::ElementsAre("create:2", "updatePetId:2"));
    EXPECT_THAT(payloadsOf("notify_pet_scene_update_pet_ani"), testing::ElementsAre("2"));
}

TEST_F(PetFeedLayerTest, FeedingAgainDuringTheEffectsRestartsThemInPlace) {
    finishPetGuides();
    // Enough for both feedings, which take 30 + 80 of the first macaron and 10 + 30 of the second.
    setBalances(0, 0, 1000, 1000);
    eng::RefPtr<PetFeedLayer> dialog(open("1"));
    const size_t figureOnly = armaturesOn(dialog.get());
    ASSERT_TRUE(tapWidget(dialog.get(), "LevelUpButton"));
    eng::Armature* first = dialog->getFirstFx();
    eng::Armature* second = dialog->getSecondFx();
    // The effects are gone after one second, so at 0.3 the second feeding still meets the first
    // pair.
    advance(0.3);
    ASSERT_TRUE(tapWidget(dialog.get(), "LevelUpButton"));
    EXPECT_EQ(levelOf(1), 3);
    EXPECT_EQ(dialog->getFirstFx(), first);
    EXPECT_EQ(dialog->getSecondFx(), second);
    EXPECT_EQ(armaturesOn(dialog.get()), figureOnly + 2) << "no second pair";
    // The same pointers would also be seen if the effects had simply played on. The low frame
    // index is what shows that they began again.
    EXPECT_LT(first->getAnimation()->getCurrentFrameIndex(), 3) << "restarted";
    EXPECT_EQ(effectPlays("fx_51"), 2);
}

TEST_F(PetFeedLayerTest, GuideTwentyFiveStartsOnceTheDialogIsInAndFeedAdvancesIt) {
    // The pet guides are left unfinished on purpose, and without macarons the Feed tap below must
    // lead to the gold popup.
    setBalances(0, 0, 0, 0);
    PetFeedLayer* dialog = PetFeedLayer::createMe("1");
    ASSERT_NE(dialog, nullptr);
    home()->addChild(dialog, kZ);
    // The guide waits for the entrance: none is running at 0.4 seconds and it has started by 0.6.
    advance(0.4);
    EXPECT_EQ(runningGuide(), 0);
    advance(0.2);
    ASSERT_EQ(runningGuide(), 25);
    const eng::Rect target = dialog->getGuideRect("pet_feed_btn");
    EXPECT_GT(target.size.width, 0.0f);
    EXPECT_EQ(dialog->getGuideRect("other").size.width, 0.0f);
    ASSERT_TRUE(tapWidget(dialog, "LevelUpButton"));
    // The one tap does two jobs: it completes the guide's step and also goes on as a normal Feed.
    EXPECT_EQ(runningGuide(), 0) << "the guide's one step is done";
    EXPECT_EQ(childrenOf<GoldBuyPetLayer>(home()).size(), 1u) << "then the macaron test";
}

TEST_F(PetFeedLayerTest, TheBackKeyClosesAsCloseAndNeitherFeeds) {
    finishPetGuides();
    // There are macarons enough to feed, so an unchanged level shows that the Feed tap during the
    // exit was ignored, not that it was unaffordable.
    setBalances(0, 0, 1000, 1000);
    eng::RefPtr<PetFeedLayer> closed(open("1"));
    ASSERT_TRUE(tapWidget(closed.get(), "CloseButton"));
    ASSERT_TRUE(tapWidget(closed.get(), "LevelUpButton"));
    // The same pet can be opened again at once. The 0.5 seconds this takes also count towards the
    // first dialog's exit.
    eng::RefPtr<PetFeedLayer> backed(open("1"));
    backed->onKeyBack();
    advance(0.6);
    EXPECT_EQ(closed->getParent(), nullptr);
    EXPECT_EQ(backed->getParent(), nullptr);
    EXPECT_EQ(levelOf(1), 1);
    EXPECT_EQ(balances(), (std::vector<int>{0, 0, 1000, 1000}));
}

TEST_F(PetFeedLayerTest, TrialOpensBesideTheDialog) {
    finishPetGuides();
    eng::RefPtr<PetFeedLayer> dialog(open("1"));
    ASSERT_TRUE(tapWidget(dialog.get(), "TrialButton"));
    RecordingView* trial = RecordingView::findLive("PetTrialLayer");
    ASSERT_NE(trial, nullptr);
    // The trial gets the pet id followed by a tag for the dialog it was opened from.
    EXPECT_EQ(trial->getParameter(), "1_PetFeed");
    EXPECT_EQ(trial->getParent(), home());
    EXPECT_EQ(trial->getLocalZOrder(), kZ + 1);
    EXPECT_EQ(dialog->getParent(), home()) << "the dialog stays beneath";
}

TEST_F(PetFeedLayerTest, APetNotOwnedFailsWithOneLogLine) {
    log().clear();
    // Created directly, because a null result is what is wanted here and the fixture's open would
    // report it as a failure.
    EXPECT_EQ(PetFeedLayer::createMe("3"), nullptr);
    EXPECT_EQ(logLines("PetFeedLayer:").size(), 1u);
}

}  // namespace
