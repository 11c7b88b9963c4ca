/*
 * Sets up the sample levels for the round driver: a temporary writable folder, resource roots in
 * the build tree, seeded databases and a list of their level keys, from which load puts one level
 * on a board. The paths and the boss table belong to process-wide singletons, so two of these
 * objects should not be alive together. The destructor puts the paths back, and ready must be
 * asked before the levels are used.
 */
#include "RoundDriverLevels.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "GameLogic/GameMode/ConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_DB.h"
#include "platform/FileUtils.h"

std::string RoundDriverLevels::Level::name() const {
    return std::string(dream ? "map_dream.db " : "map.db ") + std::to_string(key);
}

RoundDriverLevels::RoundDriverLevels(const std::string& binaryDir, const std::string& sourceDir) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    // Saved before the first early return, because the destructor restores both paths even when
    // the setup failed.
    m_previousWritable = files->getWritablePath();
    m_previousRoots = files->getResourceRoots();

    std::string pattern = (std::filesystem::temp_directory_path() / "orbis-rounds-XXXXXX").string();
    // mkdtemp writes the real name over the six X characters, so pattern holds the folder's path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        m_reason = "no temporary folder";
        return;
    }
    m_root = pattern + "/";
    files->setWritablePath(m_root);
    files->setResourceRoots({binaryDir + "/Resources/"});
    ConfigData::ReadBossConfigFile(ConfigData::getInstance()->m_mapBoss, sourceDir + "/Resources/boss.txt");

    if (Vesk_ConfigSeeder::findPackaged("map.db").empty() || Vesk_ConfigSeeder::findPackaged("map_dream.db").empty()) {
        m_reason = "the sample databases are missing: build the level_databases target";
        return;
    }
    Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db"});
    // Plain levels come before dream levels, each group in rising key order.
    for (int key : readKeys("map.db")) {
        m_vLevels.push_back({false, key});
    }
    for (int key : readKeys("map_dream.db")) {
        m_vLevels.push_back({true, key});
    }
    if (m_vLevels.empty()) {
        m_reason = "the sample databases hold no level";
    }
}

RoundDriverLevels::~RoundDriverLevels() {
    // Empties the whole boss table; earlier entries are not put back.
    ConfigData::getInstance()->m_mapBoss.clear();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setResourceRoots(m_previousRoots);
    files->setWritablePath(m_previousWritable);
    // m_root is empty when no folder was made. The paths are restored first, so they never name a
    // deleted folder, and the error code keeps a failed removal from throwing in the destructor.
    if (!m_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
}

bool RoundDriverLevels::ready(std::string& reason) const {
    reason = m_reason;
    return m_reason.empty();
}

std::vector<int> RoundDriverLevels::readKeys(const std::string& database) {
    std::vector<int> keys;
    Vesk_DB::Connection connection;
    if (!connection.open(database, "")) {
        return keys;
    }
    // The pointer owns the rows and, declared after the connection, is destroyed before it.
    std::unique_ptr<Vesk_DB::ResultSet> rows(connection.record_query("mapData", "mapID > 0"));
    if (rows == nullptr) {
        return keys;
    }
    while (!rows->next()) {
        keys.push_back(rows->readInt(1));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool RoundDriverLevels::load(GameModel_Chessboard& board, const Level& level) {
    if (!level.dream) {
        return board.loadMapData(level.key);
    }
    // A dream key holds two numbers: 305 loads with 3 and 5.
    if (!board.loadDreamMapData(level.key / 100, level.key % 100)) {
        return false;
    }
    // Added after the load has succeeded, so a failed load leaves the step count alone.
    board.add_playSteps(s_nDreamMoves);
    return true;
}
