/*
 * Keeps a table of tool rows, read from text, beside the player's own stock records, and joins the
 * two by tool id. Adding, spending and buying units go through AddTool and ReduceTool, which save
 * the player data and then announce the new count. useTool stores a recovery as an end time;
 * nothing counts it down, and getUseToolList hands out the recovered unit when it is next called.
 * Record pointers point into a vector, so adding a tool without a record can invalidate them.
 */
#include "GameData/ToolComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "GameData/ActivityComponent.h"
#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

namespace {

// The header and at least two lines after it.
constexpr size_t kMinLines = 3;
// The row reader goes up to fields[11], so twelve fields are the least it can index.
constexpr size_t kColumns = 12;
constexpr int kSecondsPerHour = 3600;

// A list column: exactly "0" is an empty list; otherwise its "|"-separated
// numbers (an empty cell gives the single entry 0).
std::vector<int32_t> readList(const std::string& cell) {
    // Position in the list is the pack number less one, so zeros inside a longer cell are kept:
    // "10|0|-50" gives three entries, the middle one a pack that is not sold.
    std::vector<int32_t> values;
    if (cell == "0") {
        return values;
    }
    std::vector<std::string> items;
    Vesk_Helper::string_split(cell, items, "|");
    for (const std::string& item : items) {
        values.push_back(Vesk_Helper::string_atoi(item, 0));
    }
    return values;
}

int number(const std::string& cell) { return Vesk_Helper::string_atoi(cell, 0); }

}  // namespace

ToolComponent* ToolComponent::getInstance() {
    static ToolComponent* s_instance = new ToolComponent();
    return s_instance;
}

// The table is read while the instance is being made, so "tool.txt" has to be in place before the
// first getInstance call; a later file needs loadToolConfig.
ToolComponent::ToolComponent() : m_pActivity(ActivityComponent::getInstance()) { loadToolConfig("tool.txt"); }

// Clearing first matters because the reader keeps rows already in the table. If the file cannot be
// read, the table stays empty.
void ToolComponent::loadToolConfig(const std::string& fileName) {
    m_mToolConfig.clear();
    ReadToolConfigFile(m_mToolConfig, fileName);
}

void ToolComponent::ReadToolConfigFile(std::map<int, ToolConfigData>& table, const std::string& fileName) {
    std::vector<std::string> lines;
    if (Vesk_IO::file_get_lines(fileName, lines)) {
        ReadToolConfigLines(table, lines);
    }
}

void ToolComponent::ReadToolConfigLines(std::map<int, ToolConfigData>& table, const std::vector<std::string>& lines) {
    if (lines.size() < kMinLines) {
        ENG_LOG("tool.txt read error!");
        return;
    }
    std::vector<std::string> fields;
    // The header sets the field count that the rows must match, so a table may have more than
    // twelve columns; the extra ones are ignored.
    Vesk_Helper::string_split(lines[0], fields, ",");
    const size_t columns = fields.size();
    // A row is read from twelve columns: a narrower table is refused whole
    // rather than read past the end of its rows.
    if (columns < kColumns) {
        ENG_LOG("tool.txt read error!");
        return;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        fields.clear();
        Vesk_Helper::string_split(lines[i], fields, ",");
        if (fields.size() != columns) {
            ENG_LOG("tool.txt read error!");
            continue;
        }
        ToolConfigData row;
        row.m_nId = number(fields[0]);
        row.m_sName = fields[1];
        row.m_nSelfRecovery = number(fields[2]);
        row.m_vPrice1 = readList(fields[3]);
        row.m_vPrice2 = readList(fields[4]);
        row.m_vPrice3 = readList(fields[5]);
        row.m_vPackCount = readList(fields[6]);
        row.m_nRecoveryHours = number(fields[7]);
        row.m_nUnlockLevel = number(fields[8]);
        row.m_sDesc = fields[9];
        row.m_sIcon = fields[10];
        row.m_vDiscountPrice = readList(fields[11]);
        // emplace does not replace an existing key, which is what lets the first row of an id win.
        table.emplace(row.m_nId, std::move(row));
    }
}

