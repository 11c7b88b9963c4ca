// The server's level records (downloaded data) merged into or replacing the
// player's over arbitrary JSON: the records must keep their order (level n
// at position n - 1, nothing past the map) with sound values, or stay as
// they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/CheckPoint.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace {

constexpr int kMapLevels = 40;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

LevelPointTable& mapPoints() {
    static LevelPointTable points;
    return points;
}

bool prepare() {
    eng::Log::setQuiet(true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orbis_fuzz_serverlist";
    std::filesystem::create_directories(folder);
    eng::FileUtils::getInstance()->setWritablePath(folder.string());
    std::string xml = "<map>";
    for (int id = 1; id <= kMapLevels; ++id) {
        xml += "<p id=\"" + std::to_string(id) + "\"><x>1</x><y>1</y><hide>0</hide></p>";
    }
    mapPoints().loadText(xml + "</map>");
    LevelPointTable::setCurrent(&mapPoints());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    rapidjson::Document list;
    list.Parse(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (list.HasParseError()) {
        return 0;
    }
    // Five levels won and the sixth open.
    std::vector<CheckPoint> local;
    for (int id = 1; id <= 5; ++id) {
        local.emplace_back(id, 1000 * id, 2, false, false);
    }
    local.emplace_back(6, 0, 0, false, false);
    LevelComponent* levels = LevelComponent::getInstance();
    levels->setCheckpointList(local);
    if (data[0] % 2 == 0) {
        levels->mergeCheckpointData(list);
    } else {
        levels->overwriteCheckpointData(list);
    }
    const auto& records = levels->getCheckpointList();
    check(records.size() <= static_cast<size_t>(kMapLevels));
    for (size_t i = 0; i < records.size(); ++i) {
        check(records[i]->m_nId == static_cast<int>(i) + 1);
        check(records[i]->m_nStars >= 0 && records[i]->m_nStars <= 3);
        check(records[i]->m_nScore >= 0);
    }
    return 0;
}
