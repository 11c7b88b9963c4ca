// The facade's start-up sequence. It reaches the boss table of the board
// model, which itself builds on the game state, so this source is part of
// the logic library (logic.cmake) rather than the game state's own.

#include "GameData/GameData.h"

#include "GameData/LadderComponent.h"
#include "GameLogic/GameMode/ConfigData.h"
#include "base/Log.h"

void GameData::InitGameData() {
    ENG_LOG("开始加载玩家数据");
    if (ConfigData* bosses = ConfigData::getInstance()) {
        bosses->initConfig();
    }
    // After the player record, the login and the sale shop: the ladder
    // plays left today.
    m_pLadderComponent->getLadderNum();
}
