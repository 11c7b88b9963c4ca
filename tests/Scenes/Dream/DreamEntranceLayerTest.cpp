// The dream entrance: the plays and the price read at the build, the
// countdown to local midnight (the first step at once, the clock read at
// every step, the close at 0 with the renewal posted after the removal),
// Play with free plays, bought plays and too little silver (also after
// midnight with the popup still open), Close and the back key, the pet
// through the choose-pet dialog (also when the entrance closed at midnight
// in between), and its layout, texts and pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameData/PetData.h"
#include "GameLogic/PlayScene/GameWidget_PetAni.h"
#include "Scenes/Dream/DreamEntranceLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/Clock.h"
#include "object/RefPtr.h"
#include "support/RecordingView.h"
#include "ui/Layout.h"
#include "ui/TextBMFont.h"

namespace {

using orbis::test::RecordingView;

// Drives the dream entrance popup from outside: a test sets the local clock and the stored plays,
// opens the popup with openEntrance and then moves time with advance or frames. Results are read
// back from the popup's widgets, from GameData and DreamComponent, from the notification bus and
// from the journal of recording views that stand in for the screens it opens. The clock, the
// stored plays and the journal are shared state, so tests that loop over rows set them again
// before a new popup is opened. Where a popup is inspected after it left the tree, a RefPtr taken
// beforehand keeps it alive.
constexpr const char* kRenew = "notify_create_dream_entrance";

// Adds the lookups particular to this popup to the shared dream fixture: its price label, its pet
// figure and a player with two pets.
class DreamEntranceLayerTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    std::string price(DreamEntranceLayer* entrance) {
        auto* label = dynamic_cast<eng::ui::TextBMFont*>(widget(entrance, "ValueLabel"));
        return label != nullptr ? label->getString() : "<none>";
    }
    // Taps the pet figure where a finger would.
    void tapPet(DreamEntranceLayer* entrance) {
        GameWidget_PetAni* pet = entrance->getPetFigure();
        // ASSERT in a helper returns from the helper alone; the calling test runs on after a
        // failure. Tests that need the figure itself check it again.
        ASSERT_NE(pet, nullptr);
        const eng::Size size = pet->getContentSize();
        // The middle of the figure in its own coordinates, converted to world space. A figure of
        // 80 by 100 is tapped at its local point 40, 50, wherever its parents have placed it.
        tapAt(pet->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    // The player owns pets 1 and 2, pet 1 is current.
    void ownTwoPets() {
        // Both pets are added before one is made current, and the check at the end proves the
        // starting point that the pet tests compare against.
        PetComponent* pets = PetComponent::getInstance();
        pets->addNewPet(1);
        pets->addNewPet(2);
        pets->setCurrentPet(1);
        ASSERT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 1);
    }
};

TEST_F(DreamEntranceLayerTest, ThePlaysAndThePriceAreReadOnceAtTheBuild) {
    struct Row {
        int plays;
        bool playsShown;
        const char* playsText;
        bool buyShown;
        const char* price;
    };
    // Zero or a negative count means that no free play is left, and the count goes on falling with
    // the bought ones. The paid rows fit 500 times (1 - plays): 0 gives 500 and -1 gives 1000.
    const Row rows[] = {
        {2, true, "(2)", false, "0"}, {0, false, "(0)", true, "500"}, {-1, false, "(-1)", true, "1000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plays);
        // The day is set before the plays are stored because a count does not outlive its day, as
        // the test of Play after midnight shows.
        eng::Clock::setLocalNow(2023, 11, 14, 10, 0, 0);
        storePlays(row.plays);
        DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(textOf(entrance, "PlayNum"), row.playsText);
        EXPECT_EQ(isShown(entrance, "PlayNum"), row.playsShown);
        EXPECT_EQ(isShown(entrance, "BuyNumLayer"), row.buyShown);
        EXPECT_EQ(price(entrance), row.price);
        // A play spent elsewhere is not shown while the popup is open.
        storePlays(row.plays - 1);
        // Two countdown steps pass, so a label refreshed by the timer would show the lowered count
        // by now.
        advance(2.0);
        EXPECT_EQ(textOf(entrance, "PlayNum"), row.playsText);
        // Clears the home view for the next row, which opens a popup of its own.
        entrance->removeFromParent();
    }
}

TEST_F(DreamEntranceLayerTest, TheCountdownShowsTheTimeToLocalMidnightFromTheFirstStep) {
    DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
    ASSERT_NE(entrance, nullptr);
    // 14 hours to midnight, one step already counted.
    EXPECT_EQ(textOf(entrance, "TimeLabel"), "13:59:59");
    // With hours left, the timer has to stay scheduled after the step taken at the build.
    EXPECT_TRUE(entrance->isScheduled(DreamEntranceLayer::kTimerKey));
    advance(1.0);
    EXPECT_EQ(textOf(entrance, "TimeLabel"), "13:59:58");
    // Sixty steps take 13:59:58 to 13:58:58, which also covers the carry from seconds to minutes.
    advance(60.0);
    EXPECT_EQ(textOf(entrance, "TimeLabel"), "13:58:58");

    // Caption, gap and time form one line centred in the countdown layer.
    eng::Node* line = widget(entrance, "CountdownLayer");
    eng::Node* caption = widget(entrance, "TipsLabel_2");
    eng::Node* time = widget(entrance, "TimeLabel");
    ASSERT_TRUE(line != nullptr && caption != nullptr && time != nullptr);
    // The caption ends at its parent's x and extends to the left, so its left edge is that x less
    // its scaled width. The time starts at its own x and extends to the right.
    const float left = caption->getParent()->getPositionX() - caption->getContentSize().width * caption->getScaleX();
    const float right = time->getPositionX() + time->getContentSize().width * time->getScaleX();
    EXPECT_NEAR(time->getPositionX() - caption->getParent()->getPositionX(), DreamEntranceLayer::kCountdownGap, 0.01f);
    // Equal margins on both sides mean centred. In a layer 400 wide with a left edge at 100, the
    // right edge has to be at 300, give or take 1.
    EXPECT_NEAR(left, line->getContentSize().width - right, 1.0f);
    EXPECT_EQ(textOf(entrance, "TipsLabel_2"), "Free plays again in");
}

TEST_F(DreamEntranceLayerTest, OpenedInTheLastSecondOfTheDayItClosesAtOnceAndAsksForANewEntranceAfterLeaving) {
    // Starts as true so that the final check fails if the notification never arrives.
    bool inTreeAtDelivery = true;
    int deliveries = 0;
    eng::RefPtr<DreamEntranceLayer> kept;
    onDelivery(kRenew, [&](const std::string& payload) {
        EXPECT_EQ(payload, "true");
        ++deliveries;
        // The tree is examined at the moment of delivery, since afterwards the popup is gone in
        // any case and the order could no longer be told.
        inTreeAtDelivery = kept && kept->getParent() != nullptr;
    });
    DreamEntranceLayer* entrance = openEntrance(23, 59, 59);
    ASSERT_NE(entrance, nullptr);
    // Holds the popup past its removal; without this reference the getParent call further down
    // could read a destroyed object.
    kept = eng::RefPtr<DreamEntranceLayer>(entrance);
    // One second is left at 23:59:59 and the first step, taken at the build, uses it up. The popup
    // therefore stops its timer and starts closing without a frame at a positive time.
    EXPECT_EQ(entrance->getSecondsLeft(), 0);
    EXPECT_EQ(textOf(entrance, "TimeLabel"), "00:00:00");
    EXPECT_FALSE(entrance->isScheduled(DreamEntranceLayer::kTimerKey));
    EXPECT_TRUE(entrance->isClosing());
    advance(1.0);
    EXPECT_EQ(entrance->getParent(), nullptr);
    EXPECT_EQ(deliveries, 1);
    EXPECT_FALSE(inTreeAtDelivery);
    const auto posts = bus().postsOf(kRenew);
    ASSERT_EQ(posts.size(), 1u);
    // The one post is checked for its immediate flag as well, so neither a repeated nor a deferred
    // request would pass.
    EXPECT_TRUE(posts[0].immediate);
}

TEST_F(DreamEntranceLayerTest, AClockThatMovedPastMidnightWithoutFramesClosesItOnTheNextStep) {
    DreamEntranceLayer* entrance = openEntrance(20, 0, 0);
    ASSERT_NE(entrance, nullptr);
    eng::RefPtr<DreamEntranceLayer> kept(entrance);
    // Stops halfway between two steps. The 0.6 seconds further down then carry the total past one
    // second, so that the next step falls after the clock was moved.
    advance(0.5);
    // The phone slept through midnight: no frames ran meanwhile.
    eng::Clock::setLocalNow(2023, 11, 15, 0, 0, 30);
    // Moving the clock triggers nothing by itself; the popup notices the new day when its timer
    // runs.
    EXPECT_FALSE(entrance->isClosing());
    advance(0.6);
    EXPECT_TRUE(entrance->isClosing());
    // The label has to stop at zero. Counting on to the following midnight would show nearly 24
    // hours at 00:00:30.
    EXPECT_EQ(textOf(entrance, "TimeLabel"), "00:00:00");
    advance(1.0);
    EXPECT_EQ(entrance->getParent(), nullptr);
    EXPECT_EQ(bus().count(kRenew), 1u);
}

TEST_F(DreamEntranceLayerTest, PlaySpendsAFreePlayAndStartsARunOnThePlayScreen) {
    // Silver is present although the play is free, so a wrongly charged price would show in the
    // balance.
    setBalances(0, 300, 0, 0);
    eng::Clock::setLocalNow(2023, 11, 14, 10, 0, 0);
    storePlays(2);
    DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
    ASSERT_NE(entrance, nullptr);
    ASSERT_TRUE(tapWidget(entrance, "PlayButton"));
    // A second tap before the jump does nothing.
    tapWidget(entrance, "PlayButton");
    frames(2);
    EXPECT_EQ(opened("GameView_Play"), std::vector<std::string>{"GameView_Play dream"});
    // Two plays less one. Had the second tap counted, 0 would be left.
    EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), 1);
    EXPECT_EQ(silver(), 300);
    EXPECT_TRUE(RecordingView::created("ShopSystem").empty());
    const DreamComponent* dream = DreamComponent::getInstance();
    // A new run starts at level 1 with a reward of 5.
    EXPECT_EQ(dream->m_nLevelNum, 1);
    EXPECT_EQ(GameData::getInstance()->getCurRewardCount(), 5);
    EXPECT_EQ(dream->m_nSceneId, 2);  // a Tuesday
}

