/*
 * Resolves a tool id in two steps: the name lookup yields a non-empty name even without a table
 * row, and the sprite lookup builds on that name.
 */
#include "GameLogic/GameMgr_Asset.h"

#include "GameData/GameData.h"
#include "GameData/ToolConfigData.h"
#include "Vesk/Vesk_UI_Helper.h"

std::string GameMgr_Asset::getPropIconPathByID(int toolId) {
    const ToolConfigData* row = GameData::getInstance()->getToolById(toolId);
    return row != nullptr ? row->m_sIcon + ".png" : "icon_daojusuo.png";
}

eng::Sprite* GameMgr_Asset::getPropIconSpriteByID(int toolId) {
    const std::string path = getPropIconPathByID(toolId);
    return path.empty() ? nullptr : Vesk_UI_Helper::createSprite(path, Vesk_UI_Helper::kSpriteFromFrame);
}
