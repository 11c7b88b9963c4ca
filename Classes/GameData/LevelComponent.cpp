/*
 * Turns the results of battles into changed level records, silver, notifications and saves.
 * cleanCheckPoint separates the first win of the newest open level from a replay, lets
 * checkpointReward pay for the added stars and finishes with upload and save. Hidden levels go
 * through cleanHideLevel, which buyHideLevel reuses as a win once the price is taken. Level ids
 * are checked against the current LevelPointTable, so one must be set before wins can be recorded.
 * Much here relies on the records being in level order, as the last one is taken for the newest.
 */
#include "GameData/LevelComponent.h"

#include <string>

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameData/LevelPoint.h"
#include "GameData/LevelPointTable.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/ToolComponent.h"
#include "GameData/talkData.h"

namespace {

// Also the loop bound in getRewardCoin, so it must not exceed the number of entries in
// kStarReward.
constexpr int kFullStars = 3;

// Joins both numbers into one code: id 24 with amount 2 becomes "24_2".
void postAchievement(int id, int amount) {
    DataComponent::postNotify("notify_achieve_target", std::to_string(id) + "_" + std::to_string(amount), true);
}

}  // namespace

LevelComponent* LevelComponent::getInstance() {
    static LevelComponent* s_instance = new LevelComponent();
    return s_instance;
}

// Null stands both for an unknown level and for no current table, so callers treat the two alike.
const LevelPoint* LevelComponent::levelPoint(int levelId) {
    const LevelPointTable* table = LevelPointTable::getCurrent();
    return table != nullptr ? table->getLevelPoint(levelId) : nullptr;
}

std::unique_ptr<CheckPoint> LevelComponent::createNewCheckpoint(int levelId, int score, int stars, bool hideDone,
                                                                bool starTotal) {
    if (levelPoint(levelId) == nullptr) {
        return nullptr;
    }
    return std::make_unique<CheckPoint>(levelId, score, stars, starTotal, hideDone);
}

bool LevelComponent::cleanCheckPoint(int levelId, int score, int stars, Reward& reward) {
    if (levelPoint(levelId) == nullptr) {
        return false;
    }
    // Points at the record itself, not at its slot in the vector, so it stays valid when the next
    // level is appended below.
    CheckPoint* newest = m_vCheckpoints.empty() ? nullptr : m_vCheckpoints.back().get();
    // The map's highest level stays the newest record once won: later wins
    // of it are replays.
    const bool firstClear =
        newest != nullptr && newest->m_nId == levelId && newest->m_nScore == 0 && newest->m_nStars == 0;
    if (firstClear) {
        if (newest->m_nStars < kFullStars && stars == kFullStars) {
            postNotify("notify_checkpoint_3star", std::to_string(levelId), true);
            postNotify("notify_task_judge", taskEventCode(TASK_THREE_STARS, 0, 1), false);
        }
        newest->m_nScore = score;
        newest->m_nStars = stars;
        // Needs the new stars already in the record, because the pay is worked out from them: a
        // first win with 3 stars pays 150.
        checkpointReward(newest, reward, 0);
        postNotify("notify_task_judge", taskEventCode(TASK_NEW_LEVEL_CLEARED, 0, 1), false);
        postAchievement(24, stars);
        postAchievement(23, getCurrentCheckpointId());
        const int next = getNextCheckpointId();
        // -1 means the map has no further level; the list then keeps the level just won as its
        // last record.
        if (next != -1) {
            if (std::unique_ptr<CheckPoint> record = createNewCheckpoint(next, 0, 0, false, false)) {
                m_vCheckpoints.push_back(std::move(record));
                m_bUnlockPending = true;
            }
            // Level 31 opens by winning level 30, so this runs on that first win and not on
            // replays.
            if (next == kPetLevel) {
                GameData::getInstance()->addNewPet(kPetOfLevel);
            }
            talkData::getInstance()->setLevel(next);
        }
    } else {
        if (CheckPoint* record = getCheckpointFromUserData(levelId)) {
            // Kept before the record is raised, as both the achievement and the silver depend on
            // the difference. Going from 1 star to 3 posts "24_2" and pays 100.
            const int oldStars = record->m_nStars;
            if (score > record->m_nScore) {
                record->m_nScore = score;
            }
            if (stars > record->m_nStars) {
                if (stars == kFullStars) {
                    postNotify("notify_checkpoint_3star", std::to_string(levelId), true);
                    postNotify("notify_task_judge", taskEventCode(TASK_THREE_STARS, 0, 1), false);
                }
                record->m_nStars = stars;
            }
            if (stars > oldStars) {
                postAchievement(24, stars - oldStars);
            }
            checkpointReward(record, reward, oldStars);
        }
        postAchievement(23, getCurrentCheckpointId());
    }
    // Passes on the stars of this win, even where the record keeps a higher number.
    talkData::getInstance()->getStar(levelId, stars);
    updateCheckpointToServer();
    GameData* state = GameData::getInstance();
    // checkpointReward may have saved already, but before the next level was appended; this save
    // takes in that record too.
    state->saveUserDataLocal();
    state->flushUserData();
    return true;
}

