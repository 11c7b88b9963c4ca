// The pet house and its dialogs opened by name in the desktop host,
// headless, on a new player's game: a PNG of the frame size; the house
// shows its shelf over the background, each dialog its panel over the
// dimmed screen.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "HostProcess.h"
#include "Screenshot.h"
#include "support/TestSupport.h"

namespace {

class PetViewScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(PetViewScreenshotTest, TheHouseAndEachPetDialogOpenByName) {
    const struct {
        const char* view;
        bool popup;
    } cases[] = {
        {"PetScene", false}, {"PetShowLayer:2", true}, {"PetFeedLayer:1", true}, {"GoldBuyPetLayer:2_0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const std::string shot = m_host.path("shot.png");
        ASSERT_EQ(m_host.screenshot(c.view, "720x1280", 60, shot), 0) << m_host.output();
        EXPECT_EQ(m_host.output().find("layout ["), std::string::npos) << m_host.output();
        Screenshot image;
        ASSERT_TRUE(image.load(shot));
        EXPECT_EQ(image.width(), 720);
        EXPECT_EQ(image.height(), 1280);
        std::set<int> shades;
        int light = 0;
        for (int y = 0; y < 1280; y += 8) {
            for (int x = 0; x < 720; x += 8) {
                shades.insert(image.brightness(x, y));
                light += image.brightness(x, y) > 600 ? 1 : 0;
            }
        }
        EXPECT_GT(shades.size(), 3u) << "more than a plain fill";
        if (c.popup) {
            EXPECT_LT(image.brightness(5, 5), 30) << "the dimmed screen";
            EXPECT_GT(light, (720 / 8) * (1280 / 8) / 5) << "the light panel";
        }
    }
}

}  // namespace
