#pragma once
// The sky layer over the piece of a cell: SKY_COVER blocks matching but
// moves with its piece, SKY_LOCK pins the piece.

#include "GameLogic/GameMode/GameModel_TypeCount.h"

class GameModel_ChessCell_Sky : public GameModel_TypeCount {
public:
    GameModel_ChessCell_Sky() = default;
    ~GameModel_ChessCell_Sky() override;
    GameModel_ChessCell_Sky(const GameModel_ChessCell_Sky&) = default;
    GameModel_ChessCell_Sky& operator=(const GameModel_ChessCell_Sky&) = default;
    GameModel_ChessCell_Sky(GameModel_ChessCell_Sky&&) = default;
    GameModel_ChessCell_Sky& operator=(GameModel_ChessCell_Sky&&) = default;
};