// Expects the record to hold its new stars already, with oldStars as they were before the win.
// Without a gain nothing is paid, noted or saved.
void LevelComponent::checkpointReward(CheckPoint* record, Reward& reward, int oldStars) {
    if (record == nullptr || record->m_nStars <= oldStars) {
        return;
    }
    // The balance is credited with the whole of m_nCoin, not just the share added here, so the
    // reward must arrive with 0 silver.
    reward.m_nCoin += getRewardCoin(oldStars, record->m_nStars);
    ResComponent::getInstance()->AddCoin(static_cast<unsigned int>(reward.m_nCoin));
    talkData::getInstance()->createItem("银币", "关卡奖励", std::to_string(reward.m_nCoin));
    GameData::getInstance()->saveUserDataLocal();
}

int LevelComponent::getRewardCoin(int oldStars, int newStars) {
    if (oldStars >= newStars) {
        return 0;
    }
    int coin = 0;
    // Adds each star reached and takes off each star paid before. From 1 to 3 stars that is 150 -
    // 50 = 100. Stars beyond the third bring nothing.
    for (int star = 1; star <= kFullStars; ++star) {
        if (star <= newStars) {
            coin += kStarReward[star - 1];
        }
        if (star <= oldStars) {
            coin -= kStarReward[star - 1];
        }
    }
    return coin;
}

int LevelComponent::getCurrentCheckpointId() const {
    return m_vCheckpoints.empty() ? -1 : m_vCheckpoints.back()->m_nId;
}

int LevelComponent::getNextCheckpointId() const {
    const int newest = getCurrentCheckpointId();
    if (newest == -1) {
        return -1;
    }
    const LevelPointTable* table = LevelPointTable::getCurrent();
    const size_t points = table != nullptr ? table->points().size() : 0;
    // Compares an id with a count, which fits only while the map's levels are numbered 1 to n
    // without gaps. With 40 points, 39 gives 40 and 40 gives -1; without a table the count is 0
    // and the answer -1.
    return static_cast<size_t>(newest) + 1 <= points ? newest + 1 : -1;
}

// Searches by id rather than position. The record stays owned by the list and is gone once the
// list is replaced.
CheckPoint* LevelComponent::getCheckpointFromUserData(int levelId) {
    for (const auto& record : m_vCheckpoints) {
        if (record->m_nId == levelId) {
            return record.get();
        }
    }
    return nullptr;
}

int LevelComponent::getStars() const {
    int stars = 0;
    for (const auto& record : m_vCheckpoints) {
        if (record->m_bStarTotal) {
            stars += record->m_nStars;
        }
    }
    return stars;
}

CheckPoint* LevelComponent::hiddenLevelRecord(int levelId) {
    // The lower bound comes first because an id of 0 or less would turn into a huge index. Level 5
    // is then expected at index 4, and the id found there is compared as well.
    if (levelId < 1 || static_cast<size_t>(levelId) > m_vCheckpoints.size()) {
        return nullptr;
    }
    CheckPoint* record = m_vCheckpoints[static_cast<size_t>(levelId - 1)].get();
    return record->m_nId == levelId ? record : nullptr;
}

