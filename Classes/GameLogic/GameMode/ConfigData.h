#pragma once
// The boss table, read once at start-up from "boss.txt" and kept until the
// process ends. Looked up by level (the level loader, the map, the play
// screen) and by boss id.

#include <map>
#include <memory>
#include <string>

#include "GameLogic/GameMode/BossConfigData.h"
#include "Vesk/Vesk_Singleton.h"
#include "object/Ref.h"

class ConfigData : public Vesk_Singleton<ConfigData, eng::Ref> {
public:
    using BossMap = std::map<int, std::unique_ptr<BossConfigData>>;

    ~ConfigData() override;

    // Reads the boss table; called once by the start-up.
    void initConfig();
    void ReadBossConfig();
    // Parses a boss table file into `bosses`. A missing file leaves it
    // empty; a file of fewer than three lines, a header of fewer than eleven
    // fields, or a line whose field count differs from the header's logs
    // "boss.txt read error!" (the line is skipped). The first line of an id
    // wins.
    static void ReadBossConfigFile(BossMap& bosses, const std::string& fileName);

    // The boss of a level with the smallest id; null when the level has none.
    BossConfigData* getBossByLevel(int level) const;
    // Null (and one log line) for an unknown id.
    BossConfigData* getBossById(int id) const;

    BossMap m_mapBoss;

private:
    friend class Vesk_Singleton<ConfigData, eng::Ref>;
    ConfigData();
};
