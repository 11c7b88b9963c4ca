// The general dialogs opened by name in the desktop host, headless, as a
// developer looks at them: each run writes a screenshot of the frame size
// in which the dialog's panel shows over the dimmed screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostProcess.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

class ViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(ViewScreenshotTest, EachGeneralDialogOpensByNameWithItsPanelOverTheDimmedScreen) {
    struct Case {
        const char* view;
        int width, height;
    };
    const Case cases[] = {
        {"AlertPanel:3", 720, 1280},
        {"CustomAlert", 720, 1280},
        {"RatePanel", 720, 1280},
        {"AlertPanel:1", 1080, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string shot = m_host.path("shot.png");
        std::filesystem::remove(shot);
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(m_host.run("--headless --frames 40 --frame-size " + size + " --view " + c.view + " --screenshot '" +
                             shot + "'"),
                  0)
            << m_host.output();
        auto* image = new eng::Image();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        // The corner is the dimmed (black) screen, the middle the panel's
        // light colour.
        const auto pixel = [image](int x, int y) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image->getWidth()) + x) * 4;
            return static_cast<int>(image->getData()[at]) + image->getData()[at + 1] + image->getData()[at + 2];
        };
        EXPECT_LT(pixel(5, 5), 30);
        EXPECT_GT(pixel(c.width / 2, c.height / 2 - c.height / 10), 600);
        image->release();
    }
}

TEST_F(ViewScreenshotTest, TheResultScreenOpensByNameAsALossOverTheDimmedScreen) {
    const std::string shot = m_host.path("result.png");
    ASSERT_EQ(m_host.run("--headless --frames 60 --frame-size 720x1280 --view BattleScoreLayer:0 --screenshot '" +
                         shot + "'"),
              0)
        << m_host.output();
    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(shot));
    EXPECT_EQ(image->getWidth(), 720);
    EXPECT_EQ(image->getHeight(), 1280);
    const auto pixel = [image](int x, int y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image->getWidth()) + x) * 4;
        return static_cast<int>(image->getData()[at]) + image->getData()[at + 1] + image->getData()[at + 2];
    };
    // A dimmed corner, the light panel above the middle.
    EXPECT_LT(pixel(5, 5), 30);
    EXPECT_GT(pixel(60, 640), 600);
    image->release();
    EXPECT_NE(m_host.output().find("result screen without a running board"), std::string::npos) << m_host.output();
}

}  // namespace