// The list is flat: kind, amount, kind, amount. {1, 100, 4, 2} holds two pairs, and drawing k = 1
// reads kind 4 and amount 2, two of tool 1. An odd last number is ignored.
int LevelComponent::grantHiddenReward(const std::vector<int32_t>& rewards) {
    const int pairs = static_cast<int>(rewards.size() / 2);
    if (pairs < 1) {
        return -1;
    }
    const int k = getRandomInt(0, pairs - 1);
    const int kind = rewards[static_cast<size_t>(2 * k)];
    const int amount = rewards[static_cast<size_t>(2 * k + 1)];
    const unsigned int n = static_cast<unsigned int>(amount);
    ResComponent* res = ResComponent::getInstance();
    // Stays null for a kind outside 1 to 6, which keeps such a kind out of the item record below.
    const char* item = nullptr;
    switch (kind) {
    case 1:
        res->AddMoney(n);
        item = "金币";
        break;
    case 2:
        res->AddCoin(n);
        item = "银币";
        break;
    case 3:
        res->AddMacaron1(n);
        item = "马卡龙1";
        break;
    case 4:
        ToolComponent::getInstance()->AddTool(1, n);
        item = "1号道具";
        break;
    case 5:
        ToolComponent::getInstance()->AddTool(2, n);
        item = "2号道具";
        break;
    case 6:
        res->AddMacaron2(n);
        item = "马卡龙2";
        break;
    default:
        break;
    }
    if (item != nullptr) {
        talkData::getInstance()->createItem(item, "隐藏关卡奖励", std::to_string(amount));
    }
    return kind;
}

int LevelComponent::cleanHideLevel(int levelId, bool won) {
    int result = -1;
    CheckPoint* record = hiddenLevelRecord(levelId);
    if (record != nullptr && !record->m_bHideDone) {
        // Set before the outcome is looked at, so a later call for this level finds it done and
        // grants nothing more.
        record->m_bHideDone = true;
        const LevelPoint* point = won ? levelPoint(levelId) : nullptr;
        if (point != nullptr && point->m_pHideLevelInfo != nullptr) {
            result = grantHiddenReward(point->m_pHideLevelInfo->m_vRewards);
        }
    }
    GameData* state = GameData::getInstance();
    state->saveUserDataLocal();
    state->flushUserData();
    return result;
}

int LevelComponent::buyHideLevel(int levelId) {
    const LevelPoint* point = levelPoint(levelId);
    if (point == nullptr || point->m_pHideLevelInfo == nullptr) {
        return kHideLevelRefused;
    }
    // Checked before the price is taken: a bribe of a hidden level already
    // done (or of a level not reached) would take the silver for nothing.
    const CheckPoint* record = hiddenLevelRecord(levelId);
    if (record == nullptr || record->m_bHideDone) {
        return kHideLevelRefused;
    }
    const int price = point->m_pHideLevelInfo->m_nPrice;
    // The silver and the hidden level's result are written together.
    SaveStep step;
    // Nothing has changed yet when this fails, so the hidden level stays open for another try. The
    // price must not be negative, since the cast would make it a huge amount.
    if (!ResComponent::getInstance()->ReduceCoin(static_cast<unsigned int>(price))) {
        return -1;
    }
    // The checks above made sure the record exists and is still open, so this call marks it and
    // goes on to draw the reward.
    const int result = cleanHideLevel(levelId, true);
    talkData::getInstance()->useItem("银币", "隐藏关卡跳关", std::to_string(price));
    talkData::getInstance()->onUseItem(0, price);
    return result;
}

// Takes copies as they come, neither sorting nor checking them. The caller must pass them in level
// order, since hiddenLevelRecord goes by position and the last record counts as the newest level.
// Pointers to earlier records end here.
void LevelComponent::setCheckpointList(const std::vector<CheckPoint>& records) {
    m_vCheckpoints.clear();
    for (const CheckPoint& record : records) {
        addCheckpoint(record);
    }
}

void LevelComponent::addCheckpoint(const CheckPoint& record) {
    m_vCheckpoints.push_back(std::make_unique<CheckPoint>(record));
}

bool LevelComponent::helpUnlockBlock(const std::string& /*text*/) { return true; }

void LevelComponent::unlockBlock(int /*block*/) {}

void LevelComponent::buyBlock(int /*block*/, const std::function<void(bool)>& /*callback*/) {}

bool LevelComponent::isCanUnlockBlock(int /*block*/) { return false; }
