// The play screen driven through the host by committed input scripts.
//
// The loss road, as `--headless --seed 9 --view GameView_Play:12 --input
// FILE`: the goal intro tapped away and swaps dragged at frame pixels until
// level 12's moves run out; the offer of more moves opens and runs out
// unanswered, and the result screen follows with its parameter ("0"). A
// seeded headless run repeats exactly, so a second run, made alongside,
// logs the same from the level's opening on.
//
// The win road, as a new player's first level: level 1 with its tutorial,
// from a resource update that gives it two moves, won by the tutorial's
// swap and one more; the result screen opens, and the save file on disk
// holds the level passed with its stars, the silver they pay and level 2
// open.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostProcess.h"
#include "SavedPlayerRecord.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

const std::string kArgs = "--headless --seed 9 --frames 5400 --view GameView_Play:12 --input '" +
                          std::string(ORBIS_TEST_FIXTURES) + "/play_level12_seed9.txt'";

// The host's log lines from the level's opening on, without the board
// model's traces (rows of cell codes printed beside the log, as the output
// buffers them) and without the closing frame count (it counts loading).
std::string playedLog(const std::string& output, const std::string& level) {
    const size_t from = output.find("view opened: [GameView_Play] with [" + level + "]");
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
    const std::string played = playedLog(first.output(), "12");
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

    EXPECT_EQ(playedLog(second.output(), "12"), played);
}

TEST_F(PlayScriptRunTest, TheWinningScriptPassesLevel1AndTheSaveFileOpensLevel2) {
    HostProcess run("play_script_win");
    // The resource update's level table, found before the packaged one.
    std::filesystem::create_directories(run.path("data/game_cfg"));
    std::filesystem::copy_file(ORBIS_SCRIPT_LEVELS_DB, run.path("data/game_cfg/map.db"));
    const int code =
        run.run("--headless --seed 9 --frames 2700 --view GameView_Play:1 --screenshot '" + run.path("won.png") +
                "' --input '" + std::string(ORBIS_TEST_FIXTURES) + "/play_level1_seed9_win.txt'");
    ASSERT_EQ(code, 0) << run.output();
    const std::string played = playedLog(run.output(), "1");
    ASSERT_FALSE(played.empty()) << run.output();
    EXPECT_NE(played.find("GameView_Play: board of [1] at frame pixels x=10 y=222 w=699 h=699"), std::string::npos)
        << played;
    // Won: the result screen without an offer of more moves before it, and
    // nothing opened over it.
    const size_t result = played.find("view opened: [BattleScoreLayer] with [0]");
    ASSERT_NE(result, std::string::npos) << played;
    EXPECT_EQ(played.find("view opened: ", result + 1), std::string::npos) << played;
    EXPECT_EQ(occurrences(played, "view opened: [NoMoreMoves]"), 0u) << played;

    orbis::test::SavedPlayerRecord saved;
    std::string error;
    ASSERT_TRUE(orbis::test::SavedPlayerRecord::read(run.path("data/userData.txt"), &saved, &error)) << error;
    ASSERT_EQ(saved.levels.size(), 2u) << "level 1 passed and level 2 open";
    const orbis::test::SavedPlayerRecord::Level& passed = saved.levels[0];
    EXPECT_EQ(passed.id, 1);
    // The table's goal and star scores: 6000 for the first star, 7000 for
    // the second, 14000 for the third, which the bonus phase passes.
    EXPECT_GE(passed.score, 14000);
    EXPECT_EQ(passed.stars, 3);
    EXPECT_EQ(saved.levels[1].id, 2);
    EXPECT_EQ(saved.levels[1].score, 0);
    EXPECT_EQ(saved.levels[1].stars, 0);
    // A new player's 500 silver and 50 for each star; a win takes no life.
    EXPECT_EQ(saved.silver, 650);
    EXPECT_EQ(saved.gold, 10);
    EXPECT_EQ(saved.lives, 5);
    // The level's tutorial is recorded as done.
    EXPECT_EQ(saved.guides, std::vector<int>{101});

    // The last frame, the result screen, is written.
    auto* shot = new eng::Image();
    ASSERT_TRUE(shot->initWithImageFile(run.path("won.png")));
    EXPECT_EQ(shot->getWidth(), 720);
    EXPECT_EQ(shot->getHeight(), 1280);
    shot->release();
}

}  // namespace
