#pragma once
// The ground tile under the piece of a cell (GROUND_TILE); it breaks when a
// piece above it is removed.

#include "GameLogic/GameMode/GameModel_TypeCount.h"

class GameModel_ChessCell_Ground : public GameModel_TypeCount {
public:
    GameModel_ChessCell_Ground() = default;
    ~GameModel_ChessCell_Ground() override;
    GameModel_ChessCell_Ground(const GameModel_ChessCell_Ground&) = default;
    GameModel_ChessCell_Ground& operator=(const GameModel_ChessCell_Ground&) = default;
    GameModel_ChessCell_Ground(GameModel_ChessCell_Ground&&) = default;
    GameModel_ChessCell_Ground& operator=(GameModel_ChessCell_Ground&&) = default;
};
