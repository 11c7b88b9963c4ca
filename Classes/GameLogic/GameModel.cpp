#include "GameLogic/GameModel.h"

#include <rapidjson/document.h>

#include "GameData/GameData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

GameModel* GameModel::csp_instance = nullptr;

namespace {

constexpr int kMaxMapLevel = 0xFFFF;

// value within [0, high]; a value outside is logged once with its key.
int clampCount(const char* key, int value, int high) {
    if (value >= 0 && value <= high) {
        return value;
    }
    const int kept = value < 0 ? 0 : high;
    ENG_LOG("game cfg [%s] %d out of range, %d used", key, value, kept);
    return kept;
}

// The integer members of the configuration that are counts: missing keeps
// the current value, the wrong type too, a value out of range is clamped.
int readCount(const rapidjson::Value& object, const char* key, int current, int high) {
    return clampCount(key, Vesk_Helper::json_readInt(object, key, current), high);
}

// A list member present in the document replaces the list: its integers,
// 0 for an element that is not one; nothing when it is not an array.
void readIntList(const rapidjson::Document& document, const char* key, std::vector<int>& list) {
    const auto found = document.FindMember(key);
    if (found == document.MemberEnd()) {
        return;
    }
    list.clear();
    if (!found->value.IsArray()) {
        return;
    }
    for (const rapidjson::Value& element : found->value.GetArray()) {
        list.push_back(Vesk_Helper::json_getInt(element, 0));
    }
}

}  // namespace

GameModel::GameModel() {
    csp_instance = this;
    PropInfoList::setCurrent(&m_propInfo);
}

GameModel::~GameModel() {
    if (csp_instance == this) {
        csp_instance = nullptr;
    }
}

bool GameModel::onLoadCfg(const std::string& name) {
    rapidjson::Document document;
    const std::string path = Vesk_IO::file_get_cfgPath(name);
    if (path.empty() || !Vesk_Helper::json_readFromFile(path, document) || !document.IsObject() ||
        !document.HasMember("map")) {
        ENG_LOG("load game cfg failure!");
        return false;
    }
    const rapidjson::Value& map = document["map"];
    m_nMapCount = static_cast<uint16_t>(readCount(map, "count", m_nMapCount, kMaxConfiguredCount));
    m_nMapMaxId = static_cast<uint16_t>(readCount(map, "maxid", m_nMapMaxId, kMaxMapLevel));
    m_nMapDir = static_cast<uint16_t>(Vesk_Helper::json_readInt(map, "dir", m_nMapDir));
    readIntList(document, "boss", m_vBossList);
    m_nAniItemCount = readCount(document, "ani_item_count", m_nAniItemCount, kMaxConfiguredCount);
    m_nEffectItemCount = readCount(document, "effect_item_count", m_nEffectItemCount, kMaxConfiguredCount);
    m_nBgAniItemCount = readCount(document, "bg_ani_item_count", m_nBgAniItemCount, kMaxConfiguredCount);
    readIntList(document, "map_bg_id", m_vBattleSceneIds);
    m_sResVersion = Vesk_Helper::json_readString(document, "resVersion", m_sResVersion);
    return true;
}

void GameModel::onLoadGameRecord() { Abs_Vesk_GameModel::onLoadGameRecord(); }

int GameModel::getBattleSceneIdByMapID(int mapId) const {
    for (size_t i = 0; i + 1 < m_vBattleSceneIds.size(); i += 2) {
        if (m_vBattleSceneIds[i] >= mapId) {
            return m_vBattleSceneIds[i + 1];
        }
    }
    return 1;
}

void GameModel::func_freshPropInfo() { m_propInfo.refresh(); }

bool GameModel::prop_using(int toolId) {
    ENG_LOG("prop_using [%d]", toolId);
    return GameData::getInstance()->useTool(toolId);
}