TEST_F(DreamEntranceLayerTest, WithoutFreePlaysPlayPaysTheShownPriceOrOpensTheSilverShop) {
    struct Row {
        int plays, silver;
        bool starts;
        int silverAfter, playsAfter;
    };
    // 499 and 500 silver lie on either side of the first price. A bought play lowers the count
    // too, from 0 to -1 and from -1 to -2, which is what makes the next one dearer.
    const Row rows[] = {{0, 499, false, 499, 0}, {0, 500, true, 0, -1}, {-1, 1000, true, 0, -2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.plays) + " plays, silver " + std::to_string(row.silver));
        // The journal outlives a row, so it is emptied here; otherwise views opened by an earlier
        // row would be counted in this one.
        RecordingView::clearJournal();
        setBalances(0, row.silver, 0, 0);
        eng::Clock::setLocalNow(2023, 11, 14, 10, 0, 0);
        storePlays(row.plays);
        DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
        ASSERT_NE(entrance, nullptr);
        ASSERT_TRUE(tapWidget(entrance, "PlayButton"));
        frames(2);
        EXPECT_EQ(silver(), row.silverAfter);
        EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), row.playsAfter);
        if (row.starts) {
            EXPECT_EQ(opened("GameView_Play"), std::vector<std::string>{"GameView_Play dream"});
            EXPECT_TRUE(RecordingView::created("ShopSystem").empty());
            // The play screen replaced the content, the entrance with it.
            app()->jumpView(kHomeView, "", 0.0f);
            frames(2);
            // Skips the removal at the end of the loop, because the entrance went away with the
            // replaced content and its pointer must not be used any more.
            continue;
        } else {
            EXPECT_TRUE(RecordingView::created("GameView_Play").empty());
            EXPECT_EQ(opened("ShopSystem"), std::vector<std::string>{"ShopSystem 3"});
            RecordingView* shop = RecordingView::findLive("ShopSystem");
            ASSERT_NE(shop, nullptr);
            // The shop hangs beside the entrance under the home view, not inside it, and can be
            // removed without touching the popup.
            EXPECT_EQ(shop->getParent(), home());
            EXPECT_EQ(shop->getLocalZOrder(), 10);
            // The entrance stays, unchanged.
            EXPECT_EQ(entrance->getParent(), home());
            EXPECT_FALSE(entrance->isClosing());
            EXPECT_EQ(price(entrance), "500");
            // Removed by hand so that the next row does not start with a shop still on screen.
            shop->removeFromParent();
        }
        entrance->removeFromParent();
    }
}

