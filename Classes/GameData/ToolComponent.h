#pragma once
// The tools (boosters) the player spends during a level: the tool table
// read from "tool.txt", the player's stock of each tool, the recovery of
// tools that refill by themselves and the purchase of tool packs with gold
// or silver, tool 2 at its discount prices while the tool-discount
// activity runs. One instance for the whole program.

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
    // The same over the file's lines.
    static void ReadToolConfigLines(std::map<int, ToolConfigData>& table, const std::vector<std::string>& lines);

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
    // Buys pack `pack` (from 1) of a tool with a ToolPriceKind: the
    // kind's price of the pack, in gold when positive, in silver when
    // negative, for the pack's units. Tool 2 costs its discount price of the
    // pack while the tool-discount activity is open and the discount state
    // does not mark the pack as used (marking it is the caller's). False,
    // with nothing changed, without a table row, for a pack the price or
    // units lists do not hold, a price of 0, a pack of no units, or when the
    // payment is refused.
    bool buyTool(int kind, int id, int pack);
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
    // Whether the discount of a pack of tool 2 is not yet used while the
    // tool-discount activity is open.
    bool isPackDiscounted(int pack) const;

    ActivityComponent* m_pActivity = nullptr;
    std::vector<Tool> m_vUserTools;
    std::map<int, ToolConfigData> m_mToolConfig;
};
