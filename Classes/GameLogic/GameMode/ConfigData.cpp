/*
 * Reads the boss table from comma-separated text into a map that owns its rows, then answers
 * lookups from that map. The first line only sets the column count that later lines must match;
 * each accepted line becomes one boss with its skill stages. Lookups hand out raw pointers that
 * stay owned by the map, so callers must not delete them.
 */
#include "GameLogic/GameMode/ConfigData.h"

#include <vector>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

namespace {

// Fields of a boss line: id, level, then three stages of (threshold,
// "|"-separated parameters, cell count).
constexpr size_t s_bossFields = 11;
// Three stages of three fields after id and level make the eleven fields above; change both
// constants together.
constexpr int s_stages = 3;

}  // namespace

ConfigData::ConfigData() = default;

ConfigData::~ConfigData() = default;

void ConfigData::initConfig() { ReadBossConfig(); }

void ConfigData::ReadBossConfig() { ReadBossConfigFile(m_mapBoss, "boss.txt"); }

void ConfigData::ReadBossConfigFile(BossMap& bosses, const std::string& fileName) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(fileName, lines)) {
        return;
    }
    if (lines.size() < 3) {
        ENG_LOG("boss.txt read error!");
        return;
    }
    std::vector<std::string> fields;
    Vesk_Helper::string_split(lines[0], fields, ",");
    const size_t columns = fields.size();
    if (columns < s_bossFields) {
        ENG_LOG("boss.txt read error!");
        return;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        fields.clear();
        Vesk_Helper::string_split(lines[i], fields, ",");
        if (fields.size() != columns) {
            ENG_LOG("boss.txt read error!");
            continue;
        }
        const int id = Vesk_Helper::string_atoi(fields[0]);
        auto boss = std::make_unique<BossConfigData>(id, Vesk_Helper::string_atoi(fields[1]));
        for (int k = 0; k < s_stages; ++k) {
            // Stages start at fields 2, 5 and 8, so the last field read is 10, which the column
            // check guarantees.
            const size_t at = static_cast<size_t>(2 + 3 * k);
            std::vector<int> params;
            Vesk_Helper::string_splitInt(fields[at + 1], params, "|");
            boss->m_vecSkills.emplace_back(Vesk_Helper::string_atoi(fields[at]),
                                           std::vector<int32_t>(params.begin(), params.end()),
                                           Vesk_Helper::string_atoi(fields[at + 2]));
        }
        // emplace keeps an existing entry, so the boss of a repeated id is freed again.
        bosses.emplace(id, std::move(boss));
    }
}

BossConfigData* ConfigData::getBossByLevel(int level) const {
    // The map iterates in ascending id order, so the first match has the smallest id.
    for (const auto& entry : m_mapBoss) {
        if (entry.second->m_nLevelId == level) {
            return entry.second.get();
        }
    }
    return nullptr;
}

BossConfigData* ConfigData::getBossById(int id) const {
    const auto found = m_mapBoss.find(id);
    if (found == m_mapBoss.end()) {
        ENG_LOG("boss not find[%d]", id);
        return nullptr;
    }
    return found->second.get();
}
