// The dream quit confirmation (OK to the map at once; Cancel, Close and
// the back key closing upwards, with the pause "2" delivered on the tick
// after the removal, not during the exit) and the settlement (the reward
// as the popup opened; OK, Close and the back key alike).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DreamScreenFixture.h"
#include "GameData/DreamComponent.h"
#include "Scenes/Dream/DreamClearingLayer.h"
#include "Scenes/Dream/DreamQuitLayer.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"
#include "ui/Layout.h"
#include "support/RecordingView.h"

namespace {

using orbis::test::RecordingView;

class DreamQuitAndClearingTest : public DreamScreenTest {
protected:
    using DreamScreenTest::DreamScreenTest;

    void backHome() {
        app()->jumpView(kHomeView, "", 0.0f);
        frames(2);
    }
};

TEST_F(DreamQuitAndClearingTest, CancelCloseAndTheBackKeyCloseItUpwardsAndThePauseAnswerComesOnTheNextTick) {
    eng::RefPtr<DreamQuitLayer> quit;
    std::vector<bool> inTreeAtDelivery;
    onDelivery(DreamQuitLayer::kPauseNotify, [&inTreeAtDelivery, &quit](const std::string& payload) {
        EXPECT_EQ(payload, "2");
        inTreeAtDelivery.push_back(quit && quit->getParent() != nullptr);
    });
    for (const char* way : {"CancelButton", "CloseButton", "back"}) {
        SCOPED_TRACE(way);
        bus().clear();
        inTreeAtDelivery.clear();
        quit = eng::RefPtr<DreamQuitLayer>(open<DreamQuitLayer>(DreamQuitLayer::kViewName));
        ASSERT_TRUE(quit);
        const float startY = quit->getContentLayer()->getPositionY();
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(quit.get(), way));
        }
        // During the exit: moving up, nothing posted yet.
        advance(0.25);
        EXPECT_GT(quit->getContentLayer()->getPositionY(), startY);
        EXPECT_EQ(bus().count(DreamQuitLayer::kPauseNotify), 0u);
        advance(0.2);
        ASSERT_EQ(quit->getParent(), nullptr);
        const auto posts = bus().postsOf(DreamQuitLayer::kPauseNotify);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_FALSE(posts[0].immediate);
        // The next logic tick.
        advance(0.3);
        EXPECT_EQ(inTreeAtDelivery, std::vector<bool>{false});
        EXPECT_TRUE(RecordingView::created("MapScene").empty());
        // A further tap or back key on the leaving popup does nothing more.
        quit->doQuitEvent();
        frames(40);
        EXPECT_EQ(bus().count(DreamQuitLayer::kPauseNotify), 1u);
    }
}

TEST_F(DreamQuitAndClearingTest, OkLeavesForTheMapAtOnceWithoutThePauseAnswer) {
    startRun(80);
    auto* quit = open<DreamQuitLayer>(DreamQuitLayer::kViewName);
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(tapWidget(quit, "OkButton"));
    EXPECT_TRUE(quit->isClosing());
    frames(2);
    EXPECT_EQ(opened("MapScene"), std::vector<std::string>{"MapScene dream_true"});
    frames(40);
    EXPECT_EQ(bus().count(DreamQuitLayer::kPauseNotify), 0u);
    expectLayoutMatchesLookups(DreamQuitLayer::kLayoutFile);
    expectLanguageKeys(DreamQuitLayer::kSection, {"title", "tips", "ok_button", "cancel_button"});
}

TEST_F(DreamQuitAndClearingTest, TheSettlementShowsTheRewardAndEveryButtonLeadsToTheMap) {
    for (const char* way : {"OkButton", "CloseButton", "back"}) {
        SCOPED_TRACE(way);
        RecordingView::clearJournal();
        startRun(160);
        auto* settlement = open<DreamClearingLayer>(DreamClearingLayer::kViewName);
        ASSERT_NE(settlement, nullptr);
        EXPECT_EQ(textOf(settlement, "AwardNumLabel"), "\u00d7160");
        EXPECT_EQ(textOf(settlement, "TitleLabel"), "Dream Over");
        if (std::string(way) == "back") {
            pressBack();
        } else {
            ASSERT_TRUE(tapWidget(settlement, way));
        }
        tapWidget(settlement, "OkButton");
        frames(2);
        EXPECT_EQ(opened("MapScene"), std::vector<std::string>{"MapScene dream_true"});
        // The run is the map's to end.
        EXPECT_EQ(DreamComponent::getInstance()->getCurRewardCount(), 160);
        backHome();
    }
    expectLayoutMatchesLookups(DreamClearingLayer::kLayoutFile);
    expectLanguageKeys(DreamClearingLayer::kSection, {"tips_0", "tips_1", "ok_button"});
}

}  // namespace
