#pragma once
// The gift packs of "giftreward.txt": each costs gold and grants several
// rewards by their AwardType. The table is read once, when the component
// is made; after a level it also decides whether a pack is offered. One
// instance for the whole program.

#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/GiftConfigData.h"
#include "GameData/GiftData.h"

class LifeComponent;
class PetComponent;
class ResComponent;
class ToolComponent;

class GiftComponet : public DataComponent {
public:
    // Created on first use (reading the table), never released.
    static GiftComponet* getInstance();

    // The pack of an id, or null.
    GiftConfigData* getGiftConfigData(int id);
    // Clear the list, then every pack (its configuration, or what is on
    // sale), ascending id; the records stay the component's.
    void getGiftConfigDataList(std::vector<GiftConfigData*>& list);
    void getGiftDataList(std::vector<GiftData*>& list);
    // Pays the pack's price in gold, then grants its rewards in table
    // order; lives also post the task code "5_0_<n>" for the next logic
    // tick and the achievement code "22_<n>" at once. A reward its
    // component refuses is skipped and the price stays paid. False, with
    // nothing paid, for an id the table lacks or when the gold is short.
    bool buyGift(int id);
    // The pack to offer after a level (kind 1 after a win, else 0), or 0:
    // none below level 5; else a draw of 0 to 100 under 30 (won) or 60
    // offers pack 1 below level 30, else pack 2 or 3 drawn evenly; 0 too
    // for a pack the table lacks.
    int popupGiftPackage(int level, int kind);

    // The table's rows from its lines (the first is the header), by
    // position; the first row of an id wins. A row with fewer counts than
    // kinds keeps its whole pairs (one log line).
    static void ReadGiftConfigLines(std::map<int, GiftConfigData>& table, const std::vector<std::string>& lines);
    // Reads "giftreward.txt" again (tests).
    void reloadConfig();

private:
    GiftComponet();
    void loadConfigData();
    void initGiftDataList();

    ResComponent* m_pRes;
    ToolComponent* m_pTool;
    LifeComponent* m_pLife;
    PetComponent* m_pPet;
    std::map<int, GiftConfigData> m_mConfig;
    std::vector<GiftData> m_vOnSale;
};
