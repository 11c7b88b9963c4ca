// What the logic object gives the board view before and after loading: the
// resource search folders, the armature list of the loading step with the
// atlas of each entry, and the jewel effect table.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "GameStateFixture.h"
#include "base/MainThreadQueue.h"
#include "platform/FileUtils.h"
#include "render/ArmatureDataManager.h"
#include "render/TextureCache.h"

namespace {

// Exercises GameLogic in three situations: the static list builders, which need only a GameModel,
// a constructed object with its effect on the shared FileUtils and its jewel table, and loads
// still running when the object is released. The list tests reduce each armature list to plain
// file names and to runs of equal atlases, so order and grouping are checked separately. Jewel
// rows are written to jewel_fx.txt first, read by loadJewelFxConfigure, and then looked up by key.
class GameLogicTablesTest : public GameStateFixture {};

const std::string kItem = "play_ani.bundle/ani_item.plist";
const std::string kEffect = "play_ani.bundle/ani_fx_1.plist";
const std::string kMap = "mapui.bundle/map_ani.plist";

// Keeps list order and repeated names, so an index into the result is also the index of the same
// entry in the armature list.
std::vector<std::string> filesOf(const std::vector<GameLogic::ArmatureFile>& list) {
    std::vector<std::string> files;
    for (const auto& entry : list) {
        files.push_back(entry.file);
    }
    return files;
}

// How many entries of a row use each atlas, in list order: one count per
// run of the same atlas.
std::vector<std::pair<std::string, int>> atlasRuns(const std::vector<GameLogic::ArmatureFile>& list) {
    std::vector<std::pair<std::string, int>> runs;
    for (const auto& entry : list) {
        // The emptiness check comes first because back() on an empty vector is undefined. Only the
        // previous run is compared, so sheets A, A, B, A give A 2, B 1, A 1, and rows of one atlas
        // that are split up show as an additional run instead of being merged.
        if (runs.empty() || runs.back().first != entry.atlasSheet) {
            runs.emplace_back(entry.atlasSheet, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

TEST_F(GameLogicTablesTest, DefaultArmatureListIs39NamesSplit12_20_7) {
    GameModel model;
    const auto list = GameLogic::getArmatureList(model);
    // A fatal check, since the indexes below reach 38 and would run past the end of a shorter
    // list.
    ASSERT_EQ(list.size(), 39u);
    // The 20 effect rows are 12 numbered ones (indexes 12 to 23), the fixed 25 and 26 (24 and 25)
    // and six "ex" rows (26 to 31). The seven map rows then fill 32 to 38, which makes 12 + 20 + 7
    // = 39.
    EXPECT_EQ(atlasRuns(list), (std::vector<std::pair<std::string, int>>{{kItem, 12}, {kEffect, 20}, {kMap, 7}}));
    const std::vector<std::string> files = filesOf(list);
    EXPECT_EQ(files[0], "play_ani.bundle/play_ani_1.ExportJson");
    EXPECT_EQ(files[11], "play_ani.bundle/play_ani_12.ExportJson");
    EXPECT_EQ(files[12], "play_ani.bundle/play_fx_1.ExportJson");
    EXPECT_EQ(files[23], "play_ani.bundle/play_fx_12.ExportJson");
    EXPECT_EQ(files[24], "play_ani.bundle/play_fx_25.ExportJson");
    EXPECT_EQ(files[25], "play_ani.bundle/play_fx_26.ExportJson");
    EXPECT_EQ(files[26], "play_ani.bundle/play_fx_ex_1.ExportJson");
    EXPECT_EQ(files[31], "play_ani.bundle/play_fx_ex_6.ExportJson");
    EXPECT_EQ(files[32], "mapui.bundle/map_ani1.ExportJson");
    EXPECT_EQ(files[38], "mapui.bundle/map_ani7.ExportJson");
    EXPECT_EQ(list[0].atlasPicture, "play_ani.bundle/ani_item.png");
    EXPECT_EQ(list[12].atlasPicture, "play_ani.bundle/ani_fx_1.png");
    EXPECT_EQ(list[38].atlasPicture, "mapui.bundle/map_ani.png");

    // Neither count can be -1, so an output argument left unwritten fails the checks. The effect
    // count that comes back is the whole run of 20, with the eight fixed rows included.
    int plays = -1;
    int effects = -1;
    EXPECT_EQ(GameLogic::makeArmatureNames(model, plays, effects), files);
    EXPECT_EQ(plays, 12);
    EXPECT_EQ(effects, 20);
}

TEST_F(GameLogicTablesTest, AnEffectCountOf25ListsEffects25And26Twice) {
    GameModel model;
    // With no item and map rows the effect run starts at index 0 and is the only run left.
    model.m_nAniItemCount = 0;
    model.m_nEffectItemCount = 25;
    model.m_nBgAniItemCount = 0;
    const auto list = GameLogic::getArmatureList(model);
    // 25 numbered rows plus the eight fixed ones give 33. Index 24 holds the last numbered row,
    // and the fixed 25 and 26 follow it at 25 and 26, so the fixed rows are added without a check
    // for names already listed.
    ASSERT_EQ(list.size(), 33u);
    EXPECT_EQ(atlasRuns(list), (std::vector<std::pair<std::string, int>>{{kEffect, 33}}));
    const std::vector<std::string> files = filesOf(list);
    EXPECT_EQ(files[24], "play_ani.bundle/play_fx_25.ExportJson");
    EXPECT_EQ(files[25], "play_ani.bundle/play_fx_25.ExportJson");
    EXPECT_EQ(files[26], "play_ani.bundle/play_fx_26.ExportJson");
}

// The sample configuration and the art pack agree: every armature of the
// list is a file of the pack.
TEST_F(GameLogicTablesTest, SampleArmatureListNamesFilesOfTheArtPack) {
    GameModel model;
    model.m_nAniItemCount = 26;
    model.m_nEffectItemCount = 16;
    const auto list = GameLogic::getArmatureList(model);
    // 16 numbered effects plus the eight fixed rows give 24, and the map count keeps its default
    // of 7.
    ASSERT_EQ(list.size(), 26u + 24u + 7u);
    EXPECT_EQ(atlasRuns(list), (std::vector<std::pair<std::string, int>>{{kItem, 26}, {kEffect, 24}, {kMap, 7}}));
    // The files are looked up on disk under the build folder, so the search paths of FileUtils
    // play no part in the result.
    const std::string pack = std::string(ORBIS_BINARY_DIR) + "/Resources/";
    for (const auto& entry : list) {
        EXPECT_TRUE(std::filesystem::exists(pack + entry.file)) << entry.file;
        EXPECT_TRUE(std::filesystem::exists(pack + entry.atlasPicture)) << entry.atlasPicture;
        EXPECT_TRUE(std::filesystem::exists(pack + entry.atlasSheet)) << entry.atlasSheet;
    }
}

TEST_F(GameLogicTablesTest, ConstructorAppendsTheSearchFoldersAndMakesTheTemporaryFolder) {
    auto* files = eng::FileUtils::getInstance();
    // A known starting list lets the whole vector be compared after construction.
    files->setSearchPaths({"", "first/"});
    writeResource("fonts/super-30_1.fnt", "font");
    writeResource("guide.bundle/new_hand_click0.plist", "<plist/>");
    GameLogic logic;
    EXPECT_EQ(GameLogic::csp_instance, &logic);
    const std::string cfg = (writable() / "game_cfg").string() + "/";
    const std::string tmp = (writable() / "game_tmp").string() + "/";
    // Vector equality checks order as well as content: the paths set beforehand stay in front, the
    // eight resource folders follow, and the two writable folders come last.
    EXPECT_EQ(files->getSearchPaths(),
              (std::vector<std::string>{"", "first/", "fonts/", "sound.bundle/", "map.bundle/", "battle_bg.bundle/",
                                        "mapui.bundle/", "Images.bundle/", "guide.bundle/", "lng.bundle/", cfg, tmp}));
    EXPECT_TRUE(std::filesystem::is_directory(writable() / "game_tmp"));
    // The score font and the hand sheet are found by their bare names.
    EXPECT_TRUE(files->isFileExist("super-30_1.fnt"));
    EXPECT_TRUE(files->isFileExist("new_hand_click0.plist"));
}

// A load may report back after the logic object has gone (the application
// ended while loading): its callback then does nothing.
TEST_F(GameLogicTablesTest, LoadsReportingBackAfterTheLogicHasGoneAreIgnored) {
    // This thread drains the queue below, so it is registered as the main one before a load
    // starts.
    eng::MainThreadQueue::instance().setMainThread();
    // One picture exists but cannot be decoded, and map_2.jpg is not written by this test, so the
    // loads meet two kinds of bad input.
    writeResource("map_1.jpg", "not a picture");
    auto* logic = new GameLogic();
    logic->loadRes_mapBGImg({"map_1.jpg", "map_2.jpg"});
    logic->loadRes_plist({"ui01"}, ".png");
    logic->loadArmature({"play_ani.bundle/play_ani_1.ExportJson"});
    // Drops the reference held since new, right after the loads were started. The null
    // csp_instance shows that the object is gone before the queue is run.
    logic->release();
    EXPECT_EQ(GameLogic::csp_instance, nullptr);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both counters are watched because a finished load may still have a callback waiting in the
    // queue. The deadline keeps a stuck load from hanging the run; the check after the loop then
    // reports it.
    while ((eng::TextureCache::pendingAsyncLoads() > 0 || eng::MainThreadQueue::instance().pending() > 0) &&
           std::chrono::steady_clock::now() < until) {
        eng::MainThreadQueue::instance().runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(eng::TextureCache::pendingAsyncLoads(), 0);
    eng::ArmatureDataManager::destroyInstance();
    eng::TextureCache::destroyInstance();
}

TEST_F(GameLogicTablesTest, JewelEffectRowsHaveSevenFieldsAndTheFirstRowOfAKeyWins) {
    writeResource("jewel_fx.txt",
                  "3,10,20,30,40,50,60\n"
                  "4,1,2,3,4,5\n"      // six fields
                  "5,1,2,3,4,5,6,7\n"  // eight fields
                  "3,9,9,9,9,9,9\n"    // a second row of key 3
                  "6,1,,3,x,5,6,\n"    // a final "," adds no field; bad numbers read 0
                  "\n"
                  "7,7,7,7,7,7,7");  // no line end: not a line
    GameLogic logic;
    EXPECT_TRUE(logic.getJewelFxPoints(3).empty());  // not read yet
    logic.loadJewelFxConfigure();
    EXPECT_EQ(logic.getJewelFxPoints(3), (std::vector<int>{10, 20, 30, 40, 50, 60}));
    // The row splits into 6, 1, "", 3, "x", 5, 6: the key and six values, with the empty field and
    // the "x" both read as 0.
    EXPECT_EQ(logic.getJewelFxPoints(6), (std::vector<int>{1, 0, 3, 0, 5, 6}));
    // Rows 4 and 5 have the wrong field count and row 7 lacks its line end. Key 0 would appear if
    // the blank line were taken as a row.
    for (const int key : {4, 5, 7, 0}) {
        EXPECT_TRUE(logic.getJewelFxPoints(key).empty()) << key;
    }
    // A copy: changing it changes nothing.
    std::vector<int> copy = logic.getJewelFxPoints(3);
    copy[0] = 99;
    EXPECT_EQ(logic.getJewelFxPoints(3)[0], 10);
}

TEST_F(GameLogicTablesTest, MissingJewelEffectFileLeavesTheTableEmpty) {
    GameLogic logic;
    logic.loadJewelFxConfigure();
    EXPECT_TRUE(logic.getJewelFxPoints(1).empty());
}

TEST_F(GameLogicTablesTest, SampleJewelEffectTableHasSixValuesForKinds1To7) {
    // The lambda runs at once and copies the table of the source tree into the test's resources.
    // If that file cannot be opened the text is empty, and the size check below fails.
    writeResource("jewel_fx.txt", [] {
        std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/jewel_fx.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }());
    GameLogic logic;
    logic.loadJewelFxConfigure();
    for (int kind = 1; kind <= 7; ++kind) {
        const std::vector<int> points = logic.getJewelFxPoints(kind);
        // Without this check an empty row would skip the inner loop and pass.
        ASSERT_EQ(points.size(), 6u) << kind;
        for (const int value : points) {
            // Inside the 78-point piece.
            EXPECT_GT(value, 0) << kind;
            EXPECT_LT(value, 78) << kind;
        }
    }
}

}  // namespace
