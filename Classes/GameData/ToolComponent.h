#pragma once
// The tools (boosters) the player spends during a level: the tool table
// read from "tool.txt", the player's stock of each tool and the recovery of
// tools that refill by themselves. One instance for the whole program.

#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/Tool.h"
#include "GameData/ToolConfigData.h"

class ActivityComponent;

class ToolComponent : public DataComponent {
public:
    // Created on first use (reading "tool.txt"), never released.
    static ToolComponent* getInstance();

    // Reads a tool table file into `table`: a header line (only its field
    // count matters), then one row per line in column order; a file of
    // fewer than three lines or a row whose field count differs from the
    // header's logs "tool.txt read error!" (the row is skipped). The first
    // row of an id wins. A missing file reads nothing.
    static void ReadToolConfigFile(std::map<int, ToolConfigData>& table, const std::string& fileName);

    // The table row of an id; null (and one log line) without one.
    ToolConfigData* getToolById(int id);
    // Clears the list, then every row in ascending id order.
    void getToolList(std::vector<ToolConfigData*>& list);
    // The player's record of a tool; null when there is none.
    Tool* getToolFromUserData(int id);

    // Adds units (a missing record is created), at most 99 in stock, and
    // ends a running recovery; saves the record and posts
    // "notify_chessboard_prop_status_change" with "<id>_<count>". Always
    // true; the id is not checked.
    bool AddTool(int id, unsigned int count);
    // Removes units when at least that many are held (saving and posting
    // the same notification); false otherwise.
    bool ReduceTool(int id, unsigned int count);
    // Spends one unit during a level: false when none is held. Using the
    // last unit of a tool that recovers starts its recovery. Posts the task
    // event "3_<id>_1" (next tick) and the achievement event "<id>_1" (now).
    bool useTool(int id);
    // True when one unit is held. Otherwise false, and when the player has
    // a record of the tool the text becomes "<id>_<count>_<percent>_<seconds>"
    // of its recovery.
    bool canUseTool(int id, std::string& text);
    // Share of the recovery still to run in percent (at most 100), or -1.
    int getToolRecoveryTimePer(int id);
    // Seconds until the recovery ends (negative once past), or -1.
    int getToolRecoveryTime(int id);
    // Whether the player holds at least the tool's unlock level of level
    // records; false without a table row.
    bool isToolUnlock(int id);
    // First gives one unit back to each self-recovering tool at 0 whose
    // recovery has ended, then lists (id, count) of every unlocked tool.
    void getUseToolList(std::vector<int>& list);
    // Gives 2 units for a tutorial step. Always true.
    bool addGuideTool(int id);

    // The player's records in the order they were made (the player record
    // stores and restores them; a new player gets one empty record per row).
    const std::vector<Tool>& getUserToolList() const { return m_vUserTools; }
    void setUserToolList(const std::vector<Tool>& tools) { m_vUserTools = tools; }

    // The table read anew from a file (the constructor reads "tool.txt"),
    // or set row by row (a row of a known id replaces it).
    void loadToolConfig(const std::string& fileName);
    void setToolConfig(const ToolConfigData& row) { m_mToolConfig[row.m_nId] = row; }
    void clearToolConfig() { m_mToolConfig.clear(); }

    static constexpr int kMaxStock = 99;

private:
    ToolComponent();

    // The record of a tool, with an optional least count; null for none.
    Tool* findRecord(int id, int atLeast);
    // The table row of an id, null without one (nothing logged).
    const ToolConfigData* findRow(int id) const;
    void postStock(const Tool& tool);

    ActivityComponent* m_pActivity = nullptr;
    std::vector<Tool> m_vUserTools;
    std::map<int, ToolConfigData> m_mToolConfig;
};
