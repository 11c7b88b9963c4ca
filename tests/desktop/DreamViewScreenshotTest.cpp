// The dream screens opened by name in the desktop host, headless, without a
// running dream level: each run writes a screenshot of the frame size in
// which the screen's light panel shows over the dimmed screen.

#include <gtest/gtest.h>

#include <string>

#include "HostProcess.h"
#include "Screenshot.h"
#include "support/TestSupport.h"

namespace {

class DreamViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(DreamViewScreenshotTest, EachDreamScreenOpensByNameWithItsPanelOverTheDimmedScreen) {
    for (const char* view : {"DreamEntranceLayer", "DreamTargetLayer", "DreamWinLayer", "DreamOneLevelLoseLayer",
                             "DreamLoseLayer", "DreamQuitLayer", "DreamClearingLayer"}) {
        SCOPED_TRACE(view);
        const std::string shot = m_host.path("shot.png");
        ASSERT_EQ(m_host.screenshot(view, "720x1280", 40, shot), 0) << m_host.output();
        EXPECT_EQ(m_host.output().find("layout ["), std::string::npos) << m_host.output();
        Screenshot image;
        ASSERT_TRUE(image.load(shot));
        EXPECT_EQ(image.width(), 720);
        EXPECT_EQ(image.height(), 1280);
        // The dimmed corner, and the panel's light colour on the middle line.
        EXPECT_LT(image.brightness(5, 640), 90);
        bool light = false;
        for (int y = 1280 / 3; y < 1280 * 2 / 3 && !light; y += 8) {
            light = image.brightness(80, y) > 600;
        }
        EXPECT_TRUE(light);
    }
}

}  // namespace
