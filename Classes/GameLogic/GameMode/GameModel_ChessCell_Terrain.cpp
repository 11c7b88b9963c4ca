/*
 * Emits the virtual destructor of the cell's bottom part, with defaulted behaviour.
 */
#include "GameLogic/GameMode/GameModel_ChessCell_Terrain.h"

GameModel_ChessCell_Terrain::~GameModel_ChessCell_Terrain() = default;
