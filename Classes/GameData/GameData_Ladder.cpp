// The facade's ladder forwarders: each one call of the ladder component.

#include "GameData/GameData.h"
#include "GameData/LadderComponent.h"

// Like the other forwarders here, this uses the component without a null check, so the component
// must exist before any ladder call reaches the facade.
void GameData::getLadderData() { m_pLadderComponent->getLadderData(); }

bool GameData::startLadderLevel(int type) { return m_pLadderComponent->startLadderLevel(type); }

bool GameData::endLadderLevel(int score) { return m_pLadderComponent->endLadderLevel(score); }

int GameData::getLadderReward() { return m_pLadderComponent->getLadderReward(); }

int GameData::startTurntable() { return m_pLadderComponent->startTurntable(); }

bool GameData::getTurntableReward(int index) { return m_pLadderComponent->getTurntableReward(index); }

int GameData::getBuyTurntableMoney() { return m_pLadderComponent->getBuyTurntableMoney(); }

int GameData::getJJCTime() { return m_pLadderComponent->getJJCTime(); }

int GameData::getRank() { return m_pLadderComponent->getRank(); }

LadderConfigData* GameData::getLadderConfig(int rank) { return m_pLadderComponent->getLadderConfig(rank); }

int GameData::getRankConfigSize() { return m_pLadderComponent->getRankConfigSize(); }

// Reads the component's field directly, so a change to how the component keeps this number must
// also be made here.
int GameData::getTurntableNum() const { return m_pLadderComponent->m_nTurntableNum; }

// The vector is returned by value but holds pointers: reordering it leaves the component's list
// alone, while editing an entry changes the shared RankData.
std::vector<RankData*> GameData::getLadderRankData() const { return m_pLadderComponent->getLadderRankData(); }