// The pointer goes to the row inside the map, so it stays valid while other rows are added but not
// after the table is cleared or reloaded.
ToolConfigData* ToolComponent::getToolById(int id) {
    const auto found = m_mToolConfig.find(id);
    if (found == m_mToolConfig.end()) {
        ENG_LOG("tool config not find[%d]", id);
        return nullptr;
    }
    return &found->second;
}

void ToolComponent::getToolList(std::vector<ToolConfigData*>& list) {
    list.clear();
    for (auto& entry : m_mToolConfig) {
        list.push_back(&entry.second);
    }
}

// Searches from the front and returns the first match, as a writable pointer into m_vUserTools. It
// must not be kept across AddTool or setUserToolList.
Tool* ToolComponent::findRecord(int id, int atLeast) {
    for (Tool& tool : m_vUserTools) {
        if (tool.m_nId == id && tool.m_nCount >= atLeast) {
            return &tool;
        }
    }
    return nullptr;
}

// The lowest possible minimum makes the count test pass for any stock, so a record with 0 units is
// found too.
Tool* ToolComponent::getToolFromUserData(int id) { return findRecord(id, INT32_MIN); }

const ToolConfigData* ToolComponent::findRow(int id) const {
    const auto found = m_mToolConfig.find(id);
    return found == m_mToolConfig.end() ? nullptr : &found->second;
}

// Five units of tool 2 are announced as "2_5".
void ToolComponent::postStock(const Tool& tool) {
    postNotify("notify_chessboard_prop_status_change", std::to_string(tool.m_nId) + "_" + std::to_string(tool.m_nCount),
               true);
}

bool ToolComponent::AddTool(int id, unsigned int count) {
    // Capping the added amount before the cast keeps a huge unsigned count from turning negative.
    // With 95 held and 10 added, the total of 105 is stored as 99.
    const unsigned int capped = std::min(count, static_cast<unsigned int>(kMaxStock));
    Tool* tool = getToolFromUserData(id);
    if (tool != nullptr) {
        const int64_t total = static_cast<int64_t>(tool->m_nCount) + capped;
        tool->m_nCount = static_cast<int32_t>(std::min<int64_t>(total, kMaxStock));
        // A tool that has units again no longer waits, so the end time goes back to 0; useTool
        // starts a recovery only from 0.
        tool->m_nRecoveryEnd = 0;
    } else {
        m_vUserTools.emplace_back(id, static_cast<int32_t>(capped), 0);
        tool = &m_vUserTools.back();
    }
    GameData::getInstance()->saveUserDataLocal();
    postStock(*tool);
    return true;
}

bool ToolComponent::ReduceTool(int id, unsigned int count) {
    // A larger count would become negative in the cast below, and a negative minimum would match a
    // record that holds too little.
    if (count > static_cast<unsigned int>(INT32_MAX)) {
        return false;
    }
    Tool* tool = findRecord(id, static_cast<int>(count));
    if (tool == nullptr) {
        return false;
    }
    tool->m_nCount -= static_cast<int32_t>(count);
    GameData::getInstance()->saveUserDataLocal();
    postStock(*tool);
    return true;
}

// Spends through ReduceTool, which already saves and announces the new stock, then starts the
// recovery if needed, posts the events and saves again so that the end time is stored as well.
bool ToolComponent::useTool(int id) {
    if (findRecord(id, 1) == nullptr) {
        return false;
    }
    ReduceTool(id, 1);
    Tool* tool = getToolFromUserData(id);
    const ToolConfigData* row = findRow(id);
    // The count is read after the reduction, so 0 means the last unit was just spent. A recovery
    // already running keeps its end time.
    if (row != nullptr && row->m_nRecoveryHours > 0 && tool->m_nRecoveryEnd == 0 && tool->m_nCount == 0) {
        // Two recovery hours give an end 7200 seconds from now. The sum is made in 64 bits and
        // capped because the record holds 32 bits.
        const int64_t end = static_cast<int64_t>(Vesk_Helper::time_now()) +
                            static_cast<int64_t>(row->m_nRecoveryHours) * kSecondsPerHour;
        tool->m_nRecoveryEnd = static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX));
    }
    const std::string ids = std::to_string(id);
    postNotify("notify_task_judge", taskEventCode(TASK_TOOL_USED, id, 1), false);
    postNotify("notify_achieve_target", ids + "_1", true);
    talkData::getInstance()->useItem(ids + "号道具", "战斗中使用", "1");
    talkData::getInstance()->onUseItem(id, 1);
    GameData::getInstance()->saveUserDataLocal();
    return true;
}

