/*
 * Runs a chain of levels: it picks a level and a block list for each, doubles the reward from one
 * to the next and keeps the stored count of plays. startDreamBattle begins a chain, goToNextLevel
 * moves it on and finishDreamBattle clears it. Scene id and scene level form the key of a table
 * row, so both must be set before the row or its blocks are looked up. Levels and block lists are
 * drawn from shuffled bags.
 */
#include "GameData/DreamComponent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_PlatformRand.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kSceneLevels = 3;

std::vector<int> numbers(const std::string& cell) {
    std::vector<int> values;
    Vesk_Helper::string_splitIntNoEmptyTail(cell, values, "|");
    return values;
}

// An amount as the currency operations take it; nothing for a negative one.
unsigned int amountOf(int n) { return n > 0 ? static_cast<unsigned int>(n) : 0u; }

}  // namespace

DreamComponent* DreamComponent::getInstance() {
    static DreamComponent* s_instance = new DreamComponent();
    return s_instance;
}

DreamComponent::DreamComponent() : m_pRes(ResComponent::getInstance()) { initDreamBattleData(); }

void DreamComponent::initDreamBattleData() {
    m_nSceneId = getDreamSceneId();
    m_nLevelNum = 1;
    m_nLastLevelLeftSteps = 0;
    m_nReward = 0;
    readDreamConfig();
    updateDreamData();
}

// Position i swaps with a random j from 0 to i, so every value can reach every place. With fewer
// than two values no random number is drawn.
template <class T>
void DreamComponent::randShuffle(std::vector<T>& values) {
    for (size_t i = 1; i < values.size(); ++i) {
        const size_t j = static_cast<size_t>(Vesk_PlatformRand::rand()) % (i + 1);
        if (i != j) {
            std::swap(values[i], values[j]);
        }
    }
}

void DreamComponent::readDreamConfig() {
    m_mDreamConfig.clear();
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(kTableFile, lines)) {
        return;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        Vesk_Helper::string_splitNoEmptyTail(lines[i], cells, ",");
        // The first row of a key wins; later duplicates are skipped.
        if (cells.empty() || m_mDreamConfig.count(cells[0]) != 0) {
            continue;
        }
        DreamConfigData row;
        row.m_sKey = cells[0];
        row.m_nSteps = cells.size() > 1 ? Vesk_Helper::string_atoi(cells[1], 0) : 0;
        if (cells.size() > 2) {
            std::vector<int> values = numbers(cells[2]);
            if (values.size() >= 3) {
                row.m_vValues = std::move(values);
            }
        }
        for (size_t column = 3; column < cells.size(); ++column) {
            row.m_vBlockLists.push_back(numbers(cells[column]));
        }
        m_mDreamConfig.emplace(row.m_sKey, std::move(row));
    }
}

int DreamComponent::getDreamSceneId() {
    const time_t now = Vesk_Helper::time_now();
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 1;
    }
    // tm_wday counts from Sunday as 0, so Sunday becomes scene 7 and Monday to Saturday stay 1 to
    // 6.
    return local.tm_wday == 0 ? 7 : local.tm_wday;
}

void DreamComponent::storePlays(int plays) {
    m_nDreamNum = plays;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setIntegerForKey(kPlaysKey, plays);
    settings->flush();
}

void DreamComponent::updateDreamData() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    m_nDreamNum = settings->getIntegerForKey(kPlaysKey, kPlaysUnset);
    if (m_nDreamNum == kPlaysUnset) {
        storePlays(kDailyPlays);
    }
    const time_t now = Vesk_Helper::time_now();
    const time_t last = settings->getIntegerForKey(kResetTimeKey, 0);
    // The daily number replaces the count: unused plays are lost, and a count pushed below zero by
    // purchases starts over.
    if (last == 0 || !Vesk_Helper::time_isSameDay(&now, &last)) {
        settings->setIntegerForKey(kResetTimeKey, static_cast<int>(now));
        storePlays(kDailyPlays);
    }
}

int DreamComponent::getBuyDreamNumCoin() const {
    if (m_nDreamNum > 0) {
        return 0;
    }
    // Each bought play lowers the count by one, so the price climbs: kPlayPrice at 0 plays, twice
    // that at -1, three times at -2.
    const int64_t price = (1 - static_cast<int64_t>(m_nDreamNum)) * kPlayPrice;
    return static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int>::max()));
}

bool DreamComponent::reduceDreamNum() {
    if (m_nDreamNum >= 1) {
        storePlays(m_nDreamNum - 1);
        return true;
    }
    const int price = getBuyDreamNumCoin();
    // The silver and the play it buys are written together.
    SaveStep step;
    // A refusal returns before the analytics call and the play count are reached.
    if (!m_pRes->ReduceCoin(static_cast<unsigned int>(price))) {
        return false;
    }
    talkData::getInstance()->useItem("银币", "梦境-购买Play次数", std::to_string(price));
    storePlays(m_nDreamNum - 1);
    return true;
}

