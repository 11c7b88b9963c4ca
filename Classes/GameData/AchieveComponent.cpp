/*
 * Keeps the progress of the achievements and pays their gold. A code reaches updateAchieveData,
 * changes the progress of one record and moves its reached count past the targets now met;
 * collectAchieveReward later pays one stage and moves the collected count. The two counts are
 * independent: the reached count serves the announcements, while payment compares the progress
 * itself with the next target. Table rows and records are joined by id alone, so a record without
 * a row still gathers progress but is neither announced nor paid. Both paths save the player
 * record before they post the update.
 */
#include "GameData/AchieveComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "GameData/ConfigTable.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

namespace {

// The row reader below indexes cells 0 to 5, so this must grow with each further cell it reads.
constexpr size_t kColumns = 6;
constexpr int kStarsAchievement = 24;

int number(const std::string& text) { return Vesk_Helper::string_atoi(text, 0); }

// The cell "10|50|100" gives the list 10, 50, 100, one entry per stage.
std::vector<int32_t> numbers(const std::string& cell) {
    std::vector<int> values;
    Vesk_Helper::string_splitIntNoEmptyTail(cell, values, "|");
    return std::vector<int32_t>(values.begin(), values.end());
}

// Achievements whose code carries the new progress itself: a pet's level,
// the pets owned, the pets with a talent and the level reached.
bool replacesProgress(int id) { return (id >= 11 && id <= 16) || id == 20 || id == 21 || id == 23; }

}  // namespace

AchieveComponent* AchieveComponent::getInstance() {
    static AchieveComponent* s_instance = new AchieveComponent();
    return s_instance;
}

// Fetching the two components creates them on first use, so they exist before this one does. The
// listener is registered here and nowhere else, and loading another table later leaves it in
// place.
AchieveComponent::AchieveComponent() : m_pRes(ResComponent::getInstance()), m_pLevel(LevelComponent::getInstance()) {
    ReadAchieveConfigFile(m_mAchieveConfig, "achieve.txt");
    addNotifyListener("notify_achieve_target", this, static_cast<NotifyHandler>(&AchieveComponent::updateAchieveData));
}

// The clearing is needed because the reader keeps a row that is already there; without it the old
// rows would win over the new ones. A file that gives no rows leaves the table empty. The records
// are not touched.
void AchieveComponent::loadAchieveConfig(const std::string& fileName) {
    m_mAchieveConfig.clear();
    ReadAchieveConfigFile(m_mAchieveConfig, fileName);
}

void AchieveComponent::ReadAchieveConfigFile(std::map<int, AchieveConfig>& table, const std::string& fileName) {
    ConfigTable::readRows(Vesk_IO::file_get_cfgPath(fileName), "achieve.txt read error!", kColumns, false,
                          [&table](const std::vector<std::string>& cells) {
                              AchieveConfig row;
                              row.m_nId = number(cells[0]);
                              row.m_nSpare = number(cells[1]);
                              row.m_sTitleKey = cells[2];
                              row.m_sTipsKey = cells[3];
                              row.m_vTargets = numbers(cells[4]);
                              row.m_vRewards = numbers(cells[5]);
                              table.emplace(row.m_nId, std::move(row));
                          });
}

// Meant for an empty list: a second call would append a second set of records, which
// findAchieveData would not reach because it stops at the first match. Achievement 24 starts with
// its stars but with 0 stages reached, so targets it has already passed are announced when its
// next code arrives.
void AchieveComponent::init() {
    for (const auto& entry : m_mAchieveConfig) {
        const int progress = entry.first == kStarsAchievement ? m_pLevel->getStars() : 0;
        m_vAchieveData.push_back(std::make_unique<AchieveData>(entry.first, progress, 0, 0));
    }
}

