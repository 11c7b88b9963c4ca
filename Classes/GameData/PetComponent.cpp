/*
 * Joins two sets of data: the pet table read from a file, keyed by id, and the pets the player
 * owns, each with a level, skill power and talent flags. Purchases and upgrades first check both
 * sets, then open a save step, take the price, change the pet and report achievements and
 * analytics. Prices in macarons take two calls: payMissingMacarons covers a shortage with gold and
 * works out what is left to take, and takeMacarons takes it once the pet has changed. Lookups
 * return pointers into these sets, with null for an unknown id.
 */
#include "GameData/PetComponent.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "GameData/ConfigTable.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "platform/UserDefault.h"

namespace {

const char* const kCurrentPetKey = "CurrentPetId";
// readRow indexes cells 0 to 15 without checking, so this count has to grow with any column it
// starts to read.
constexpr size_t kColumns = 16;

int number(const std::string& cell) { return Vesk_Helper::string_atoi(cell, 0); }

std::vector<int> numbers(const std::string& cell) {
    std::vector<int> values;
    Vesk_Helper::string_splitIntNoEmptyTail(cell, values, "|");
    return values;
}

std::vector<std::string> pieces(const std::string& text, const char* separator) {
    std::vector<std::string> list;
    Vesk_Helper::string_splitNoEmptyTail(text, list, separator);
    return list;
}

PetConfigData readRow(const std::vector<std::string>& cells) {
    PetConfigData row;
    row.m_nId = number(cells[0]);
    const std::vector<int> costs = numbers(cells[1]);
    // The flat list is read in pairs: 10|5|20|8 gives the costs (10, 5) and (20, 8). A last number
    // without a partner is dropped.
    for (size_t i = 0; i + 1 < costs.size(); i += 2) {
        row.m_vFeedCost.emplace_back(costs[i], costs[i + 1]);
    }
    // Groups are split by "|" and their numbers by "-", so 1-2|3-4-5 becomes {1, 2} and {3, 4, 5}.
    for (const std::string& group : pieces(cells[2], "|")) {
        std::vector<int> skill;
        Vesk_Helper::string_splitIntNoEmptyTail(group, skill, "-");
        row.m_vSkills.push_back(std::move(skill));
    }
    row.m_nKind = number(cells[3]);
    // A cell of "0" leaves the default price of 0 and 0. A single number sets the first currency
    // and leaves the second at 0.
    if (cells[4] != "0") {
        const std::vector<std::string> price = pieces(cells[4], "|");
        row.m_price = Macaron(price.empty() ? 0 : number(price[0]), price.size() < 2 ? 0 : number(price[1]));
    }
    row.m_nSilverPrice = number(cells[5]);
    row.m_nGoldPrice = number(cells[6]);
    row.m_vMaxSp = numbers(cells[7]);
    row.m_sBubbleKey = cells[8];
    row.m_sOwnedBubbleKey1 = cells[9];
    row.m_sOwnedBubbleKey2 = cells[10];
    row.m_vBattleScores = numbers(cells[11]);
    row.m_vColumn12 = numbers(cells[12]);
    row.m_vTalentPrices = numbers(cells[13]);
    row.m_vColumn14 = numbers(cells[14]);
    row.m_sNameKey = cells[15];
    return row;
}

// The absolute value of a price, as the spending calls take it.
unsigned int charged(int32_t price) { return static_cast<unsigned int>(std::llabs(static_cast<long long>(price))); }

}  // namespace

PetComponent* PetComponent::getInstance() {
    static PetComponent* s_instance = new PetComponent();
    return s_instance;
}

PetComponent::PetComponent() : m_pRes(ResComponent::getInstance()) { ReadPetConfigFile(m_mPetConfig, "pet.txt"); }

PetComponent::~PetComponent() { eng::UserDefault::getInstance()->setIntegerForKey(kCurrentPetKey, m_nCurrentPetId); }

void PetComponent::loadPetConfig(const std::string& fileName) {
    // The old rows have to go first, because the emplace in ReadPetConfigFile would keep them over
    // new rows of the same id. Pointers handed out by getPetById and getPetList end here.
    m_mPetConfig.clear();
    ReadPetConfigFile(m_mPetConfig, fileName);
}

