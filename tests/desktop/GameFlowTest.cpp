// The game played in the real desktop host, driven frame by frame through
// its start, step and finish, against the backend stand-in over HTTPS. On a
// fresh writable directory the title loads with the login answered, Play
// opens level 1, swaps from the model's possible moves are dragged at the
// cells until the level is won, the result screen records it, Next leads to
// the map where level 2 unlocks and its dialog opens, and level 2 is played
// the same way back to the map. A second start on the same directory reads
// the saved records and lives back, the title leads to the map, and a tapped
// level button opens its dialog, is played and ends on the map again. A
// third start, after a resource update with a level its moves cannot win,
// takes the loss road: out of moves, the offer declined, a life taken.
// After the first and the last start the save file is read as it lies on
// disk, field by field, and must hold what the runs produced.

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
#include "HostFlowFixture.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Map/buttonSprite.h"
#include "GameData/LevelComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "Platform/DeploymentSettings.h"
#include "SavedPlayerRecord.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "render/Image.h"
#include "support/PlatformTestSupport.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace orbis {
namespace {

class GameFlowTest : public HostFlowFixture {
protected:
    // The live map's button of a level, or null.
    static buttonSprite* levelButton(int level) {
        MapScene* map = MapScene::getInstace();
        if (map == nullptr) {
            return nullptr;
        }
        for (buttonSprite* button : map->getButtons()) {
            if (button->getLevel() == level) {
                return button;
            }
        }
        return nullptr;
    }
    static void tapLevel(buttonSprite* button) {
        const eng::Size size = button->getContentSize();
        eng::Director::getInstance()->getInputInjector()->tap(
            button->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }
    // The level-start dialog of that level standing on the live map.
    static GameView_LevelInfo* levelDialog(int level) {
        auto* dialog = dynamic_cast<GameView_LevelInfo*>(live(GameView_LevelInfo::kViewName));
        return dialog != nullptr && dialog->getLevel() == level && MapScene::getInstace() != nullptr ? dialog : nullptr;
    }

    // The menu's entrance, Play, the map.
    bool toTheMapFromTheTitle(DesktopHost& host) {
        if (!wait(host, 60) || !tap(live("GameView_MainMenu"), "PlayButton") ||
            !stepUntil(
                host, [] { return MapScene::getInstace() != nullptr; }, "the map from the title")) {
            return false;
        }
        m_screens.push_back("MapScene");
        return true;
    }
    // The map's touch mask goes, then a tap on an open level's button: its
    // dialog.
    bool tapTheLevelOnTheMap(DesktopHost& host, int level) {
        if (!wait(host, 60)) {
            return false;
        }
        buttonSprite* button = levelButton(level);
        if (button == nullptr || !button->isUnlocked()) {
            ADD_FAILURE() << "level " << level << " has no open button on the map";
            return false;
        }
        tapLevel(button);
        if (!stepUntil(
                host, [level] { return levelDialog(level) != nullptr; },
                "level " + std::to_string(level) + "'s dialog from its button", 120)) {
            return false;
        }
        m_screens.push_back("GameView_LevelInfo " + std::to_string(level));
        return true;
    }

    // Play on the level's dialog: the play screen of the level with its
    // board taking swaps, or null with the failure.
    GameView_Play* playOnTheDialog(DesktopHost& host, int level) {
        if (levelDialog(level) == nullptr) {
            ADD_FAILURE() << "no dialog of level " << level << ", on " << screenOn();
            return nullptr;
        }
        // The dialog's entrance, then Play.
        if (!wait(host, 40) || !tap(levelDialog(level), "btnPlay")) {
            return nullptr;
        }
        const std::string parameter = std::to_string(level);
        if (!stepUntil(
                host,
                [&parameter] {
                    Abs_Vesk_UI_View* play = live("GameView_Play");
                    return play != nullptr && play->getParameter() == parameter;
                },
                "level " + parameter + "'s play screen")) {
            return nullptr;
        }
        auto* play = dynamic_cast<GameView_Play*>(live("GameView_Play"));
        GameWidget_Chessboard* board = play->getChessboard();
        if (!stepUntil(
                host, [board] { return board->isPlayerOperatingMode(); },
                "level " + parameter + "'s board taking swaps")) {
            return nullptr;
        }
        m_screens.push_back("GameView_Play " + parameter);
        return play;
    }
    // Play on the level's dialog, the level played to its end by drags, the
    // won result and Next: back on the map with the next level current.
    bool playFromTheDialog(DesktopHost& host, int level) {
        GameView_Play* play = playOnTheDialog(host, level);
        if (play == nullptr) {
            return false;
        }
        const bool won = playToTheEnd(host, play);
        EXPECT_TRUE(won) << "level " << level << " not won with the seed " << m_options.seed;
        return won && toTheMapFromTheResult(host, level);
    }
    // The won result of the level, then Next to the map.
    bool toTheMapFromTheResult(DesktopHost& host, int level) {
        if (!stepUntil(
                host, [] { return live("BattleScoreLayer") != nullptr; },
                "level " + std::to_string(level) + "'s result screen")) {
            return false;
        }
        auto* result = dynamic_cast<BattleScoreLayer*>(live("BattleScoreLayer"));
        EXPECT_TRUE(result->isWon());
        EXPECT_EQ(result->getLevelId(), level);
        m_screens.push_back("BattleScoreLayer");
        // The result's stars and counts run in, then Next.
        if (!wait(host, 150) || !tap(live("BattleScoreLayer"), "NextButton")) {
            return false;
        }
        if (!stepUntil(
                host, [] { return MapScene::getInstace() != nullptr && live("BattleScoreLayer") == nullptr; },
                "the map after level " + std::to_string(level) + "'s result")) {
            return false;
        }
        m_screens.push_back("MapScene");
        return true;
    }
    // On the map after a first win: the next level's button opens before
    // the eyes, then its dialog comes by itself.
    void expectTheUnlockOf(DesktopHost& host, int level) {
        buttonSprite* button = levelButton(level);
        ASSERT_NE(button, nullptr) << "no button of level " << level;
        EXPECT_EQ(MapScene::getInstace()->getCurrentLevel(), level);
        EXPECT_FALSE(button->isUnlocked()) << "level " << level << " opens on the map, not before";
        ASSERT_TRUE(stepUntil(
            host, [button] { return button->isUnlocked(); }, "level " + std::to_string(level) + "'s button to open",
            600));
        ASSERT_TRUE(stepUntil(
            host, [level] { return levelDialog(level) != nullptr; },
            "level " + std::to_string(level) + "'s dialog after its unlock", 600));
        m_screens.push_back("GameView_LevelInfo " + std::to_string(level));
    }

    // The save file as it lies on disk after a start has finished: the
    // level records (score and stars of the won levels, the newest open
    // with none), the lives and the balances the run left in memory, and
    // no temporary or damaged copy beside it.
    void expectTheSavedRecord(const std::vector<CheckPoint>& won, int open, int lives) {
        test::SavedPlayerRecord saved;
        std::string error;
        ASSERT_TRUE(test::SavedPlayerRecord::read((m_dir / "data" / GameData::kUserDataFile).string(), &saved, &error))
            << error;
        EXPECT_EQ(saved.version, GameData::getDataVersion());
        ASSERT_EQ(saved.levels.size(), won.size() + 1) << "one record per won level and the open one";
        int starSilver = 0;
        for (size_t i = 0; i < won.size(); ++i) {
            const test::SavedPlayerRecord::Level& level = saved.levels[i];
            EXPECT_EQ(level.id, won[i].m_nId) << "records in level order";
            EXPECT_EQ(level.score, won[i].m_nScore) << "level " << level.id;
            EXPECT_EQ(level.stars, won[i].m_nStars) << "level " << level.id;
            EXPECT_GE(level.stars, 1) << "level " << level.id;
            for (int star = 0; star < level.stars && star < 3; ++star) starSilver += LevelComponent::kStarReward[star];
        }
        EXPECT_EQ(saved.levels.back().id, open);
        EXPECT_EQ(saved.levels.back().score, 0);
        EXPECT_EQ(saved.levels.back().stars, 0);
        EXPECT_EQ(saved.lives, lives);
        ResComponent* res = ResComponent::getInstance();
        EXPECT_EQ(saved.gold, res->getMoney());
        EXPECT_EQ(saved.silver, res->getCoin());
        EXPECT_EQ(saved.macaron1, res->getMacaron1());
        EXPECT_EQ(saved.macaron2, res->getMacaron2());
        EXPECT_EQ(saved.prestige, res->getPrestige());
        // A new player's gold and silver, and the silver each star pays.
        EXPECT_EQ(saved.gold, 10);
        EXPECT_EQ(saved.silver, 500 + starSilver);
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "data")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind(GameData::kUserDataFile, 0) != 0 || name == GameData::kUserDataFile)
                << "left beside the save file: " << name;
        }
    }
};

