#pragma once
// The pet screens on a running game: the map family's fixture (the screen
// fixture with the guide and view helpers) with the player's pets and
// balances set as a test needs them, the pet guides finished unless a test
// wants them, and the screens these dialogs open by name (the shops, the
// trial, the talent panel, the map) stood in for by recording views.

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetComponent.h"
#include "GameData/PetData.h"
#include "MapScreenTest.h"
#include "support/RecordingView.h"

namespace orbis::test {

class PetScreenTest : public MapScreenTest {
protected:
    using MapScreenTest::MapScreenTest;

    void SetUp() override {
        MapScreenTest::SetUp();
        for (const char* name : {"GameView_FirstBuy", "GameView_Market", "PetTrialLayer", "PetTalentPanel"}) {
            RecordingView::registerAs(name);
        }
        RecordingView::clearJournal();
    }

    // The pet guides count as finished, so that they do not start.
    static void finishPetGuides() { finishGuides({24, 25}); }
    // The player owns the pet at that level (a new player owns pet 1 at 1).
    static void own(int petId, int level) {
        PetComponent::getInstance()->addNewPet(petId);
        GameData::getInstance()->getPetData(petId)->m_nLevel = level;
    }
    static int levelOf(int petId) {
        const PetData* pet = GameData::getInstance()->getPetData(petId);
        return pet != nullptr ? pet->m_nLevel : 0;
    }
    // The balances as (gold, silver, macaron 1, macaron 2).
    static std::vector<int> balances() {
        GameData* data = GameData::getInstance();
        return {data->getMoney(), data->getCoin(), data->getMacaron1(), data->getMacaron2()};
    }
    // The payloads of a notification since the last clear of the bus.
    std::vector<std::string> payloadsOf(const std::string& name) {
        std::vector<std::string> payloads;
        for (const BusRecorder::Post& post : bus().postsOf(name)) {
            payloads.push_back(post.payload);
        }
        return payloads;
    }
};

}  // namespace orbis::test