TEST_F(DreamEntranceLayerTest, PlayAfterMidnightWithThePopupStillOpenIsTheNewDaysFreePlay) {
    // With no silver at all, a Play that trusted the price of 500 still on the label would end in
    // the shop.
    setBalances(0, 0, 0, 0);
    eng::Clock::setLocalNow(2023, 11, 14, 22, 0, 0);
    storePlays(0);
    DreamEntranceLayer* entrance = openEntrance(22, 0, 0);
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(price(entrance), "500");
    advance(0.5);
    // Back from the background just after midnight, before the next step.
    eng::Clock::setLocalNow(2023, 11, 15, 0, 0, 10);
    // Play has to look at the day itself here, since the popup's timer has not yet run after the
    // clock moved.
    ASSERT_TRUE(tapWidget(entrance, "PlayButton"));
    frames(2);
    EXPECT_EQ(opened("GameView_Play"), std::vector<std::string>{"GameView_Play dream"});
    EXPECT_TRUE(RecordingView::created("ShopSystem").empty());
    // Yesterday's 0 is dropped for the new day's 2 free plays, and this play leaves 1 of them.
    EXPECT_EQ(GameData::getInstance()->getDreamPlayNum(), 1);
    EXPECT_EQ(silver(), 0);
    EXPECT_EQ(DreamComponent::getInstance()->m_nSceneId, 3);  // the new day, a Wednesday
}

