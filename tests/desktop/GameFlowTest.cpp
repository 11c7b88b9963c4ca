// The game played in the real desktop host, driven frame by frame through
// its start, step and finish, against the backend stand-in over HTTPS: on a
// fresh writable directory the title loads with the login answered, Play
// opens level 1, swaps from the model's possible moves are dragged at the
// cells until the level is won, and the result screen records it (the
// level's records uploaded, the player's record kept). The map's part of
// the road is not here yet.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "DesktopHost.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "RoundDriver.h"
#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "Platform/DeploymentSettings.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "render/Image.h"
#include "support/GameTestSupport.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace orbis {
namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        ASSERT_TRUE(m_backend.start());
        m_dir = std::filesystem::temp_directory_path() / ("orbis_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
        // The backend this start talks to, found in the writable directory
        // before the packaged settings.
        std::ofstream(m_dir / "data" / DeploymentSettings::kFileName)
            << deploymentJson(m_backend.host(), m_backend.host());
        m_options.headless = true;
        m_options.frames = 1 << 30;
        m_options.framesGiven = true;
        m_options.frameWidth = 720;
        m_options.frameHeight = 1280;
        m_options.seedGiven = true;
        m_options.seed = 11;
        m_options.writable = (m_dir / "data").string();
        m_options.screenshot = (m_dir / "last.png").string();
    }
    void TearDown() override {
        m_backend.stop();
        orbis::test::GameTestSupport::endTest();
        std::filesystem::remove_all(m_dir);
    }

    // The newest live view of that type, or null.
    static Abs_Vesk_UI_View* live(const std::string& type) { return Vesk_Mgr_DynamicView::getViewWithViewType(type); }
    // Steps until `done` holds; false, with a failure naming what it waited
    // for, after `frames` frames or when the run ends.
    bool stepUntil(DesktopHost& host, const std::function<bool()>& done, const std::string& what, int frames = 3600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            if (!host.step()) {
                ADD_FAILURE() << "the run ended waiting for " << what;
                return false;
            }
        }
        ADD_FAILURE() << "still waiting for " << what << " after " << frames << " frames";
        return false;
    }
    // A tap on the centre of the named widget of the view.
    static bool tap(Abs_Vesk_UI_View* view, const std::string& name) {
        auto* widget = dynamic_cast<eng::ui::Widget*>(eng::ui::Helper::seekWidgetByName(view, name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no widget " << name << " on " << view->getViewType();
            return false;
        }
        const eng::Size size = widget->getContentSize();
        const eng::Vec2 centre = widget->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
        eng::Director::getInstance()->getInputInjector()->tap(centre);
        return true;
    }

    // Swaps chosen from the model's possible moves, dragged at the cells'
    // world positions whenever the board takes input, until the level ends;
    // true when it was won.
    bool playToTheEnd(DesktopHost& host, GameView_Play* play) {
        GameWidget_Chessboard* board = play->getChessboard();
        GameModel_Chessboard* model = play->getChessboardModel();
        RoundDriver chooser(*model, static_cast<uint32_t>(m_options.seed));
        eng::InputInjector* input = eng::Director::getInstance()->getInputInjector();
        for (int swaps = 0; swaps < 200 && !model->isEndPlay(); ++swaps) {
            int x = 0;
            int y = 0;
            int dir = 0;
            if (!chooser.chooseSwap(x, y, dir)) {
                ADD_FAILURE() << "no move after " << swaps << " swaps";
                return false;
            }
            const float reach = 40.0f;
            const eng::Vec2 offset(dir == 2   ? reach
                                   : dir == 8 ? -reach
                                              : 0.0f,
                                   dir == 1   ? reach
                                   : dir == 4 ? -reach
                                              : 0.0f);
            const eng::Vec2 from = board->convertToWorldSpace(board->getItemPos(x, y));
            const eng::Vec2 to = board->convertToWorldSpace(board->getItemPos(x, y) + offset);
            input->injectTouchBegan(1, from.x, from.y);
            input->injectTouchMoved(1, to.x, to.y);
            input->injectTouchEnded(1, to.x, to.y);
            // The swap is taken, then played out.
            for (int i = 0; i < 5; ++i) {
                if (!host.step()) {
                    return false;
                }
            }
            if (!stepUntil(
                    host, [board, model] { return board->isPlayerOperatingMode() || model->isEndPlay(); },
                    "swap " + std::to_string(swaps + 1) + " to play out", 7200)) {
                return false;
            }
        }
        return model->isEndPlay() && model->isWin();
    }

    BackendStandIn m_backend;
    std::filesystem::path m_dir;
    HostOptions m_options;
};

TEST_F(GameFlowTest, AFreshStartLoadsTheTitlePlaysLevelOneByDragsAndRecordsItsResult) {
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(stepUntil(
        host,
        [] {
            Abs_Vesk_UI_View* title = live("GameView_MainMenu");
            if (title == nullptr) {
                return false;
            }
            auto* play = eng::ui::Helper::seekWidgetByName(title, "PlayButton");
            return play != nullptr && play->isVisible() && play->getParent() != nullptr &&
                   play->getParent()->isVisible();
        },
        "the title's menu"));
    EXPECT_FALSE(m_backend.bodiesOf("userLogin").empty()) << "the login went to the backend";
    // Leave the menu's entrance a moment, then Play.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(host.step());
    }
    ASSERT_TRUE(tap(live("GameView_MainMenu"), "PlayButton"));
    ASSERT_TRUE(stepUntil(
        host, [] { return live("GameView_Play") != nullptr; }, "level 1's play screen"));
    auto* play = dynamic_cast<GameView_Play*>(live("GameView_Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParameter(), "1");
    // The goal intro goes by itself; then the board takes swaps.
    GameWidget_Chessboard* board = play->getChessboard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(stepUntil(
        host, [board] { return board->isPlayerOperatingMode(); }, "the board taking swaps"));
    EXPECT_TRUE(playToTheEnd(host, play)) << "level 1 not won with the seed " << m_options.seed;
    ASSERT_TRUE(stepUntil(
        host, [] { return live("BattleScoreLayer") != nullptr; }, "the result screen"));
    ASSERT_TRUE(stepUntil(
        host, [this] { return !m_backend.bodiesOf("updateCheckpointData").empty(); }, "the level's record upload"));
    const std::vector<std::string> uploads = m_backend.bodiesOf("updateCheckpointData");
    EXPECT_NE(uploads.back().find("\"checkpointList\":[\"1|"), std::string::npos) << uploads.back();
    const CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(1);
    ASSERT_NE(record, nullptr);
    EXPECT_GE(record->m_nStars, 1);
    EXPECT_GT(record->m_nScore, 0);
    // The result screen in full for the last frame.
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(host.step());
    }
    EXPECT_EQ(host.finish(), 0);
    auto* shot = new eng::Image();
    ASSERT_TRUE(shot->initWithImageFile(m_options.screenshot));
    EXPECT_EQ(shot->getWidth(), 720);
    EXPECT_EQ(shot->getHeight(), 1280);
    shot->release();
    if (const char* keep = std::getenv("ORBIS_SCREENSHOTS")) {
        std::filesystem::copy_file(m_options.screenshot, std::filesystem::path(keep) / "flow_result.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace orbis
