// A seeded plain start in the real desktop host plays the same game however
// fast the machine is: the title, its loading step, Play and level 1 played
// to its end by the same swaps, once as the workers run and once with every
// worker slowed (the picture decodes of the loading step, the HTTP
// transfers to the backend stand-in, the Java side's answers). Both runs
// show the menu and open the level on the same frame, deal the same board,
// refill it the same after every swap, end every round with the same score
// and moves, and leave the same player record on disk.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "GameData/GameData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "HostFlowFixture.h"
#include "Platform/DeploymentSettings.h"
#include "SavedPlayerRecord.h"
#include "base/MainThreadQueue.h"
#include "core/Director.h"
#include "support/PlatformTestSupport.h"

namespace orbis {
namespace {

// What a run showed and kept.
struct PlainStart {
    unsigned long long menuFrame = 0;
    unsigned long long levelFrame = 0;
    // The board as dealt, then after each swap has played out.
    std::vector<std::string> boards;
    // "score/moves left" at each round's end.
    std::vector<std::string> roundEnds;
    bool won = false;
    std::string record;  // the save file's bytes
    test::SavedPlayerRecord saved;
};

class SeededStartTest : public HostFlowFixture {
protected:
    // The pieces of every cell, row by row: kind and special.
    static std::string boardText(const GameModel_Chessboard& model) {
        std::string text;
        for (const GameModel_ChessCell& cell : model.m_vCells) {
            text += std::to_string(cell.m_item.m_nType) + ":" + std::to_string(cell.m_item.m_nSpecial) + " ";
        }
        return text;
    }

    // A plain start on a new writable directory of its own, with every
    // worker delayed by `delay`: the title, Play, level 1 to its end.
    PlainStart playAPlainStart(const std::string& name, std::chrono::milliseconds delay) {
        PlainStart seen;
        const std::filesystem::path data = m_dir / name;
        std::filesystem::create_directories(data);
        std::filesystem::copy_file(m_dir / "data" / DeploymentSettings::kFileName,
                                   data / DeploymentSettings::kFileName);
        HostOptions options = m_options;
        options.writable = data.string();
        options.screenshot.clear();
        eng::MainThreadQueue::instance().setWorkDelay(delay);
        {
            DesktopHost host(options);
            EXPECT_EQ(host.start(), 0);
            if (!toTheTitle(host)) {
                return seen;
            }
            seen.menuFrame = eng::Director::getInstance()->getTotalFrames();
            if (!wait(host, 60) || !tap(live("GameView_MainMenu"), "PlayButton") ||
                !stepUntil(
                    host, [] { return live("GameView_Play") != nullptr; }, "level 1's play screen")) {
                return seen;
            }
            auto* play = dynamic_cast<GameView_Play*>(live("GameView_Play"));
            EXPECT_EQ(play->getParameter(), "1");
            GameWidget_Chessboard* board = play->getChessboard();
            if (!stepUntil(
                    host, [board] { return board->isPlayerOperatingMode(); }, "the board taking swaps")) {
                return seen;
            }
            seen.levelFrame = eng::Director::getInstance()->getTotalFrames();
            const GameModel_Chessboard* model = play->getChessboardModel();
            seen.boards.push_back(boardText(*model));
            seen.won = playToTheEnd(host, play, [&seen, model] {
                seen.boards.push_back(boardText(*model));
                seen.roundEnds.push_back(std::to_string(model->m_nScore) + "/" + std::to_string(model->getPlaySteps()));
            });
            // The record as the end of the level wrote it.
            wait(host, 60);
            EXPECT_EQ(host.finish(), 0);
        }
        eng::MainThreadQueue::instance().setWorkDelay(std::chrono::milliseconds(0));
        std::ifstream in(data / GameData::kUserDataFile, std::ios::binary);
        seen.record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::string error;
        EXPECT_TRUE(test::SavedPlayerRecord::read((data / GameData::kUserDataFile).string(), &seen.saved, &error))
            << error;
        // The next start meets the game as a new process does.
        orbis::test::PlatformTestSupport::endTest();
        orbis::test::PlatformTestSupport::beginTest();
        return seen;
    }
};

TEST_F(SeededStartTest, APlainStartPlaysTheSameGameWhenTheWorkersAreSlow) {
    m_options.seed = 9;
    const PlainStart quick = playAPlainStart("quick", std::chrono::milliseconds(0));
    ASSERT_FALSE(HasFatalFailure());
    const PlainStart slow = playAPlainStart("slow", std::chrono::milliseconds(40));
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_GT(quick.menuFrame, 0u) << "the title's menu came";
    EXPECT_TRUE(quick.won) << "level 1 won with the seed " << m_options.seed;
    ASSERT_GE(quick.boards.size(), 2u) << "a board dealt and at least one swap";
    EXPECT_EQ(slow.menuFrame, quick.menuFrame) << "the loading step lasts the same frames";
    EXPECT_EQ(slow.levelFrame, quick.levelFrame);
    EXPECT_EQ(slow.boards.front(), quick.boards.front()) << "the board dealt";
    EXPECT_EQ(slow.boards, quick.boards) << "the refills";
    EXPECT_EQ(slow.roundEnds, quick.roundEnds);
    EXPECT_EQ(slow.won, quick.won);
    ASSERT_FALSE(quick.record.empty());
    EXPECT_EQ(slow.record, quick.record) << "the player record's bytes";
    ASSERT_NE(quick.saved.level(1), nullptr);
    ASSERT_NE(slow.saved.level(1), nullptr);
    EXPECT_EQ(slow.saved.level(1)->score, quick.saved.level(1)->score);
    EXPECT_EQ(slow.saved.level(1)->stars, quick.saved.level(1)->stars);
    EXPECT_EQ(slow.saved.lives, quick.saved.lives);
    EXPECT_EQ(slow.saved.nextLifeTime, quick.saved.nextLifeTime);
    EXPECT_EQ(slow.saved.headIcon, quick.saved.headIcon);
}

}  // namespace
}  // namespace orbis