void PetComponent::ReadPetConfigFile(std::map<int, PetConfigData>& table, const std::string& fileName) {
    ConfigTable::readRows(fileName, "pet.txt read error!", kColumns, true,
                          [&table](const std::vector<std::string>& cells) {
                              PetConfigData row = readRow(cells);
                              // The first row of an id wins; a later duplicate is dropped.
                              table.emplace(row.m_nId, std::move(row));
                          });
}

PetConfigData* PetComponent::getPetById(int petId) {
    const auto found = m_mPetConfig.find(petId);
    return found == m_mPetConfig.end() ? nullptr : &found->second;
}

void PetComponent::getPetList(std::vector<PetConfigData*>& list) {
    list.clear();
    for (auto& entry : m_mPetConfig) {
        list.push_back(&entry.second);
    }
}

void PetComponent::getAllPetList(std::vector<PetConfigData*>& list) { getPetList(list); }

void PetComponent::getOwnPetList(std::vector<PetData*>& list) {
    list.clear();
    for (const auto& pet : m_vOwnPets) {
        // Each pet has its own allocation, so these pointers survive the list growing in
        // appendPet. They end when setOwnPetList replaces the pets.
        list.push_back(pet.get());
    }
}

PetData* PetComponent::getPetData(int petId) {
    for (const auto& pet : m_vOwnPets) {
        if (pet->m_nId == petId) {
            return pet.get();
        }
    }
    return nullptr;
}

// Null when the current id is not among the owned pets.
PetData* PetComponent::getCurrentPetData() { return getPetData(m_nCurrentPetId); }

// True means the current pet changed. Choosing the same id again still stores it but returns
// false, and an id that is not owned is refused without storing anything.
bool PetComponent::setCurrentPet(int petId) {
    if (petId == m_nCurrentPetId) {
        eng::UserDefault::getInstance()->setIntegerForKey(kCurrentPetKey, petId);
        return false;
    }
    if (getPetData(petId) == nullptr) {
        return false;
    }
    m_nCurrentPetId = petId;
    eng::UserDefault::getInstance()->setIntegerForKey(kCurrentPetKey, petId);
    return true;
}

void PetComponent::appendPet(int petId) { m_vOwnPets.push_back(std::make_unique<PetData>(petId, 1)); }

bool PetComponent::addNewPet(int petId) {
    if (getPetData(petId) != nullptr) {
        return false;
    }
    appendPet(petId);
    GameData* state = GameData::getInstance();
    // The pet is already appended, so the count includes it: a third pet with id 4 reports "20_3"
    // and then "14_1", the 1 being its starting level.
    state->updateAchieveData("20_" + std::to_string(m_vOwnPets.size()));
    state->updateAchieveData(std::to_string(petId + 10) + "_1");
    state->saveUserDataLocal();
    return true;
}

// Splits a price into what the player has and what gold must replace. Needing 10 and 4 while
// having 7 and 9 gives 3 and 0 missing, and 7 and 4 in taken. Gold alone is spent here, so after
// true the caller still has to pass taken to takeMacarons. taken is filled in even when the result
// is false.
bool PetComponent::payMissingMacarons(const Macaron& need, Macaron& taken, const char* reason) {
    const int have1 = m_pRes->getMacaron1();
    const int have2 = m_pRes->getMacaron2();
    const int missing1 = need.m_nMacaron1 > have1 ? need.m_nMacaron1 - have1 : 0;
    const int missing2 = need.m_nMacaron2 > have2 ? need.m_nMacaron2 - have2 : 0;
    taken = Macaron(need.m_nMacaron1 > have1 ? have1 : need.m_nMacaron1,
                    need.m_nMacaron2 > have2 ? have2 : need.m_nMacaron2);
    const int gold = ResComponent::ChangeMacaronToMoney(missing1, missing2);
    if (!m_pRes->ReduceMoney(static_cast<unsigned int>(gold))) {
        return false;
    }
    talkData* analytics = talkData::getInstance();
    if (gold > 0) {
        analytics->useItem("金币", std::string("兑换马卡龙-") + reason, std::to_string(gold));
    }
    if (missing1 > 0) {
        analytics->createItem("马卡龙1", "金币兑换", std::to_string(missing1));
    }
    if (missing2 > 0) {
        analytics->createItem("马卡龙2", "金币兑换", std::to_string(missing2));
    }
    return true;
}

