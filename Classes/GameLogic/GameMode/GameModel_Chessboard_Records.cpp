/*
 * Builds effect records and collects them in m_vAniInfos, where addAniInfo merges a repeated
 * position and kind into the known record and keeps the earlier delay.
 */
#include "GameLogic/GameMode/GameModel_Chessboard.h"

#include <algorithm>

GameModel_AniInfo GameModel_Chessboard::createAniInfo(int x, int y, int kind, int delay) {
    GameModel_AniInfo info;
    // Position and kind are narrowed to bytes.
    info.m_nX = static_cast<uint8_t>(x);
    info.m_nY = static_cast<uint8_t>(y);
    info.m_nKind = static_cast<uint8_t>(kind);
    info.m_nDelay = delay;
    return info;
}

void GameModel_Chessboard::addAniInfo(const GameModel_AniInfo& info) {
    for (GameModel_AniInfo& known : m_vAniInfos) {
        if (known.m_nX == info.m_nX && known.m_nY == info.m_nY && known.m_nKind == info.m_nKind) {
            known.m_nDelay = std::min(known.m_nDelay, info.m_nDelay);
            return;
        }
    }
    m_vAniInfos.push_back(info);
}
