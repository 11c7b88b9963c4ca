#pragma once
// The player's pets: the pet table read from "pet.txt", the pets owned
// (level 1 to 4, skill power, three talents) and the current pet, the one
// taken into levels (kept in the stored setting "CurrentPetId"). Gives
// pets, sells them for macarons, silver or gold, feeds them a level up for
// macarons (the missing ones paid in gold) and sells talents for gold. One
// instance for the whole program.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/Macaron.h"
#include "GameData/PetConfigData.h"
#include "GameData/PetData.h"

class ResComponent;

class PetComponent : public DataComponent {
public:
    // Created on first use (reading "pet.txt"), never released.
    static PetComponent* getInstance();

    static constexpr int kMaxLevel = 4;
    // Ways of buyPet.
    static constexpr int kWayMacaron = 1;
    static constexpr int kWaySilver = 2;
    static constexpr int kWayGold = 3;

    // Reads a pet table (found through the search paths) into `table`: the
    // header fixes the columns (at least the sixteen a row is read from), a
    // later line with another cell count is skipped, the first row of an
    // id wins; a file under three lines, or a narrower header, reads
    // nothing. Each problem logs "pet.txt read error!".
    static void ReadPetConfigFile(std::map<int, PetConfigData>& table, const std::string& fileName);

    // The table row of a pet; null for an id not in the table.
    PetConfigData* getPetById(int petId);
    // Empty the list, then every row in ascending pet id.
    void getPetList(std::vector<PetConfigData*>& list);
    void getAllPetList(std::vector<PetConfigData*>& list);
    // Empty the list, then every owned pet in the order gained.
    void getOwnPetList(std::vector<PetData*>& list);
    // The owned pet of an id; null when not owned.
    PetData* getPetData(int petId);
    // The owned pet that is the current pet; null for none.
    PetData* getCurrentPetData();
    int getCurrentPetId() const { return m_nCurrentPetId; }
    // No current pet, as at a new start (for the tests' reset).
    void clearCurrentPet() { m_nCurrentPetId = 0; }

    // Makes an owned pet the current pet and stores it: true. The current
    // pet again: stored again, false. A pet not owned: false, no change.
    bool setCurrentPet(int petId);
    // Gives a pet at level 1 (achievement codes 20 with the number owned,
    // then id + 10 with 1, both direct); false when it is owned already.
    bool addNewPet(int petId);
    // Buys a pet of price kind 2 not owned yet: way 1 for its macaron price
    // (missing macarons in gold), 2 for its silver price, 3 for its gold
    // price. False, and nothing taken, for any other pet or way, or when
    // the price cannot be paid.
    bool buyPet(int petId, int way);
    // Feeds an owned pet below level 4 one level up for the feed cost of
    // its level, the missing macarons paid in gold (a 0-gold payment posts
    // its codes too); achievement code id + 10 with the new level. n is not
    // used.
    bool feedPet(int petId, int n);
    // Skill power of an owned pet (0: the current pet), kept within the
    // capacity of its level; false without the pet or its row.
    bool addCurrentPetSp(int amount, int petId);
    bool clearCurrentPetSp(int petId);
    // The battle-score bonus of an owned pet at its level; 0 otherwise.
    int getPetBattleScore(int petId);
    // Appends skill list k (from 1) of the pet's row; nothing for k outside
    // the lists. The list is not emptied.
    void getPetSkillCom(std::vector<int>& list, int petId, int k);
    // Buys talent 1, 2 or 3 of an owned pet for its gold price (achievement
    // code 21 with the pets that have a talent). False, and nothing taken,
    // for another talent, one bought already, a pet not owned or a talent
    // without price.
    bool buyPetTalent(int petId, int talent);
    // Sets talent 1, 2 or 3 of an owned pet and saves.
    bool addPetTalent(int petId, int talent);
    // Owned pets with at least one talent.
    int getBuyTalentPetNum() const;

    // The table read anew (the constructor reads "pet.txt"), or set row by
    // row (a row of a known id replaces it).
    void loadPetConfig(const std::string& fileName);
    void setPetConfig(const PetConfigData& row) { m_mPetConfig[row.m_nId] = row; }
    void clearPetConfig() { m_mPetConfig.clear(); }
    // The owned pets as the player record holds them.
    void setOwnPetList(const std::vector<PetData>& pets);

private:
    PetComponent();
    ~PetComponent() override;

    // Takes the gold for the macarons of `need` the player lacks; false
    // when the gold is short. `taken` is what the balances cover.
    bool payMissingMacarons(const Macaron& need, Macaron& taken, const char* reason);
    void takeMacarons(const Macaron& taken, const char* reason);
    void appendPet(int petId);

    ResComponent* m_pRes = nullptr;
    std::vector<std::unique_ptr<PetData>> m_vOwnPets;
    int m_nCurrentPetId = 0;
    std::map<int, PetConfigData> m_mPetConfig;
};