// With an end at 1000, the result is 100 at time 900 and -1 at time 1001, so -1 can mean either
// one second past or no record or row. Without a recovery the end is 0 and the result is far below
// zero.
int ToolComponent::getToolRecoveryTime(int id) {
    const Tool* tool = getToolFromUserData(id);
    if (tool == nullptr || findRow(id) == nullptr) {
        return -1;
    }
    const int64_t left = static_cast<int64_t>(tool->m_nRecoveryEnd) - Vesk_Helper::time_now();
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(left, INT32_MAX), INT32_MIN));
}

int ToolComponent::getToolRecoveryTimePer(int id) {
    const Tool* tool = getToolFromUserData(id);
    const ToolConfigData* row = findRow(id);
    if (tool == nullptr || row == nullptr) {
        return -1;
    }
    const int now = Vesk_Helper::time_now();
    const int hours = row->m_nRecoveryHours;
    // An end time of 0 falls under the first test. The second keeps the division below from having
    // a zero or negative divisor.
    if (now > tool->m_nRecoveryEnd || hours <= 0) {
        return -1;
    }
    // With 2 hours and 1800 seconds left this is 1800 / 7200, or 25 percent. The cap at 100 covers
    // an end further away than the row's full length, as after the clock is set back.
    const float share = static_cast<float>(tool->m_nRecoveryEnd - now) /
                        static_cast<float>(static_cast<int64_t>(hours) * kSecondsPerHour);
    return std::min(100, static_cast<int>(std::floor(share * 100.0f)));
}

bool ToolComponent::canUseTool(int id, std::string& text) {
    const Tool* tool = getToolFromUserData(id);
    if (tool == nullptr) {
        return false;
    }
    if (tool->m_nCount > 0) {
        return true;
    }
    // A used-up tool 3 with 1800 of 7200 seconds left gives "3_0_25_1800". The text is left
    // untouched when the tool is usable or has no record.
    text = std::to_string(id) + "_" + std::to_string(tool->m_nCount) + "_" +
           std::to_string(getToolRecoveryTimePer(id)) + "_" + std::to_string(getToolRecoveryTime(id));
    return false;
}

bool ToolComponent::isToolUnlock(int id) {
    const ToolConfigData* row = findRow(id);
    if (row == nullptr) {
        return false;
    }
    // Compared unsigned: a negative unlock level is never reached.
    return static_cast<unsigned int>(row->m_nUnlockLevel) <=
           static_cast<unsigned int>(GameData::getInstance()->getCheckpointCount());
}

// Fills a flat list of pairs: 5 units of tool 2 and 1 of tool 3 give 2, 5, 3, 1. Records without a
// table row are passed over, and the player data is saved even if no unit was given.
void ToolComponent::getUseToolList(std::vector<int>& list) {
    list.clear();
    const int now = Vesk_Helper::time_now();
    for (Tool& tool : m_vUserTools) {
        const ToolConfigData* row = findRow(tool.m_nId);
        if (row == nullptr) {
            continue;
        }
        // The end must lie strictly in the past. An end of 0 also does, so an empty record with no
        // recovery running gets its unit on the first call. Unlocking is not asked for here, so a
        // locked tool is refilled but not listed.
        if (static_cast<int64_t>(tool.m_nRecoveryEnd) - now < 0 && tool.m_nCount == 0 && row->m_nSelfRecovery == 1 &&
            row->m_nRecoveryHours > 0) {
            tool.m_nCount = 1;
            tool.m_nRecoveryEnd = 0;
        }
        if (isToolUnlock(tool.m_nId)) {
            list.push_back(tool.m_nId);
            list.push_back(tool.m_nCount);
        }
    }
    GameData::getInstance()->saveUserDataLocal();
}