void PetComponent::takeMacarons(const Macaron& taken, const char* reason) {
    // A negative amount counts as 0 here, since the cast to unsigned would make it enormous.
    m_pRes->ReduceMacaron1(static_cast<unsigned int>(std::max(taken.m_nMacaron1, 0)));
    m_pRes->ReduceMacaron2(static_cast<unsigned int>(std::max(taken.m_nMacaron2, 0)));
    talkData* analytics = talkData::getInstance();
    analytics->useItem("马卡龙1", reason, std::to_string(taken.m_nMacaron1));
    analytics->useItem("马卡龙2", reason, std::to_string(taken.m_nMacaron2));
}

bool PetComponent::buyPet(int petId, int way) {
    const PetConfigData* row = getPetById(petId);
    // Checked before any price is taken: a pet owned already would be paid
    // for and not given.
    if (row == nullptr || row->m_nKind != PetConfigData::kKindBuyable || getPetData(petId) != nullptr) {
        return false;
    }
    // The price and the pet are written together.
    SaveStep step;
    switch (way) {
    case kWayMacaron: {
        Macaron taken;
        // Ownership was checked above, so addNewPet does not refuse once the gold is spent. It
        // asks for a save before the macarons are taken, which is why the step has to be open by
        // now.
        if (!payMissingMacarons(row->m_price, taken, "购买宠物") || !addNewPet(petId)) {
            return false;
        }
        takeMacarons(taken, "购买宠物");
        return true;
    }
    case kWaySilver:
        // The left side pays and the right side gives, so a failed payment never reaches
        // addNewPet.
        return m_pRes->ReduceCoin(charged(row->m_nSilverPrice)) && addNewPet(petId);
    case kWayGold:
        return m_pRes->ReduceMoney(charged(row->m_nGoldPrice)) && addNewPet(petId);
    default:
        return false;
    }
}

bool PetComponent::feedPet(int petId, int /*n*/) {
    PetData* pet = getPetData(petId);
    const PetConfigData* row = getPetById(petId);
    // The current level is itself the index of the next cost: a pet at level 1 pays entry 1, the
    // second pair, and entry 0 belongs to level 0. A level without an entry cannot be fed, even
    // below the maximum.
    if (pet == nullptr || row == nullptr || pet->m_nLevel >= kMaxLevel || pet->m_nLevel < 0 ||
        static_cast<size_t>(pet->m_nLevel) >= row->m_vFeedCost.size()) {
        return false;
    }
    // The gold, the macarons and the new level are written together.
    SaveStep step;
    Macaron taken;
    if (!payMissingMacarons(row->m_vFeedCost[static_cast<size_t>(pet->m_nLevel)], taken, "升级宠物")) {
        return false;
    }
    // Raised once the gold part is paid, and before the achievement code is built, so pet 4 going
    // from level 2 to 3 reports "14_3".
    ++pet->m_nLevel;
    takeMacarons(taken, "升级宠物");
    GameData* state = GameData::getInstance();
    state->updateAchieveData(std::to_string(petId + 10) + "_" + std::to_string(pet->m_nLevel));
    state->saveUserDataLocal();
    return true;
}

bool PetComponent::addCurrentPetSp(int amount, int petId) {
    // An id of 0 stands for the current pet.
    PetData* pet = petId == 0 ? getCurrentPetData() : getPetData(petId);
    const PetConfigData* row = pet != nullptr ? getPetById(pet->m_nId) : nullptr;
    if (row == nullptr) {
        return false;
    }
    const int64_t power = static_cast<int64_t>(pet->m_nSkillPower) + amount;
    // Capped at the maximum for the pet's level: 90 plus 20 with a maximum of 100 gives 100. The
    // sum is made in 64 bits so that it cannot overflow before the cap.
    pet->m_nSkillPower = static_cast<int32_t>(std::min<int64_t>(power, row->getMaxSpByLevel(pet->m_nLevel)));
    return true;
}

bool PetComponent::clearCurrentPetSp(int petId) {
    PetData* pet = petId == 0 ? getCurrentPetData() : getPetData(petId);
    if (pet == nullptr) {
        return false;
    }
    pet->m_nSkillPower = 0;
    return true;
}