// The blocks come last because their key needs the new scene id and level. goToNextLevel keeps
// this scene, so a chain that runs past midnight stays on it.
void DreamComponent::startDreamBattle() {
    m_nSceneId = getDreamSceneId();
    m_nSceneLevel = getRndLevelId();
    m_nLevelNum = 1;
    m_nLastLevelLeftSteps = 0;
    m_nReward = kFirstReward;
    m_vCurBlocks = getCurBlockConfigData();
}

void DreamComponent::goToNextLevel(int movesLeft) {
    ++m_nLevelNum;
    // Doubled in 64 bits and capped before the cast, so a long chain cannot overflow.
    m_nReward = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_nReward) * 2, kRewardCap));
    m_nLastLevelLeftSteps = movesLeft;
    m_nSceneLevel = getRndLevelId();
    m_vCurBlocks = getCurBlockConfigData();
}

void DreamComponent::finishDreamBattle() {
    m_nLevelNum = 1;
    m_nLastLevelLeftSteps = 0;
    m_nReward = 0;
    // Otherwise the next battle would go on with the levels left over. The block bags are kept
    // from battle to battle.
    m_vLevelBag.clear();
}

std::string DreamComponent::getSceneLevelId() const {
    char key[32];
    // Scene 5 with level 2 gives "502", matched against the table's first column.
    std::snprintf(key, sizeof(key), "%d%02d", m_nSceneId, m_nSceneLevel);
    return key;
}

int DreamComponent::getOriginalSteps() {
    const DreamConfigData* row = getCurDreamConfigData();
    return row != nullptr ? row->m_nSteps : 0;
}

DreamConfigData* DreamComponent::getCurDreamConfigData() {
    const auto found = m_mDreamConfig.find(getSceneLevelId());
    return found == m_mDreamConfig.end() ? nullptr : &found->second;
}

// Draws from one bag per key. With lists A, B and C, the first call shuffles them, returns one and
// keeps two; the third returns the last and refills the bag with all three. A bag therefore stays
// empty only for a key without lists.
std::vector<int> DreamComponent::getCurBlockConfigData() {
    const std::string key = getSceneLevelId();
    const DreamConfigData* row = getCurDreamConfigData();
    const auto bag = m_mBlockBags.find(key);
    std::vector<int> result;
    if (bag != m_mBlockBags.end()) {
        if (bag->second.empty()) {
            // A row without block lists.
            return result;
        }
        result = bag->second.front();
        bag->second.erase(bag->second.begin());
        if (!bag->second.empty()) {
            return result;
        }
    }
    // The key's first draw, or its bag just emptied: all its lists again.
    std::vector<std::vector<int>> refill = row != nullptr ? row->m_vBlockLists : std::vector<std::vector<int>>{};
    randShuffle(refill);
    // Only a key's first draw takes its result here; after an emptied bag the result is already
    // set and the refill stays whole.
    if (bag == m_mBlockBags.end() && !refill.empty()) {
        result = refill.front();
        refill.erase(refill.begin());
        // A row of one list: its bag is refilled at once, so the next level
        // draws it again.
        if (refill.empty()) {
            refill = row->m_vBlockLists;
        }
    }
    m_mBlockBags[key] = std::move(refill);
    return result;
}

// Levels 1 to 3 each come up once before the bag is refilled, but a new bag may begin with the
// level just played.
int DreamComponent::getRndLevelId() {
    if (m_vLevelBag.empty()) {
        for (int level = 1; level <= kSceneLevels; ++level) {
            m_vLevelBag.push_back(level);
        }
        randShuffle(m_vLevelBag);
        randShuffle(m_vLevelBag);
    }
    const int level = m_vLevelBag.front();
    m_vLevelBag.erase(m_vLevelBag.begin());
    return level;
}

void DreamComponent::addBattleReward(int n) {
    const int64_t reward = static_cast<int64_t>(m_nReward) + n;
    // Held only to the int range here; kRewardCap applies at the next goToNextLevel.
    m_nReward =
        static_cast<int>(std::clamp<int64_t>(reward, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void DreamComponent::getDreamReward(int n) {
    m_pRes->AddMacaron1(amountOf(n));
    talkData::getInstance()->createItem("马卡龙1", "梦境奖励", std::to_string(n));
}

bool DreamComponent::buyDreamReward(int n) {
    // One unit for every full 20 of the reward, at least 1: n = 50 costs 2 and n = 10 costs 1.
    const int price = std::max(n / 20, 1);
    // The price and what it buys are written together.
    SaveStep step;
    if (!m_pRes->ReduceMoney(static_cast<unsigned int>(price))) {
        return false;
    }
    talkData::getInstance()->useItem("金币", "梦境-失败购买奖励", std::to_string(price));
    m_pRes->AddMacaron1(amountOf(n));
    return true;
}
