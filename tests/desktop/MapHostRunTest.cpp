// The level map opened by name in the desktop host, headless, as a
// developer looks at it: a screenshot of the frame size, a scripted drag
// that scrolls the map, and a scripted tap on level 1's button that opens
// its dialog over the dimmed map.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

class MapHostRunTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    // The map's frame after the run, as (r + g + b) per pixel; empty, with
    // a failure, when the host failed or wrote no PNG of the frame size.
    std::vector<int> shoot(const std::string& name, const std::string& script, int width, int height) {
        const std::string shot = m_host.path(name + ".png");
        std::string input;
        if (!script.empty()) {
            input = m_host.path(name + ".txt");
            std::ofstream(input) << script;
            input = " --input '" + input + "'";
        }
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const int code = m_host.run("--headless --frames 120 --frame-size " + size +
                                    " --view MapScene:mainmenu --screenshot '" + shot + "'" + input);
        EXPECT_EQ(code, 0) << m_host.output();
        std::vector<int> sums;
        auto* image = new eng::Image();
        if (code == 0 && image->initWithImageFile(shot)) {
            EXPECT_EQ(image->getWidth(), width);
            EXPECT_EQ(image->getHeight(), height);
            const std::vector<unsigned char>& data = image->getData();
            for (size_t i = 0; i + 3 < static_cast<size_t>(image->getWidth() * image->getHeight() * 4); i += 4) {
                sums.push_back(data[i] + data[i + 1] + data[i + 2]);
            }
        } else {
            ADD_FAILURE() << "no screenshot: " << m_host.output();
        }
        image->release();
        return sums;
    }
    static double meanDifference(const std::vector<int>& a, const std::vector<int>& b) {
        if (a.size() != b.size() || a.empty()) {
            return -1.0;
        }
        double total = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            total += std::abs(a[i] - b[i]);
        }
        return total / static_cast<double>(a.size());
    }

    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(MapHostRunTest, TheMapOpensByNameAndADragScrollsItWhileATapOnLevelOneOpensItsDialog) {
    const std::vector<int> still = shoot("still", "", 720, 1280);
    ASSERT_FALSE(still.empty());
    // The map's pictures, not an empty frame.
    EXPECT_GT(meanDifference(still, std::vector<int>(still.size(), 0)), 100.0);

    // Down by 600 pixels over half a second: the map follows the finger and
    // shows the levels above.
    const std::vector<int> dragged = shoot("dragged", "0.8 drag 360 400 360 1000 0.5\n", 720, 1280);
    EXPECT_GT(meanDifference(still, dragged), 5.0);

    // Level 1's button stands at (160, 300) on the map, the map fills the
    // frame's width: (180, 942) in frame pixels. Its dialog dims the map.
    const std::vector<int> tapped = shoot("tapped", "0.8 tap 180 942\n", 720, 1280);
    ASSERT_EQ(tapped.size(), still.size());
    const size_t corner = static_cast<size_t>(5 * 720 + 5);
    EXPECT_LT(tapped[corner], still[corner] / 2) << "the corner is dimmed under the dialog";
}

TEST_F(MapHostRunTest, TheMapOpensOnAWideFrame) {
    const std::vector<int> wide = shoot("wide", "", 1280, 720);
    ASSERT_FALSE(wide.empty());
    EXPECT_GT(meanDifference(wide, std::vector<int>(wide.size(), 0)), 100.0);
}

}  // namespace
