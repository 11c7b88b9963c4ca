// The game configuration model: reading "game.cfg" from the configuration
// folder, the battle scene table.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "GameLogic/GameModel.h"
#include "GameStateFixture.h"

namespace {

// Checks how the game configuration model fills itself from a JSON file in the configuration
// folder and answers battle scene lookups from the table it read. A typical test writes a file
// with writeConfig, loads it with onLoadCfg and compares the model's public members. Cases that
// must leave a value alone often set it first to something other than its default, so that a reset
// shows up as well as a wrong read. Constructing a model also points the static csp_instance at
// it, which the first two tests cover.
class GameModelTest : public GameStateFixture {};

TEST_F(GameModelTest, DefaultsBeforeAnyConfiguration) {
    GameModel model;
    EXPECT_EQ(GameModel::csp_instance, &model);
    EXPECT_EQ(model.m_nMapCount, 1);
    EXPECT_EQ(model.m_nMapDir, 0);
    EXPECT_EQ(model.m_nMapMaxId, 1);
    EXPECT_EQ(model.m_nAniItemCount, 12);
    EXPECT_EQ(model.m_nEffectItemCount, 12);
    EXPECT_EQ(model.m_nBgAniItemCount, 7);
    EXPECT_EQ(model.m_sResVersion, "0.011");
    EXPECT_TRUE(model.m_vBossList.empty());
    EXPECT_TRUE(model.m_vBattleSceneIds.empty());
    EXPECT_EQ(model.getBattleSceneIdByMapID(5), 1);
}

// The pointer follows the newest model and is not handed back: when second dies it becomes null
// although first is still alive. Releasing first while third is registered must leave the pointer
// alone, so a destructor may clear it only when it points at its own object.
TEST_F(GameModelTest, CsInstanceClearedByItsOwnDestructorOnly) {
    auto* first = new GameModel();
    {
        GameModel second;
        EXPECT_EQ(GameModel::csp_instance, &second);
    }
    EXPECT_EQ(GameModel::csp_instance, nullptr);
    GameModel third;
    first->release();
    EXPECT_EQ(GameModel::csp_instance, &third);
}

TEST_F(GameModelTest, EveryKeyRead) {
    writeConfig("game.cfg", R"({"map": {"count": 3, "maxid": 30, "dir": 2}, "boss": [21, 30],
        "ani_item_count": 26, "effect_item_count": 16, "bg_ani_item_count": 5,
        "map_bg_id": [10, 2, 20, 3], "resVersion": "1.25"})");
    GameModel model;
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_nMapCount, 3);
    EXPECT_EQ(model.m_nMapMaxId, 30);
    EXPECT_EQ(model.m_nMapDir, 2);
    EXPECT_EQ(model.m_vBossList, (std::vector<int>{21, 30}));
    EXPECT_EQ(model.m_nAniItemCount, 26);
    EXPECT_EQ(model.m_nEffectItemCount, 16);
    EXPECT_EQ(model.m_nBgAniItemCount, 5);
    EXPECT_EQ(model.m_sResVersion, "1.25");
    // Pairs (highest map id, scene): up to 10 scene 2, 11 to 20 scene 3, above 1.
    for (const auto& [mapId, scene] :
         std::vector<std::pair<int, int>>{{-4, 2}, {1, 2}, {10, 2}, {11, 3}, {20, 3}, {21, 1}, {500, 1}}) {
        EXPECT_EQ(model.getBattleSceneIdByMapID(mapId), scene) << mapId;
    }
    // Values within range are taken silently; a line here would mean one of them was adjusted or
    // rejected.
    EXPECT_EQ(log().lineCount(), 0) << log().text();
}

// A file that cannot be used leaves every value as it was.
TEST_F(GameModelTest, UnusableFilesKeepEveryValue) {
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing.cfg", nullptr},
        {"broken.cfg", R"({"map": {"count": )"},
        {"list.cfg", R"([{"map": {"count": 9}}])"},
        {"nomap.cfg", R"({"ani_item_count": 3, "boss": [1], "resVersion": "9"})"},
        {"", nullptr},
        {"../game.cfg", nullptr},
    };
    writeResource("game.cfg", R"({"map": {"count": 9}})");  // packaged files are not read
    for (const auto& c : cases) {
        if (c.text != nullptr) {
            writeConfig(c.name, c.text);
        }
        GameModel model;
        // 20 differs from both the default 12 and the 3 in nomap.cfg, so a reset and a partial
        // read would each be noticed. That file is valid JSON but lacks "map", and this alone
        // rejects it before any other key is applied.
        model.m_nAniItemCount = 20;
        model.m_vBossList = {4};
        // Emptied for each case, so the failure line must come from this load and not from an
        // earlier one.
        log().clear();
        EXPECT_FALSE(model.onLoadCfg(c.name)) << c.name;
        EXPECT_TRUE(log().contains("load game cfg failure!")) << c.name;
        EXPECT_EQ(model.m_nMapCount, 1) << c.name;
        EXPECT_EQ(model.m_nAniItemCount, 20) << c.name;
        EXPECT_EQ(model.m_vBossList, std::vector<int>{4}) << c.name;
        EXPECT_EQ(model.m_sResVersion, "0.011") << c.name;
    }
}