int PetComponent::getPetBattleScore(int petId) {
    const PetData* pet = getPetData(petId);
    const PetConfigData* row = getPetById(petId);
    // Scores are counted from level 1, unlike the feed costs: level 3 needs at least three scores
    // and reads index 2. A level outside the list scores 0.
    if (pet == nullptr || row == nullptr || pet->m_nLevel < 1 ||
        static_cast<size_t>(pet->m_nLevel) > row->m_vBattleScores.size()) {
        return 0;
    }
    return row->m_vBattleScores[static_cast<size_t>(pet->m_nLevel - 1)];
}

// k counts from 1. The skill's numbers are appended without clearing the list, unlike in the list
// getters above, and an unknown pet or a k out of range leaves the list as it was.
void PetComponent::getPetSkillCom(std::vector<int>& list, int petId, int k) {
    const PetConfigData* row = getPetById(petId);
    if (row == nullptr || k < 1 || static_cast<size_t>(k) > row->m_vSkills.size()) {
        return;
    }
    const std::vector<int>& skill = row->m_vSkills[static_cast<size_t>(k - 1)];
    list.insert(list.end(), skill.begin(), skill.end());
}

namespace {

// Returns the address of the flag inside the pet, so callers can read or set it. Null doubles as
// the range check for the talent number.
bool* talentFlag(PetData& pet, int talent) {
    switch (talent) {
    case 1:
        return &pet.m_bTalent1;
    case 2:
        return &pet.m_bTalent2;
    case 3:
        return &pet.m_bTalent3;
    default:
        return nullptr;
    }
}

}  // namespace

bool PetComponent::buyPetTalent(int petId, int talent) {
    PetData* pet = getPetData(petId);
    const PetConfigData* row = getPetById(petId);
    // Checked before the price is taken: a talent outside 1 to 3, or one
    // bought already, would be paid for and not given.
    const bool* flag = pet != nullptr ? talentFlag(*pet, talent) : nullptr;
    // A flag that is not null proves the talent is 1 to 3, so the index talent - 1 below starts at
    // 0. The last test makes sure the row has a price for it.
    if (flag == nullptr || *flag || row == nullptr || static_cast<size_t>(talent) > row->m_vTalentPrices.size()) {
        return false;
    }
    const int price = row->m_vTalentPrices[static_cast<size_t>(talent - 1)];
    // The price and the talent are written together.
    SaveStep step;
    // addPetTalent looks up the same pet and flag that were checked above, so it does not refuse
    // after the gold is taken.
    if (!m_pRes->ReduceMoney(static_cast<unsigned int>(price)) || !addPetTalent(petId, talent)) {
        return false;
    }
    talkData::getInstance()->useItem("金币", "购买天赋", std::to_string(price));
    // Counted after the flag is set, so this pet is included. The number is of pets, not talents:
    // a second talent on the same pet reports the same code again.
    GameData::getInstance()->updateAchieveData("21_" + std::to_string(getBuyTalentPetNum()));
    return true;
}

// Gives the talent without a price. Giving one the pet already has also succeeds and saves again.
bool PetComponent::addPetTalent(int petId, int talent) {
    PetData* pet = getPetData(petId);
    bool* flag = pet != nullptr ? talentFlag(*pet, talent) : nullptr;
    if (flag == nullptr) {
        return false;
    }
    *flag = true;
    GameData::getInstance()->saveUserDataLocal();
    return true;
}

int PetComponent::getBuyTalentPetNum() const {
    return static_cast<int>(std::count_if(m_vOwnPets.begin(), m_vOwnPets.end(), [](const auto& pet) {
        // A pet with two or three talents still counts once.
        return pet->m_bTalent1 || pet->m_bTalent2 || pet->m_bTalent3;
    }));
}

// Replaces the owned pets with copies, without saving or reporting achievements. The current pet
// id is left alone, so getCurrentPetData returns null if the new list lacks it.
void PetComponent::setOwnPetList(const std::vector<PetData>& pets) {
    m_vOwnPets.clear();
    for (const PetData& pet : pets) {
        m_vOwnPets.push_back(std::make_unique<PetData>(pet));
    }
}