void AchieveComponent::updateAchieveData(const std::string& code) {
    ENG_LOG("成就数据:%s", code.c_str());
    std::vector<std::string> fields;
    Vesk_Helper::string_splitNoEmptyTail(code, fields, "_");
    if (fields.size() < 2) {
        return;
    }
    const int id = number(fields[0]);
    const int amount = number(fields[1]);
    AchieveData* record = findAchieveData(id);
    if (record == nullptr) {
        return;
    }
    if (replacesProgress(id)) {
        // The new value may be lower than the old one. The reached count does not go back with it,
        // but isAchieveCanCollect looks at the present progress.
        record->m_nProgress = amount;
    } else {
        // A running total stops at the largest value the record holds.
        const int64_t total = static_cast<int64_t>(record->m_nProgress) + amount;
        record->m_nProgress = static_cast<int32_t>(
            std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    if (const AchieveConfig* row = getAchieveById(id)) {
        for (size_t stage = 0; stage < row->m_vTargets.size(); ++stage) {
            // The second condition counts the stages in order and announces each one once. With
            // targets 5, 10 and 20, nothing reached and a progress of 10, stage 0 raises the count
            // to 1, stage 1 raises it to 2, and stage 2 fails on its target, so one code posts two
            // notifications.
            if (row->m_vTargets[stage] <= record->m_nProgress && static_cast<int32_t>(stage) == record->m_nReached) {
                postNotify("notify_get_achieve", std::to_string(id), false);
                ++record->m_nReached;
            }
        }
    }
    GameData::getInstance()->saveUserDataLocal();
    postNotify("notify_achieve_update", std::to_string(id), false);
}

bool AchieveComponent::collectAchieveReward(int id) {
    AchieveData* record = findAchieveData(id);
    if (!isAchieveCanCollect(record)) {
        return false;
    }
    // The check above has ruled out a missing record, a missing row and a negative collected
    // count, so all three are used from here on without further tests. With rewards 10, 20 and 50
    // and one stage collected, this call pays 20.
    const AchieveConfig* row = getAchieveById(id);
    const size_t stage = static_cast<size_t>(record->m_nCollected);
    // The gold and the collected stage are written together.
    SaveStep step;
    // A stage the table gives no reward for is collected and pays nothing.
    if (stage < row->m_vRewards.size()) {
        const int reward = row->m_vRewards[stage];
        m_pRes->AddMoney(static_cast<unsigned int>(reward));
        talkData::getInstance()->createItem("金币", "成就奖励", std::to_string(reward));
    }
    ++record->m_nCollected;
    GameData::getInstance()->saveUserDataLocal();
    postNotify("notify_achieve_update", std::to_string(id), false);
    return true;
}

// Accepts null. Once every target has been collected the count equals the number of targets, and
// the answer stays false.
bool AchieveComponent::isAchieveCanCollect(const AchieveData* record) {
    const AchieveConfig* row = record != nullptr ? getAchieveById(record->m_nId) : nullptr;
    if (row == nullptr || record->m_nCollected < 0 ||
        static_cast<size_t>(record->m_nCollected) >= row->m_vTargets.size()) {
        return false;
    }
    return record->m_nProgress >= row->m_vTargets[static_cast<size_t>(record->m_nCollected)];
}

// Counts achievements, not stages: one with three unpaid stages counts once.
int AchieveComponent::getCompleteNum() {
    return static_cast<int>(std::count_if(m_vAchieveData.begin(), m_vAchieveData.end(),
                                          [this](const auto& record) { return isAchieveCanCollect(record.get()); }));
}

// The pointers lead into the table itself and end when it is cleared or loaded anew.
void AchieveComponent::getAchieveConfigList(std::vector<AchieveConfig*>& list) {
    list.clear();
    for (auto& entry : m_mAchieveConfig) {
        list.push_back(&entry.second);
    }
}

AchieveConfig* AchieveComponent::getAchieveById(int id) {
    const auto found = m_mAchieveConfig.find(id);
    return found == m_mAchieveConfig.end() ? nullptr : &found->second;
}

void AchieveComponent::getAchieveDataList(std::vector<AchieveData*>& list) {
    for (const auto& record : m_vAchieveData) {
        list.push_back(record.get());
    }
}

// The record is held by its own pointer, so the result survives additions to the list, but not
// setAchieveDataList.
AchieveData* AchieveComponent::findAchieveData(int id) {
    for (const auto& record : m_vAchieveData) {
        if (record->m_nId == id) {
            return record.get();
        }
    }
    return nullptr;
}

// Copies the records as they come, without comparing their ids with the table. Pointers handed out
// earlier are invalid afterwards.
void AchieveComponent::setAchieveDataList(const std::vector<AchieveData>& records) {
    m_vAchieveData.clear();
    for (const AchieveData& record : records) {
        m_vAchieveData.push_back(std::make_unique<AchieveData>(record));
    }
}