TEST_F(DreamEntranceLayerTest, CloseAndTheBackKeyCloseItAndPostNothing) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "Close");
        DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
        ASSERT_NE(entrance, nullptr);
        eng::RefPtr<DreamEntranceLayer> kept(entrance);
        advance(0.6);
        if (back) {
            // The map hands the back key to the popup it holds.
            entrance->onKeyBack();
        } else {
            ASSERT_TRUE(tapWidget(entrance, "CloseButton"));
        }
        EXPECT_TRUE(entrance->isClosing());
        advance(0.6);
        EXPECT_EQ(entrance->getParent(), nullptr);
        // The request for a new entrance belongs to the close at midnight; closing by hand must
        // not bring the popup back.
        EXPECT_EQ(bus().count(kRenew), 0u);
        EXPECT_TRUE(RecordingView::created("GameView_Play").empty());
    }
}

TEST_F(DreamEntranceLayerTest, ThePetChosenWithOkBecomesCurrentAndShowsCloseChangesNothing) {
    ownTwoPets();
    DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
    ASSERT_NE(entrance, nullptr);
    advance(0.6);
    ASSERT_NE(entrance->getPetFigure(), nullptr);
    EXPECT_EQ(entrance->getPetFigure()->getPetId(), 1);

    tapPet(entrance);
    auto* dialog = dynamic_cast<SelectPetLayer*>(Vesk_Mgr_DynamicView::getViewWithViewType(SelectPetLayer::kViewName));
    ASSERT_NE(dialog, nullptr);
    // The dialog is opened with the id of the current pet as its parameter.
    EXPECT_EQ(dialog->getParameter(), "1");
    EXPECT_EQ(dialog->getParent(), home());
    EXPECT_EQ(dialog->getLocalZOrder(), 10);
    advance(0.6);
    // choose marks a pet inside the dialog. Closing with Close drops that mark, so both the game
    // data and the figure stay at pet 1.
    dialog->choose(2);
    ASSERT_TRUE(tapWidget(dialog, "CloseButton"));
    advance(0.6);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 1);
    EXPECT_EQ(entrance->getPetFigure()->getPetId(), 1);

    tapPet(entrance);
    // Looked up again because the first dialog has closed and the old pointer no longer counts.
    dialog = dynamic_cast<SelectPetLayer*>(Vesk_Mgr_DynamicView::getViewWithViewType(SelectPetLayer::kViewName));
    ASSERT_NE(dialog, nullptr);
    advance(0.6);
    dialog->choose(2);
    ASSERT_TRUE(tapWidget(dialog, "OkButton"));
    advance(0.6);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
    EXPECT_EQ(entrance->getPetFigure()->getPetId(), 2);
}

