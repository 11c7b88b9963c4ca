#pragma once
// The player's achievements: the table "achieve.txt" (stage targets and a
// gold reward per stage) and one record per achievement. Progress arrives
// as achievement codes "<id>_<amount>" on "notify_achieve_target" or
// straight through the facade; ids 11 to 16, 20, 21 and 23 replace the
// progress, every other id adds to it. Each stage target the progress
// reaches counts one stage; the player collects the stages' gold one at a
// time. One instance for the whole program.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/AchieveConfig.h"
#include "GameData/AchieveData.h"
#include "GameData/DataComponent.h"

class LevelComponent;
class ResComponent;

class AchieveComponent : public DataComponent {
public:
    // Created on first use, never released: reads "achieve.txt" from the
    // configuration folder and listens to "notify_achieve_target" for the
    // rest of the run.
    static AchieveComponent* getInstance();

    // Reads an achievement table from the configuration folder "game_cfg/"
    // into `table`: the header fixes the columns (at least six), a later
    // line with another cell count is skipped, the first row of an id
    // wins; a file under three lines, or a narrower header, reads nothing.
    // Each problem logs "achieve.txt read error!".
    static void ReadAchieveConfigFile(std::map<int, AchieveConfig>& table, const std::string& fileName);

    // A new player's records: one per row in ascending id order, all 0 but
    // achievement 24, which starts at the total stars. Appends.
    void init();
    // Applies one code (fewer than two fields: ignored; an id without a
    // record: ignored). Every newly reached stage posts "notify_get_achieve"
    // with the id, then the record is saved and "notify_achieve_update"
    // posted with the id (both at the next tick).
    void updateAchieveData(const std::string& code);
    // Pays the next stage's gold (none when the row lists no reward for
    // it) once the progress reached its target; one stage per call.
    bool collectAchieveReward(int id);
    // Whether the next stage can be paid.
    bool isAchieveCanCollect(const AchieveData* record);
    // Records whose next stage can be paid.
    int getCompleteNum();
    // Empties the list, then every row in ascending id order.
    void getAchieveConfigList(std::vector<AchieveConfig*>& list);
    // The row of an id; null for none.
    AchieveConfig* getAchieveById(int id);
    // Appends every record in list order (the list is not emptied).
    void getAchieveDataList(std::vector<AchieveData*>& list);
    // The first record of an id; null for none.
    AchieveData* findAchieveData(int id);

    // The table read anew from a configuration file (the constructor reads
    // "achieve.txt")
    void loadAchieveConfig(const std::string& fileName);
    // Or set row by row (a row of a known id replaces it).
    void setAchieveConfig(const AchieveConfig& row) { m_mAchieveConfig[row.m_nId] = row; }
    void clearAchieveConfig() { m_mAchieveConfig.clear(); }
    // The records as the player record holds them.
    void setAchieveDataList(const std::vector<AchieveData>& records);

private:
    AchieveComponent();

    ResComponent* m_pRes = nullptr;
    LevelComponent* m_pLevel = nullptr;
    std::map<int, AchieveConfig> m_mAchieveConfig;
    std::vector<std::unique_ptr<AchieveData>> m_vAchieveData;
};