TEST_F(GameFlowTest, ThreeStartsWinTheFirstLevelsAndLoseOneFromTheTitleThroughResultsAndTheMap) {
    {
        DesktopHost host(m_options);
        ASSERT_EQ(host.start(), 0);
        ASSERT_TRUE(toTheTitle(host));
        EXPECT_FALSE(m_backend.bodiesOf("userLogin").empty()) << "the login went to the backend";
        // Leave the menu's entrance a moment, then Play.
        ASSERT_TRUE(wait(host, 60));
        ASSERT_TRUE(tap(live("GameView_MainMenu"), "PlayButton"));
        ASSERT_TRUE(stepUntil(
            host, [] { return live("GameView_Play") != nullptr; }, "level 1's play screen"));
        auto* play = dynamic_cast<GameView_Play*>(live("GameView_Play"));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getParameter(), "1");
        m_screens.push_back("GameView_Play 1");
        // The goal intro goes by itself; then the board takes swaps.
        GameWidget_Chessboard* board = play->getChessboard();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(stepUntil(
            host, [board] { return board->isPlayerOperatingMode(); }, "the board taking swaps"));
        ASSERT_TRUE(playToTheEnd(host, play)) << "level 1 not won with the seed " << m_options.seed;
        ASSERT_TRUE(stepUntil(
            host, [this] { return !m_backend.bodiesOf("updateCheckpointData").empty(); }, "the level's record upload"));
        const std::vector<std::string> uploads = m_backend.bodiesOf("updateCheckpointData");
        EXPECT_NE(uploads.back().find("\"checkpointList\":[\"1|"), std::string::npos) << uploads.back();
        const CheckPoint* record = GameData::getInstance()->getCheckpointFromUserData(1);
        ASSERT_NE(record, nullptr);
        EXPECT_GE(record->m_nStars, 1);
        EXPECT_GT(record->m_nScore, 0);

        // Next: the map, level 2 opening and its dialog; played and won.
        ASSERT_TRUE(toTheMapFromTheResult(host, 1));
        expectTheUnlockOf(host, 2);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(playFromTheDialog(host, 2));
        expectTheUnlockOf(host, 3);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> after = m_backend.bodiesOf("updateCheckpointData");
        ASSERT_GT(after.size(), uploads.size()) << "level 2's record went up";
        EXPECT_NE(after.back().find("\"2|"), std::string::npos) << after.back();
        EXPECT_EQ(host.finish(), 0);
    }
    const CheckPoint* first = GameData::getInstance()->getCheckpointFromUserData(1);
    const CheckPoint* second = GameData::getInstance()->getCheckpointFromUserData(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CheckPoint one = *first;
    const CheckPoint two = *second;
    const int lives = LifeComponent::getInstance()->getLife();
    ASSERT_TRUE(std::filesystem::exists(m_dir / "data" / GameData::kUserDataFile));
    expectTheSavedRecord({one, two}, 3, lives);
    ASSERT_FALSE(HasFatalFailure());

    // A second start on the same directory: the saved records and lives are
    // read back, and the title leads to the map.
    CheckPoint three;
    orbis::test::PlatformTestSupport::endTest();
    orbis::test::PlatformTestSupport::beginTest();
    {
        DesktopHost host(m_options);
        ASSERT_EQ(host.start(), 0);
        ASSERT_TRUE(toTheTitle(host));
        for (const CheckPoint* saved : {GameData::getInstance()->getCheckpointFromUserData(1),
                                        GameData::getInstance()->getCheckpointFromUserData(2)}) {
            ASSERT_NE(saved, nullptr) << "a won level's record is in the save file";
            const CheckPoint& before = saved->m_nId == 1 ? one : two;
            EXPECT_EQ(saved->m_nStars, before.m_nStars);
            EXPECT_EQ(saved->m_nScore, before.m_nScore);
        }
        EXPECT_EQ(LifeComponent::getInstance()->getLife(), lives);
        ASSERT_TRUE(toTheMapFromTheTitle(host));
        EXPECT_EQ(live("MapScene")->getParameter(), "mainmenu");
        ASSERT_TRUE(tapTheLevelOnTheMap(host, 3));
        ASSERT_TRUE(playFromTheDialog(host, 3));
        expectTheUnlockOf(host, 4);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_NE(m_backend.bodiesOf("updateCheckpointData").back().find("\"3|"), std::string::npos)
            << "level 3's record went up";
        const CheckPoint* third = GameData::getInstance()->getCheckpointFromUserData(3);
        ASSERT_NE(third, nullptr);
        three = *third;
        // The dialog's entrance, then its Close: the map alone.
        ASSERT_TRUE(wait(host, 40));
        ASSERT_TRUE(tap(levelDialog(4), "btnClose"));
        ASSERT_TRUE(stepUntil(
            host, [] { return live(GameView_LevelInfo::kViewName) == nullptr; }, "level 4's dialog to close", 300));
        ASSERT_NE(MapScene::getInstace(), nullptr);
        ASSERT_TRUE(wait(host, 30));
        EXPECT_EQ(host.finish(), 0);
    }

    // A third start, after a resource update whose level 4 has one move for
    // a goal out of its reach: the level is lost, the offer of more moves
    // declined, a life taken, and the dialog of Retry closes to the map.
    std::filesystem::copy_file(ORBIS_FLOW_LEVELS_DB, m_dir / "data" / "game_cfg" / "map.db",
                               std::filesystem::copy_options::overwrite_existing);
    orbis::test::PlatformTestSupport::endTest();
    orbis::test::PlatformTestSupport::beginTest();
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(toTheTitle(host));
    EXPECT_EQ(LifeComponent::getInstance()->getLife(), lives);
    ASSERT_TRUE(toTheMapFromTheTitle(host));
    ASSERT_TRUE(tapTheLevelOnTheMap(host, 4));
    GameView_Play* lost = playOnTheDialog(host, 4);
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(playToTheEnd(host, lost)) << "level 4's one move won";
    ASSERT_TRUE(stepUntil(
        host, [] { return live("NoMoreMoves") != nullptr; }, "the offer of more moves"));
    m_screens.push_back("NoMoreMoves");
    ASSERT_TRUE(wait(host, 60));
    ASSERT_TRUE(tap(live("NoMoreMoves"), "CloseButton"));
    ASSERT_TRUE(stepUntil(
        host, [] { return live("BattleScoreLayer") != nullptr && live("NoMoreMoves") == nullptr; },
        "level 4's lost result"));
    m_screens.push_back("BattleScoreLayer");
    auto* result = dynamic_cast<BattleScoreLayer*>(live("BattleScoreLayer"));
    EXPECT_FALSE(result->isWon());
    EXPECT_EQ(LifeComponent::getInstance()->getLife(), lives - 1) << "the lost level took a life";
    const CheckPoint* fourth = GameData::getInstance()->getCheckpointFromUserData(4);
    EXPECT_TRUE(fourth == nullptr || fourth->m_nStars == 0) << "a lost level earns no stars";
    // A lost result offers Retry: the level's dialog over the play screen,
    // whose Close leads to the map.
    ASSERT_TRUE(wait(host, 150));
    ASSERT_TRUE(tap(live("BattleScoreLayer"), "RetryButton"));
    ASSERT_TRUE(stepUntil(
        host,
        [] {
            Abs_Vesk_UI_View* dialog = live(GameView_LevelInfo::kViewName);
            return dialog != nullptr && dialog->getParameter() == "-4" && live("BattleScoreLayer") == nullptr;
        },
        "level 4's dialog after Retry"));
    m_screens.push_back("GameView_LevelInfo -4");
    ASSERT_TRUE(wait(host, 40));
    ASSERT_TRUE(tap(live(GameView_LevelInfo::kViewName), "btnClose"));
    ASSERT_TRUE(stepUntil(
        host, [] { return MapScene::getInstace() != nullptr && live("GameView_Play") == nullptr; },
        "the map after level 4's dialog closed"));
    m_screens.push_back("MapScene");
    EXPECT_EQ(MapScene::getInstace()->getCurrentLevel(), 4);
    ASSERT_TRUE(wait(host, 90));
    EXPECT_EQ(host.finish(), 0);
    expectTheSavedRecord({one, two, three}, 4, lives - 1);
    // The screens of the three starts, in order.
    const std::vector<std::string> screens{"GameView_MainMenu", "GameView_Play 1", "BattleScoreLayer", "MapScene",
                                           "GameView_LevelInfo 2", "GameView_Play 2", "BattleScoreLayer", "MapScene",
                                           "GameView_LevelInfo 3",
                                           //
                                           "GameView_MainMenu", "MapScene", "GameView_LevelInfo 3", "GameView_Play 3",
                                           "BattleScoreLayer", "MapScene", "GameView_LevelInfo 4",
                                           //
                                           "GameView_MainMenu", "MapScene", "GameView_LevelInfo 4", "GameView_Play 4",
                                           "NoMoreMoves", "BattleScoreLayer", "GameView_LevelInfo -4", "MapScene"};
    EXPECT_EQ(m_screens, screens);
    auto* shot = new eng::Image();
    ASSERT_TRUE(shot->initWithImageFile(m_options.screenshot));
    EXPECT_EQ(shot->getWidth(), 720);
    EXPECT_EQ(shot->getHeight(), 1280);
    shot->release();
    if (const char* keep = std::getenv("ORBIS_SCREENSHOTS")) {
        std::filesystem::copy_file(m_options.screenshot, std::filesystem::path(keep) / "flow_map.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace orbis
