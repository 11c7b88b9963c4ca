// The ladder component's construction and its tables: the opponent names
// and the rank table "ladder.xml".

#include "GameData/LadderComponent.h"

#include <tinyxml2.h>

#include "GameData/ActivityComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/XmlTable.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kMinNameLines = 3;
constexpr int kAttributesPerRow = 4;

// The first four attribute values of an element, in document order; false,
// with one log line, when it has fewer.
bool firstFourAttributes(const tinyxml2::XMLElement& element, const char* what,
                         std::string (&values)[kAttributesPerRow]) {
    const tinyxml2::XMLAttribute* attribute = element.FirstAttribute();
    // A short element has already overwritten the leading values when this fails, so the array
    // must not be used after false.
    for (std::string& value : values) {
        if (attribute == nullptr) {
            ENG_LOG("ladder.xml %s <%s> on line %d has fewer than four attributes: skipped", what, element.Name(),
                    element.GetLineNum());
            return false;
        }
        value = attribute->Value();
        attribute = attribute->Next();
    }
    return true;
}

int number(const std::string& text) { return Vesk_Helper::string_atoi(text, 0); }

}  // namespace

LadderComponent* LadderComponent::getInstance() {
    // The constructor runs inside this initialisation, so nothing it calls may come back to
    // getInstance.
    static LadderComponent* s_instance = new LadderComponent();
    return s_instance;
}

LadderComponent::LadderComponent() {
    m_pResComponent = ResComponent::getInstance();
    m_pActivityComponent = ActivityComponent::getInstance();
    reload();
}

// Without this the scheduler would go on calling updateTime on a destroyed object.
LadderComponent::~LadderComponent() { stopCountdown(); }

void LadderComponent::reload() {
    // Stopped before the values are zeroed: a timer still running would find m_nJJCTime at 0 on
    // its next tick and ask the backend for data.
    stopCountdown();
    m_nTurntableMoney = {{1, 2, 5, 10, 20}};
    m_nLadderNum = 0;
    m_nLadderScore = 0;
    m_nTurntableNum = 0;
    m_nTurntableIndex = 0;
    m_nJJCTime = 0;
    m_bLadderReward = false;
    m_bTurntableReward = false;
    // Frees the rows and rank records, so pointers got earlier from getLadderRankData,
    // getOpponentList or getLadderConfig must not outlive a reload.
    m_vRankData.clear();
    m_vRankConfig.clear();
    m_mLadderConfig.clear();
    // ReadNamelistFile appends, so without this each reload would add the same names again.
    m_vNameList.clear();

    const std::string language = getLocalLang();
    ReadNamelistFile(language == "zh-Hans" || language == "zh-Hant" ? "nameList_cn.txt" : "nameList_en.txt");
    ReadLadderConfigFile();

    auto* settings = eng::UserDefault::getInstance();
    m_bLadderReward = settings->getBoolForKey("ladderReward", false);
    m_nTurntableNum = settings->getIntegerForKey("turntableNum", 0);
    m_bTurntableReward = settings->getBoolForKey("turntableReward", false);
    m_nTurntableIndex = settings->getIntegerForKey("turntableIndex", 0);
}

void LadderComponent::ReadNamelistFile(const std::string& fileName) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(fileName, lines)) {
        return;
    }
    // Counts the lines as read, before any name is dropped: three lines of which one holds a
    // separator pass and give two names.
    if (lines.size() < kMinNameLines) {
        ENG_LOG("namelist read error!");
        return;
    }
    for (const std::string& name : lines) {
        // Opponents are stored as "score-name-icon", so a name "A-B" with score 120 and icon 7
        // would become "120-A-B-7", four fields instead of three.
        if (name.find_first_of("-|") != std::string::npos) {
            ENG_LOG("namelist name[%s] holds a separator of the stored ranking: dropped", name.c_str());
            continue;
        }
        m_vNameList.push_back(name);
    }
    ENG_LOG("---------%lu", static_cast<unsigned long>(m_vNameList.size()));
}

void LadderComponent::ReadLadderConfigFile() {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root =
        XmlTable::parseRoot(document, eng::FileUtils::getInstance()->getStringFromFile("ladder.xml"));
    if (root == nullptr) {
        return;
    }
    // One buffer serves both rows and sectors, so a row's values must be copied into its config
    // before the sector loop overwrites them.
    std::string values[kAttributesPerRow];
    for (const tinyxml2::XMLElement* row = root->FirstChildElement(); row != nullptr; row = row->NextSiblingElement()) {
        if (!firstFourAttributes(*row, "row", values)) {
            continue;
        }
        auto config = std::make_unique<LadderConfigData>();
        config->m_nRank = number(values[0]);
        config->m_bTurntable = Vesk_Helper::string_atob(values[1]);
        config->m_nMacaron1 = number(values[2]);
        config->m_nMacaron2 = number(values[3]);
        for (const tinyxml2::XMLElement* sector = row->FirstChildElement(); sector != nullptr;
             sector = sector->NextSiblingElement()) {
            if (!firstFourAttributes(*sector, "sector", values)) {
                continue;
            }
            auto data = std::make_unique<TurntableData>();
            data->m_nSize = number(values[0]);
            // getTurntableIndex adds the weights in this order and takes the first sector whose
            // sum reaches the roll: with weights 30 and 70, a roll of 30 gives sector 0 and 31
            // gives sector 1.
            data->m_nWeight = number(values[1]);
            data->m_nMacaron1 = number(values[2]);
            data->m_nMacaron2 = number(values[3]);
            // A sector's index is its position in this list, which getTurntableIndex returns and
            // getTurntableReward takes back; a skipped sector therefore moves the later ones down
            // by one.
            config->m_vTurntable.push_back(std::move(data));
        }
        // The first row of a rank stays.
        const int rank = config->m_nRank;
        m_mLadderConfig.emplace(rank, std::move(config));
    }
}

// The table keeps ownership; the pointer stays valid until the next reload.
LadderConfigData* LadderComponent::getLadderConfig(int rank) {
    auto it = m_mLadderConfig.find(rank);
    return it == m_mLadderConfig.end() ? nullptr : it->second.get();
}
