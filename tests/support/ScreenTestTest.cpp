// The screens' fixture itself: the game it starts, the stand-ins it puts
// in place, the bus recorder and the checks that must fail when a screen
// and its files disagree.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "GameLogic/GameLogic.h"
#include "UI/ViewLayout.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "support/ScreenTest.h"
#include "ui/Text.h"

namespace orbis::test {
namespace {

class ScreenTestTest : public ScreenTest {
protected:
    // The failures the statement reports, kept from the test's own result.
    template <class Statement>
    static int failuresOf(Statement statement) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            statement();
        }
        return failures.size();
    }
};

TEST_F(ScreenTestTest, TheGameHasLoadedOntoTheHomeViewWithStandInsWhereATestAsksForThem) {
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(home()->getParent(), gameLayer()->getContentLayer());
    EXPECT_FALSE(GameLogic::csp_instance->isLoading());
    EXPECT_EQ(home()->getContentSize(), Abs_Vesk_UI_View::m_csVisibleArea);
    // The game's own views are its own; the others stand in.
    auto* box = Vesk_Mgr_DynamicView::createView("CustomAlert", "");
    EXPECT_EQ(dynamic_cast<RecordingView*>(box), nullptr);
    ASSERT_NE(box, nullptr);
    home()->addChild(box);
    // A test that checks only that a screen opens registers its stand-in.
    RecordingView::registerAs("MapScene");
    gameLayer()->addContentView("MapScene", "mainmenu", 0.0f);
    frames(1);
    ASSERT_EQ(RecordingView::created("MapScene").size(), 1u);
    EXPECT_EQ(RecordingView::created("MapScene")[0].parameter, "mainmenu");
    EXPECT_NE(RecordingView::findLive("MapScene"), nullptr);
}

TEST_F(ScreenTestTest, TheBusRecorderNotesEachPostWithItsDeliveryAndTime) {
    advance(0.5);
    app()->postNotify("notify_a", "1", true);
    app()->postNotify("notify_b", "x_y", false);
    advance(0.25);
    app()->postNotify("notify_a", "2", true);
    ASSERT_EQ(bus().posts().size(), 3u);
    EXPECT_EQ(bus().posts()[1].name, "notify_b");
    EXPECT_EQ(bus().posts()[1].payload, "x_y");
    EXPECT_FALSE(bus().posts()[1].immediate);
    EXPECT_NEAR(bus().posts()[1].time, 0.5, 0.02);
    EXPECT_TRUE(bus().posts()[2].immediate);
    EXPECT_NEAR(bus().posts()[2].time, 0.75, 0.02);
    EXPECT_EQ(bus().count("notify_a"), 2u);
}

TEST_F(ScreenTestTest, ChecksFailWhenAScreenAndItsFilesDisagree) {
    EXPECT_EQ(failuresOf([this] { EXPECT_FALSE(tapWidget(home(), "NoSuchButton")); }), 1);
    // No lookups made in a layout: nothing was checked.
    EXPECT_EQ(failuresOf([this] { expectLayoutMatchesLookups("CustomAlert.json"); }), 1);
    {
        ViewLayout layout("CustomAlert.json");
        layout.find<eng::ui::Text>("ContentLayer/Message");
        layout.find<eng::ui::Text>("ContentLayer/Message");
        layout.find<eng::ui::Text>("ContentLayer/Mesage");
    }
    EXPECT_EQ(lookupsOf("CustomAlert.json").size(), 2u);
    EXPECT_EQ(failuresOf([this] { expectLayoutMatchesLookups("CustomAlert.json"); }), 1);
    EXPECT_EQ(failuresOf([this] { expectFramesExist({"btn_ok.png", "no_such_frame.png"}); }), 1);
    EXPECT_EQ(failuresOf([this] { expectLanguageKeys("alert", {"title_1", "title_9"}); }), 3);
}

}  // namespace
}  // namespace orbis::test
