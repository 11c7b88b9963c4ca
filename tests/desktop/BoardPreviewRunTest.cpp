// The board preview opened through the host, as `--view BoardPreview:<key>`.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostProcess.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

// Each test runs the host with command-line arguments and judges it by three things: its exit
// code, its printed output and the screenshot it saves. The output supplies the board's rectangle
// and the round lines. The screenshot supplies pixels, which are matched against the jewel colours
// and compared with that rectangle. The host has to finish before either is read, so every test
// starts with the run and stops there if the exit code is not 0.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class BoardPreviewRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    int host(const std::string& args) { return m_host.run(args); }
    std::string output() const { return m_host.output(); }
    // The board's rectangle from the preview's log line.
    bool loggedRect(Rect* rect) const {
        // Works on a copy of the output and reads the first match only. sscanf returns the number
        // of values it converted, so a line cut off after the width gives 3 and counts as no
        // rectangle, although x, y and w have been written by then.
        const std::string text = output();
        const size_t at = text.find("at frame pixels ");
        if (at == std::string::npos) return false;
        return std::sscanf(text.c_str() + at, "at frame pixels x=%d y=%d w=%d h=%d", &rect->x, &rect->y, &rect->w,
                           &rect->h) == 4;
    }
    std::string shot() const { return m_host.path("shot.png"); }

    // gtest has already set the current test when it constructs the fixture, so the name can be
    // read in this initialiser.
    HostProcess m_host{std::string("preview_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The six jewel colours of the sample art.
bool isJewelPixel(const uint8_t* p) {
    static const int colours[6][3] = {{0xe5, 0x39, 0x35}, {0xfb, 0x8c, 0x00}, {0xfd, 0xd8, 0x35},
                                      {0x43, 0xa0, 0x47}, {0x1e, 0x88, 0xe5}, {0x8e, 0x24, 0xaa}};
    // Each channel may be off by 3, so the red 0xe5 (229) accepts 226 to 232. All three channels
    // of one colour have to match, and alpha is ignored.
    for (const auto& c : colours) {
        if (std::abs(p[0] - c[0]) <= 3 && std::abs(p[1] - c[1]) <= 3 && std::abs(p[2] - c[2]) <= 3) return true;
    }
    return false;
}

TEST_P(BoardPreviewRunTest, TheBoardIsDrawnInsideItsLoggedRectangle) {
    const std::string key = GetParam();
    ASSERT_EQ(host("--headless --view BoardPreview:" + key + " --seed 7 --screenshot '" + shot() + "'"), 0) << output();
    Rect rect;
    ASSERT_TRUE(loggedRect(&rect)) << output();
    EXPECT_GT(rect.w, 300);
    EXPECT_GT(rect.h, 300);

    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(shot()));
    EXPECT_EQ(image->getWidth(), 720);
    EXPECT_EQ(image->getHeight(), 1280);
    long inside = 0, outside = 0;
    const std::vector<uint8_t>& rgba = image->getData();
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            // Four bytes a pixel, row after row: in a 720 wide image, x=2 y=1 is pixel 722 and
            // starts at byte 2888.
            if (!isJewelPixel(&rgba[(static_cast<size_t>(y) * image->getWidth() + x) * 4])) continue;
            (rect.contains(x, y) ? inside : outside) += 1;
        }
    }
    image->release();
    // Jewels cover a good part of the board and nothing outside it.
    EXPECT_GT(inside, static_cast<long>(rect.w) * rect.h / 5) << key;
    EXPECT_EQ(outside, 0) << key;
}

// These values reach the TEST_P body alone. The TEST_F tests below run once each and have no
// parameter, so they must not call GetParam.
INSTANTIATE_TEST_SUITE_P(SampleLevels, BoardPreviewRunTest, ::testing::Values("1", "12", "20", "22", "dream_302"));

