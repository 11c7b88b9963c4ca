/*
 * Compares the player's two macaron balances with a price and picks the feed cost for a pet's
 * current level; a missing cost counts as not affordable.
 */
#include "Scenes/Pet/PetPrices.h"

#include <cstddef>

#include "GameData/GameData.h"
#include "GameData/PetConfigData.h"

namespace {

// The highest pet level: a pet there is fed no more.
constexpr int kTopLevel = 4;

}  // namespace

bool PetPrices::coversMacarons(const Macaron& price) {
    GameData* data = GameData::getInstance();
    return data->getMacaron1() >= price.m_nMacaron1 && data->getMacaron2() >= price.m_nMacaron2;
}

const Macaron* PetPrices::nextFeedCost(const PetConfigData* row, int level) {
    // The negative check must precede the cast, which would turn -1 into a huge index.
    if (row == nullptr || level < 0 || level >= kTopLevel || static_cast<size_t>(level) >= row->m_vFeedCost.size()) {
        return nullptr;
    }
    return &row->m_vFeedCost[static_cast<size_t>(level)];
}

bool PetPrices::canAffordNextFeed(const PetConfigData* row, int level) {
    const Macaron* cost = nextFeedCost(row, level);
    return cost != nullptr && coversMacarons(*cost);
}
