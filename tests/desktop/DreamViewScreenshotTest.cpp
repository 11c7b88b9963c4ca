// The dream screens opened by name in the desktop host, headless, without a
// running dream level: each run writes a screenshot of the frame size in
// which the screen's light panel shows over the dimmed screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "render/Image.h"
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
        std::filesystem::remove(shot);
        ASSERT_EQ(m_host.run("--headless --frames 40 --frame-size 720x1280 --view " + std::string(view) +
                             " --screenshot '" + shot + "'"),
                  0)
            << m_host.output();
        EXPECT_EQ(m_host.output().find("layout ["), std::string::npos) << m_host.output();
        auto* image = new eng::Image();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), 720);
        EXPECT_EQ(image->getHeight(), 1280);
        const std::vector<unsigned char>& data = image->getData();
        const auto sum = [&data](int x, int y) {
            const size_t at = (static_cast<size_t>(y) * 720 + static_cast<size_t>(x)) * 4;
            return data[at] + data[at + 1] + data[at + 2];
        };
        // The dimmed corner, and the panel's light colour on the middle line.
        EXPECT_LT(sum(5, 640), 90);
        bool light = false;
        for (int y = 1280 / 3; y < 1280 * 2 / 3 && !light; y += 8) {
            light = sum(80, y) > 600;
        }
        EXPECT_TRUE(light);
        image->release();
    }
}

}  // namespace
