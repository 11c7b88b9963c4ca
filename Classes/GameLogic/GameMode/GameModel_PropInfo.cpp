/*
 * Holds the out-of-line virtual destructor; copying and moving stay defaulted in the header.
 */
#include "GameLogic/GameMode/GameModel_PropInfo.h"

GameModel_PropInfo::~GameModel_PropInfo() = default;