TEST_F(GameModelTest, MissingKeysAndWrongTypesKeepTheCurrentValue) {
    writeConfig("game.cfg", R"({"map": {"maxid": "30", "dir": 1.5}, "ani_item_count": "26",
        "effect_item_count": 14.5, "bg_ani_item_count": null, "resVersion": 12})");
    GameModel model;
    // Set away from the default 1, to tell a kept value from one put back to its default.
    model.m_nMapCount = 4;
    // Values of the wrong type are skipped one by one and do not fail the load: "30" is not
    // converted to 30, nor 1.5 cut to 1.
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_nMapCount, 4);  // no "count"
    EXPECT_EQ(model.m_nMapMaxId, 1);
    EXPECT_EQ(model.m_nMapDir, 0);
    EXPECT_EQ(model.m_nAniItemCount, 12);
    EXPECT_EQ(model.m_nEffectItemCount, 12);
    EXPECT_EQ(model.m_nBgAniItemCount, 7);
    EXPECT_EQ(model.m_sResVersion, "0.011");

    // "map" that is not an object still counts as present.
    writeConfig("game.cfg", R"({"map": 5, "ani_item_count": 8})");
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_nMapCount, 4);
    EXPECT_EQ(model.m_nAniItemCount, 8);
}

TEST_F(GameModelTest, ListsPresentAreReplacedNeverAppended) {
    writeConfig("game.cfg", R"({"map": {}, "boss": [1, 2, 3], "map_bg_id": [5, 4, 9, 2, 7]})");
    GameModel model;
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    // The second load of the same file would leave six bosses if the lists were appended to.
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_vBossList, (std::vector<int>{1, 2, 3}));
    // The trailing single value has no partner and is never used.
    EXPECT_EQ(model.getBattleSceneIdByMapID(7), 2);
    // 10 lies above the last full pair (9, 2), so the lookup falls back to scene 1.
    EXPECT_EQ(model.getBattleSceneIdByMapID(10), 1);

    // A "boss" that is present but not a list empties the stored list, unlike a number of the
    // wrong type, which keeps its old value.
    writeConfig("game.cfg", R"({"map": {}, "boss": 5, "map_bg_id": [3, "x", true, 6]})");
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_TRUE(model.m_vBossList.empty());
    // Elements that are not integers count as 0.
    EXPECT_EQ(model.m_vBattleSceneIds, (std::vector<int>{3, 0, 0, 6}));
    // Map 2 falls under the pair (3, 0), and the stored 0 is returned as it is; the fallback 1 is
    // only for ids above every pair.
    EXPECT_EQ(model.getBattleSceneIdByMapID(2), 0);

    // Lists the file leaves out stay as they were.
    writeConfig("game.cfg", R"({"map": {}})");
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_vBattleSceneIds, (std::vector<int>{3, 0, 0, 6}));
}

// The file sits where downloaded files are written: counts out of range
// are clamped (one line each), so a damaged file neither queues thousands
// of loads nor wraps a 16-bit member.
TEST_F(GameModelTest, CountsOutOfRangeAreClamped) {
    writeConfig("game.cfg", R"({"map": {"count": 70000, "maxid": 65536}, "ani_item_count": -3,
        "effect_item_count": 100000, "bg_ani_item_count": 256})");
    GameModel model;
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_nMapCount, GameModel::kMaxConfiguredCount);
    // 65535 is the largest unsigned 16-bit value; 65536 would wrap to 0.
    EXPECT_EQ(model.m_nMapMaxId, 65535);
    EXPECT_EQ(model.m_nAniItemCount, 0);
    EXPECT_EQ(model.m_nEffectItemCount, GameModel::kMaxConfiguredCount);
    EXPECT_EQ(model.m_nBgAniItemCount, 256);
    // One line each for count, maxid, ani_item_count and effect_item_count; 256 is in range and
    // adds none.
    EXPECT_EQ(log().lineCount(), 4) << log().text();
    EXPECT_TRUE(log().contains("[effect_item_count] 100000")) << log().text();
}

TEST_F(GameModelTest, SampleConfigurationCoversTheArtPack) {
    // Read from the source tree and copied into the configuration folder, because the model does
    // not read packaged files. If the file cannot be opened the text is empty and the checks below
    // fail.
    const std::string text = [] {
        std::ifstream in(std::string(ORBIS_SOURCE_DIR) + "/Resources/game.cfg");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    writeConfig("game.cfg", text);
    GameModel model;
    ASSERT_TRUE(model.onLoadCfg("game.cfg"));
    EXPECT_EQ(model.m_nMapCount, 3);
    EXPECT_EQ(model.m_nMapMaxId, 31);
    EXPECT_EQ(model.m_nAniItemCount, 26);
    EXPECT_EQ(model.m_nEffectItemCount, 16);
    // Four battle backgrounds over the thirty levels.
    EXPECT_EQ(model.getBattleSceneIdByMapID(1), 1);
    // Scene 1 is also the fallback for an empty table, so the lookups from here on are the ones
    // that prove the sample's table was read.
    EXPECT_EQ(model.getBattleSceneIdByMapID(12), 2);
    EXPECT_EQ(model.getBattleSceneIdByMapID(24), 3);
    EXPECT_EQ(model.getBattleSceneIdByMapID(30), 4);
}

}  // namespace
