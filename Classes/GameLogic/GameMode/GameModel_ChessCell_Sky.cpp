/*
 * Emits the destructor that the sky layer declares as an override.
 */
#include "GameLogic/GameMode/GameModel_ChessCell_Sky.h"

GameModel_ChessCell_Sky::~GameModel_ChessCell_Sky() = default;