TEST_F(BoardPreviewRunTest, AKeyWithoutALevelLogsOneLineAndShowsNothing) {
    ASSERT_EQ(host("--headless --frames 10 --view BoardPreview:dream_307 --screenshot '" + shot() + "'"), 0)
        << output();
    const std::string text = output();
    const std::string line = "BoardPreview: no level for the key [dream_307]";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    // Searching again from one character past the first hit finds a second copy of the line if
    // there is one.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos);
    EXPECT_EQ(text.find("at frame pixels"), std::string::npos);
    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(shot()));
    long jewels = 0;
    // Comparing i + 3 with the size keeps to whole pixels and to zero rounds on empty data, where
    // size() - 3 would wrap around as an unsigned number.
    for (size_t i = 0; i + 3 < image->getData().size(); i += 4) jewels += isJewelPixel(&image->getData()[i]) ? 1 : 0;
    image->release();
    EXPECT_EQ(jewels, 0);
}

TEST_F(BoardPreviewRunTest, ASampleScriptPlaysLevelOneByTouchToItsEnd) {
    const std::string script = std::string(ORBIS_TEST_FIXTURES) + "/board_level1_seed7.txt";
    ASSERT_EQ(host("--headless --frames 1800 --view BoardPreview:1 --seed 7 --input '" + script + "' --screenshot '" +
                   shot() + "'"),
              0)
        << output();
    Rect rect;
    ASSERT_TRUE(loggedRect(&rect)) << output();
    // The script is a fixed file, so the board's place is pinned before anything that depends on
    // where its touches land.
    EXPECT_EQ(52, rect.x);
    EXPECT_EQ(332, rect.y);
    // The two swaps end one round each, one move more each time; the
    // bonus phase spends the rest, and its rounds follow until the win.
    const std::string text = output();
    unsigned lastScore = 0;
    int rounds = 0;
    for (size_t at = text.find("BoardPreview: round "); at != std::string::npos;
         at = text.find("BoardPreview: round ", at + 1)) {
        int round = 0;
        unsigned score = 0;
        int used = 0;
        int limit = 0;
        ASSERT_EQ(4, std::sscanf(text.c_str() + at, "BoardPreview: round %d ended, score %u, moves used %d of %d",
                                 &round, &score, &used, &limit));
        ++rounds;
        EXPECT_EQ(rounds, round);
        EXPECT_EQ(25, limit);
        // Rounds 1 and 2 must report 1 and 2 moves used, and from round 3 on each line must
        // already say 25.
        EXPECT_EQ(round <= 2 ? round : 25, used) << "round " << round;
        EXPECT_GE(score, lastScore);
        lastScore = score;
    }
    EXPECT_GT(rounds, 3);
    // The expected line is built from the loop's results: 6 rounds ending on a score of 900 would
    // require "after 6 rounds, score 900".
    const std::string end = "BoardPreview: level ended with notify_chessboard_end_play_win after " +
                            std::to_string(rounds) + " rounds, score " + std::to_string(lastScore) +
                            ", moves used 25 of 25";
    const size_t at = text.find(end);
    ASSERT_NE(at, std::string::npos) << text;
    // One end, after the last round.
    EXPECT_EQ(text.find("BoardPreview: level ended", at + 1), std::string::npos);
    EXPECT_GT(at, text.rfind("BoardPreview: round "));
    EXPECT_EQ(text.find("notify_chessboard_end_play_failure"), std::string::npos);

    auto* image = new eng::Image();
    ASSERT_TRUE(image->initWithImageFile(shot()));
    EXPECT_EQ(image->getWidth(), 720);
    EXPECT_EQ(image->getHeight(), 1280);
    long inside = 0;
    const std::vector<uint8_t>& rgba = image->getData();
    // Walks the logged rectangle only, so jewel colours elsewhere on the screen are not counted
    // here.
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            inside += isJewelPixel(&rgba[(static_cast<size_t>(y) * image->getWidth() + x) * 4]) ? 1 : 0;
        }
    }
    image->release();
    // The board still shows its pieces after the level.
    EXPECT_GT(inside, static_cast<long>(rect.w) * rect.h / 5);
}

}  // namespace