bool ToolComponent::isPackDiscounted(int pack) const {
    const ActivityData* discount = m_pActivity->getActivity(ActivityComponent::kToolDiscount);
    if (discount == nullptr || !discount->m_bOpen) {
        return false;
    }
    // Six numbers, (pack, used) three times; any other state cannot tell
    // which packs were bought at the discount, so none is discounted.
    std::vector<int> state;
    Vesk_Helper::string_splitInt(m_pActivity->getDiscountActivityState(), state, "|");
    if (state.size() != 6) {
        return false;
    }
    // With the state "1|0|2|1|3|0", pack 1 is discounted and pack 2 is not. A pack the state does
    // not name, such as 4, counts as unused.
    for (size_t i = 0; i < state.size(); i += 2) {
        if (state[i] == pack) {
            return state[i + 1] == 0;
        }
    }
    return true;
}

// Settles price and units completely before any payment, so a refusal leaves stock and money
// alone. The payment then comes before AddTool, because it can still be refused.
bool ToolComponent::buyTool(int kind, int id, int pack) {
    const ToolConfigData* row = findRow(id);
    if (row == nullptr || pack < 1) {
        return false;
    }
    // Packs count from 1 and lists from 0; the check for pack < 1 above keeps this from wrapping
    // around.
    const size_t index = static_cast<size_t>(pack) - 1;
    const std::vector<int32_t>* prices = row->getPrices(kind);
    if (prices == nullptr || prices->size() <= index) {
        return false;
    }
    // Held in 64 bits so that the sign change below cannot overflow, even for the lowest 32-bit
    // price.
    int64_t price = (*prices)[index];
    if (price == 0 || row->m_vPackCount.size() <= index) {
        return false;
    }
    // A discount list too short for the pack leaves its normal price.
    bool discounted = false;
    if (id == ActivityComponent::kToolDiscount && row->m_vDiscountPrice.size() > index && isPackDiscounted(pack)) {
        price = row->m_vDiscountPrice[index];
        discounted = true;
    }
    const int count = row->m_vPackCount[index];
    // Tested again because a discount price can be 0 too, and the unit count is a divisor further
    // down.
    if (price == 0 || count <= 0) {
        return false;
    }
    // Gold when positive, silver (its absolute value) when negative.
    ResComponent* res = ResComponent::getInstance();
    // The price and what it buys are written together.
    SaveStep step;

    // A price of -300 takes 300 silver through ReduceCoin; 300 takes 300 gold through ReduceMoney.
    const auto amount = static_cast<unsigned int>(price < 0 ? -price : price);
    if (!(price < 0 ? res->ReduceCoin(amount) : res->ReduceMoney(amount))) {
        return false;
    }
    AddTool(id, static_cast<unsigned int>(count));
    const std::string item = std::to_string(id) + "号道具";
    // A discounted pack is reported as an activity purchase only when paid in gold; one paid in
    // silver keeps the ordinary reason.
    const char* reason = discounted && price > 0 ? "活动购买" : "战斗中购买";
    talkData* analytics = talkData::getInstance();
    analytics->useItem(price < 0 ? "银币" : "金币", reason + item, std::to_string(amount));
    analytics->createItem(item, reason, std::to_string(count));
    // The unit price keeps its sign: -300 for 3 units is reported as -100.
    analytics->onPurchase(id, count, static_cast<double>(price) / count);
    if (price < 0) {
        analytics->onUseItem(0, static_cast<int>(amount));
    }
    GameData::getInstance()->saveUserDataLocal();
    return true;
}

bool ToolComponent::addGuideTool(int id) {
    // Going through AddTool keeps the limit of 99 and ends a running recovery.
    AddTool(id, 2);
    GameData::getInstance()->saveUserDataLocal();
    return true;
}