TEST_F(DreamEntranceLayerTest, AfterTheEntranceClosedAtMidnightOkStillMakesThePetCurrent) {
    ownTwoPets();
    DreamEntranceLayer* entrance = openEntrance(23, 59, 50);
    ASSERT_NE(entrance, nullptr);
    eng::RefPtr<DreamEntranceLayer> kept(entrance);
    advance(0.6);
    tapPet(entrance);
    auto* dialog = dynamic_cast<SelectPetLayer*>(Vesk_Mgr_DynamicView::getViewWithViewType(SelectPetLayer::kViewName));
    ASSERT_NE(dialog, nullptr);
    // Ten seconds remain at the opening, and 0.6 plus 11 seconds pass them with time over for the
    // closing. The dialog survives because it is a child of the home view, not of the entrance.
    advance(11.0);
    ASSERT_EQ(entrance->getParent(), nullptr);
    EXPECT_EQ(bus().count(kRenew), 1u);
    // The figure of the closed entrance is left alone.
    dialog->choose(2);
    ASSERT_TRUE(tapWidget(dialog, "OkButton"));
    advance(0.6);
    EXPECT_EQ(GameData::getInstance()->getCurrentPetData()->m_nId, 2);
    // Reading the figure of a popup that has left the tree works because kept still holds it.
    EXPECT_EQ(entrance->getPetFigure()->getPetId(), 1);
}

TEST_F(DreamEntranceLayerTest, ItsLayoutTextsAndPicturesAreInThePack) {
    DreamEntranceLayer* entrance = openEntrance(10, 0, 0);
    ASSERT_NE(entrance, nullptr);
    advance(0.6);
    expectLayoutMatchesLookups(DreamEntranceLayer::kLayoutFile);
    expectLanguageKeys(DreamEntranceLayer::kSection, {"title_1", "tips_1", "play_button", "tips_2"});
    std::vector<std::string> frames = {"btn_chongwukz1.png"};
    // One background for each scene id from 1 to 7. The id follows the weekday, as in the tests
    // above where Tuesday gives 2 and Wednesday 3.
    for (int scene = 1; scene <= 7; ++scene) {
        frames.push_back("panel_dream_bg" + std::to_string(scene) + ".png");
    }
    expectFramesExist(frames);
    EXPECT_EQ(textOf(entrance, "TitleLabel"), "Dream Mode");
    screenshot("dream_entrance");
}

}  // namespace
