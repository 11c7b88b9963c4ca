#pragma once
// The game's model: the framework's configuration and language strings,
// plus the game configuration file named in "vesk.cfg" (default "game.cfg"):
// how many map pictures and animation armatures the loading step requests,
// the highest level the map shows, the battle background of each map id
// and the resource version.

#include <cstdint>
#include <string>
#include <vector>

#include "GameData/PropInfoList.h"
#include "Vesk/Abs_Vesk_GameModel.h"

class GameModel : public Abs_Vesk_GameModel {
public:
    GameModel();
    ~GameModel() override;

    // Reads the game configuration from the configuration folder of the
    // writable directory. False, with "load game cfg failure!" and every
    // value kept, when the file cannot be read or parsed or has no "map".
    // A key of the wrong type keeps its value; a list present is replaced.
    bool onLoadCfg(const std::string& name) override;
    void onLoadGameRecord() override;

    // The battle background scene of a map id: the first (bound, scene)
    // pair of the table whose bound reaches the id; 1 when none does.
    int getBattleSceneIdByMapID(int mapId) const;

    // Rebuilds the booster list from the player's usable tools (the play
    // screen, when it builds or continues a level).
    void func_freshPropInfo();
    // Spends one unit of a tool during a level; the game state's answer.
    bool prop_using(int toolId);

    // The counts are kept within 0 to this (the configuration lives where
    // downloaded files are written); the highest map level within 16 bits.
    static constexpr int kMaxConfiguredCount = 256;
    // The animation counts without a configuration.
    static constexpr int kDefaultAniItemCount = 12;
    static constexpr int kDefaultEffectItemCount = 12;
    static constexpr int kDefaultBgAniItemCount = 7;

    // The one model, from its construction until the application object
    // deletes it.
    static GameModel* csp_instance;

    uint16_t m_nMapCount = 1;                          // "map" / "count": pictures "map_%d.jpg" from 1
    uint16_t m_nMapDir = 0;                            // "map" / "dir"
    uint16_t m_nMapMaxId = 1;                          // "map" / "maxid": highest level on the map
    std::vector<int> m_vBossList;                      // "boss"
    std::vector<int> m_vBattleSceneIds;                // "map_bg_id": (highest map id, scene) pairs
    int m_nAniItemCount = kDefaultAniItemCount;        // "ani_item_count": piece animations
    int m_nEffectItemCount = kDefaultEffectItemCount;  // "effect_item_count": numbered effects
    int m_nBgAniItemCount = kDefaultBgAniItemCount;    // "bg_ani_item_count": map animations
    PropInfoList m_propInfo;                           // the player's usable (tool id, count) pairs
    std::string m_sResVersion = "0.011";               // "resVersion"
};
