// The play screen driven through the host by a committed input script, as
// `--headless --seed 9 --view GameView_Play:12 --input FILE`: the goal intro
// tapped away and swaps dragged at frame pixels until level 12's moves run
// out; the offer of more moves opens and runs out unanswered, and the
// result screen follows with its parameter ("0"). A seeded headless run
// repeats exactly, so a second run, made alongside, logs the same from the
// level's opening on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "HostProcess.h"
#include "support/TestSupport.h"

namespace {

const std::string kArgs = "--headless --seed 9 --frames 5400 --view GameView_Play:12 --input '" +
                          std::string(ORBIS_TEST_FIXTURES) + "/play_level12_seed9.txt'";

// The host's log lines from the level's opening on, without the board
// model's traces (rows of cell codes printed beside the log, as the output
// buffers them) and without the closing frame count (it counts loading).
std::string playedLog(const std::string& output) {
    const size_t from = output.find("view opened: [GameView_Play] with [12]");
    if (from == std::string::npos) return "";
    std::istringstream in(output.substr(from));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of("0123456789 -") == std::string::npos) continue;
        if (line.rfind("ran ", 0) == 0) continue;
        kept += line + "\n";
    }
    return kept;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class PlayScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

TEST_F(PlayScriptRunTest, TheScriptPlaysLevel12FromItsGoalIntroToTheResultAndRepeatsExactly) {
    HostProcess first("play_script_first");
    HostProcess second("play_script_second");
    // The two runs go side by side: each plays 90 s of frames.
    int secondCode = -1;
    std::thread alongside([&] { secondCode = second.run(kArgs); });
    const int firstCode = first.run(kArgs);
    alongside.join();
    ASSERT_EQ(firstCode, 0) << first.output();
    ASSERT_EQ(secondCode, 0) << second.output();
    const std::string played = playedLog(first.output());
    ASSERT_FALSE(played.empty()) << first.output();
    // The board's place, logged once when the HUD has slid in: the script's
    // drags are aimed at its cells.
    EXPECT_EQ(occurrences(played, "GameView_Play: board of [12] at frame pixels "), 1u) << played;
    EXPECT_NE(played.find("GameView_Play: board of [12] at frame pixels x=10 y=222 w=699 h=699"), std::string::npos)
        << played;
    // Out of moves: the offer, then the result screen with its parameter,
    // each once.
    const size_t offer = played.find("view opened: [NoMoreMoves] with [0]");
    const size_t result = played.find("view opened: [BattleScoreLayer] with [0]");
    ASSERT_NE(offer, std::string::npos) << played;
    ASSERT_NE(result, std::string::npos) << played;
    EXPECT_GT(offer, played.find("frame pixels"));
    EXPECT_GT(result, offer);
    EXPECT_EQ(occurrences(played, "view opened: [BattleScoreLayer]"), 1u) << played;
    EXPECT_EQ(occurrences(played, "view opened: [NoMoreMoves]"), 1u) << played;

    EXPECT_EQ(playedLog(second.output()), played);
}

}  // namespace
