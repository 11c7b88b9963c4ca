#pragma once
// The codes of the game state, one enum per set: the kinds of reward, the
// task types and their event codes, the reward kinds of a task and the
// purchase kinds of a tool pack. The tables ("giftreward.txt", "shop.txt",
// "task.txt", "tool.txt"), the award texts and the event codes carry them
// as numbers or texts, so every value stays as it is.

#include <string>

// The kinds of reward that gift packs and mall items grant and award texts
// list. An award text is the rewards of one grant, kind then count for
// each, joined by "|" (for example "1|100|8|5|7|3": 100 gold, 5 lives, 3 of
// tool 3).
enum AwardType {
    AwardType_Gold = 1,
    AwardType_Silver = 2,
    AwardType_Macaron1 = 3,
    AwardType_Tool1 = 4,
    AwardType_Tool2 = 5,
    AwardType_Macaron2 = 6,
    AwardType_Tool3 = 7,
    AwardType_Lives = 8,
    AwardType_Pet1 = 9,
    AwardType_Pet3 = 10,
    AwardType_Pet4 = 11,
    AwardType_Pet6 = 12,
};

// Task types: the type column of a "task.txt" row and the first field of a
// task event code. Beside each, what the event's sub-value is and what the
// row's parameter must equal for the task to advance.
enum TaskType : int {
    TASK_TASKS_COLLECTED = 1,    // the header task: today's other tasks collected; sub-value the task's id
    TASK_PIECES_REMOVED = 2,     // sub-value the level number; the extra value (colour or kind) = parameter
    TASK_TOOL_USED = 3,          // sub-value the tool id = parameter
    TASK_CURRENCY_SPENT = 4,     // sub-value the TaskCurrency = parameter; the count is the amount
    TASK_LIVES_BOUGHT = 5,       // the count is the lives bought
    TASK_LADDER_STARTED = 6,     // a ladder battle the backend started
    TASK_LADDER_RANK = 7,        // a ladder rank reached; sub-value the rank = parameter
    TASK_NEW_LEVEL_CLEARED = 8,  // the newest open level won
    TASK_THREE_STARS = 9,        // a level brought to three stars for the first time
    TASK_PET_LEVEL = 10,         // a level started with a pet; sub-value the pet id = parameter (0 never)
};

// The currency of a TASK_CURRENCY_SPENT event; CURRENCY_UNCOUNTED spends
// post no event.
enum TaskCurrency : int {
    CURRENCY_UNCOUNTED = 0,
    CURRENCY_SILVER = 1,
    CURRENCY_GOLD = 2,
};

// A task event code: the type, the sub-value and the count joined by "_".
inline std::string taskEventCode(TaskType type, long long subValue, long long count) {
    return std::to_string(static_cast<int>(type)) + "_" + std::to_string(subValue) + "_" + std::to_string(count);
}
// The same with the fourth field, the extra value (TASK_PIECES_REMOVED).
inline std::string taskEventCode(TaskType type, long long subValue, long long count, long long extraValue) {
    return taskEventCode(type, subValue, count) + "_" + std::to_string(extraValue);
}

// The reward kind of a "task.txt" row; any other text pays nothing.
constexpr const char* TASK_REWARD_GOLD = "j_coin";
constexpr const char* TASK_REWARD_SILVER = "y_coin";

// Purchase kinds of a tool pack: which of a "tool.txt" row's price lists is
// charged.
enum ToolPriceKind : int {
    TOOL_PRICE_DEFAULT = 1,       // m_vPrice1: the buy dialog's kind when its parameter names none
    TOOL_PRICE_BOOSTER = 2,       // m_vPrice2: the buy dialog of the booster bar and the tool discount
    TOOL_PRICE_OUT_OF_MOVES = 3,  // m_vPrice3: the out-of-moves offer
};
