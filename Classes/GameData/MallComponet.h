#pragma once
// The mall items of "shop.txt": each grants one reward by its AwardType
// for gold (a price of 1 or more) or for silver (the absolute value of a
// price of 0 or less). The table is read once, when the component is made.
// One instance for the whole program.

#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/MallConfigData.h"
#include "GameData/MallData.h"

class LifeComponent;
class PetComponent;
class ResComponent;
class ToolComponent;

class MallComponet : public DataComponent {
public:
    // Created on first use (reading the table), never released.
    static MallComponet* getInstance();

    // The item of an id, or null.
    MallConfigData* getMallConfigDataByID(int id);
    // Clear the list, then every item (its configuration, or what is on
    // sale), ascending id; the records stay the component's.
    void getConfigDataList(std::vector<MallConfigData*>& list);
    void getMallDataList(std::vector<MallData*>& list);
    // Pays the item, then grants it; lives bought for gold also post the
    // task code "5_0_<n>" for the next logic tick and the achievement code
    // "22_<n>" at once. False, with nothing paid, for an id the table
    // lacks, when the gold or silver is short, or when the grant would be
    // refused (an unknown kind, a pet owned, a currency at its cap, 99
    // lives).
    bool buyCommodity(int id);

    // The table's rows from its lines (the first is the header), by
    // position; the first row of an id wins.
    static void ReadMallConfigLines(std::map<int, MallConfigData>& table, const std::vector<std::string>& lines);
    // Reads "shop.txt" again (tests).
    void reloadConfig();

private:
    MallComponet();
    void loadConfigData();
    void initMallData();

    ResComponent* m_pRes;
    ToolComponent* m_pTool;
    LifeComponent* m_pLife;
    PetComponent* m_pPet;
    std::map<int, MallConfigData> m_mConfig;
    std::vector<MallData> m_vOnSale;
};
