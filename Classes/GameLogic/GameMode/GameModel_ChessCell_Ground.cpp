/*
 * Emits the destructor that the ground tile declares as an override.
 */
#include "GameLogic/GameMode/GameModel_ChessCell_Ground.h"

GameModel_ChessCell_Ground::~GameModel_ChessCell_Ground() = default;
