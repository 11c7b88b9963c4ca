// The ladder component's opponents and ranking: random names and icons,
// the day's opponents and their stored form "rankData", the re-rank with
// the player's place.

#include <cstdlib>

#include "GameData/LadderComponent.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "platform/UserDefault.h"

namespace {

// Icon names are the numbers 1 to 19 written as text; getRandomIcon uses this as its upper bound.
constexpr int kIconCount = 19;

// The decimal number a text begins with; 0 when it begins with none.
int leadingNumber(const std::string& text) {
    // Cuts the digits out before converting, so "120x" is read from "120". A leading sign or blank
    // ends the scan at once, which is why loadRankConfig handles the minus sign itself.
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    return Vesk_Helper::string_atoi(text.substr(0, digits), 0);
}

// Place 0 stands for no row in the ranking, so 0 to 2 and 5 to 3 count as entering, while 2 to 1
// and 4 to 0 do not.
bool entersTopThree(int oldPlace, int newPlace) {
    return (oldPlace == 0 || oldPlace > 3) && newPlace >= 1 && newPlace <= 3;
}

}  // namespace

int LadderComponent::getRank() const {
    for (size_t i = 0; i < m_vRankData.size(); ++i) {
        if (m_vRankData[i]->m_sName == kPlayerRowName) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The scores keep their order in the array, and updateRankData places the player by that order, so
// they need to come highest first. Anything but an array leaves no opponents, and saveRankConfig
// then keeps the stored ones.
void LadderComponent::initRankConfig(const rapidjson::Value& ladderData) {
    m_vRankConfig.clear();
    if (ladderData.IsArray()) {
        for (const rapidjson::Value& score : ladderData.GetArray()) {
            // A statement of its own fixes the order of the random draws, name before icon.
            std::string name = getRandomUserName();
            m_vRankConfig.push_back(
                std::make_unique<RankData>(std::move(name), Vesk_Helper::json_getInt(score, 0), getRandomIcon()));
        }
    }
    saveRankConfig();
}

// Reads items such as "120-abc-7|80-def-3" as score, name and icon. False means nothing was
// stored; true is returned even if items were skipped.
bool LadderComponent::loadRankConfig() {
    m_vRankConfig.clear();
    const std::string text = eng::UserDefault::getInstance()->getStringForKey("rankData", "");
    if (text.empty()) {
        return false;
    }
    std::vector<std::string> items;
    Vesk_Helper::string_splitNoEmptyTail(text, items, "|");
    for (const std::string& item : items) {
        std::vector<std::string> fields;
        Vesk_Helper::string_splitNoEmptyTail(item, fields, "-");
        // A negative score is written with its sign, which reads as an
        // empty first field.
        const bool negative = fields.size() > 1 && fields[0].empty();
        // "-5-abc-7" splits into "", "5", "abc" and "7": the fields then start at index 1, and
        // magnitude 5 becomes score -5.
        const size_t first = negative ? 1 : 0;
        if (fields.size() < first + 3) {
            ENG_LOG("rankData item[%s] has fewer than three fields: skipped", item.c_str());
            continue;
        }
        const auto magnitude = static_cast<unsigned int>(leadingNumber(fields[first]));
        // Unsigned, so that the lowest score turns back without overflow.
        const auto score = static_cast<int>(negative ? 0u - magnitude : magnitude);
        m_vRankConfig.push_back(std::make_unique<RankData>(fields[first + 1], score, fields[first + 2]));
    }
    return true;
}

void LadderComponent::saveRankConfig() {
    // An empty list leaves the stored opponents and their "dataTime" untouched.
    if (m_vRankConfig.empty()) {
        return;
    }
    std::string text;
    for (const auto& opponent : m_vRankConfig) {
        if (!text.empty()) {
            text += "|";
        }
        // Loading splits at these separators, so a name or icon must contain neither "-" nor "|".
        text += std::to_string(opponent->m_nScore) + "-" + opponent->m_sName + "-" + opponent->m_sIcon;
    }
    auto* settings = eng::UserDefault::getInstance();
    settings->setStringForKey("rankData", text);
    settings->setIntegerForKey("dataTime", Vesk_Helper::time_now());
    settings->flush();
}

// Rebuilds the ranking by inserting the player before the first opponent with a lower score. With
// opponents 300, 200 and 100, a score of 200 gets place 3, behind its equal; a score of 50 beats
// nobody, gets no row and so place 0. The result is the distance moved without its direction.
int LadderComponent::updateRankData() {
    // Has to be read before the clear, since the place is looked up in the old rows.
    const int oldPlace = getRank();
    m_vRankData.clear();
    bool placed = false;
    for (const auto& opponent : m_vRankConfig) {
        if (!placed && opponent->m_nScore < m_nLadderScore) {
            m_vRankData.push_back(std::make_unique<RankData>(kPlayerRowName, m_nLadderScore, ""));
            placed = true;
        }
        // A copy, so the ranking can be cleared without touching the opponents.
        m_vRankData.push_back(std::make_unique<RankData>(*opponent));
    }
    const int newPlace = getRank();
    if (entersTopThree(oldPlace, newPlace)) {
        postNotify("notify_achieve_target", "26_1", true);
    }
    return std::abs(newPlace - oldPlace);
}

std::string LadderComponent::getRandomUserName() {
    // Without names the range below would run from 0 to -1.
    if (m_vNameList.empty()) {
        return std::string();
    }
    return m_vNameList[static_cast<size_t>(getRandomInt(0, static_cast<int>(m_vNameList.size()) - 1))];
}

std::string LadderComponent::getRandomIcon() { return std::to_string(getRandomInt(1, kIconCount)); }

// The rows stay owned by the component; the next updateRankData frees them, so callers must not
// keep the pointers.
std::vector<RankData*> LadderComponent::getLadderRankData() const {
    std::vector<RankData*> rows;
    for (const auto& row : m_vRankData) {
        rows.push_back(row.get());
    }
    return rows;
}

// These pointers end with the next initRankConfig or loadRankConfig.
std::vector<const RankData*> LadderComponent::getOpponentList() const {
    std::vector<const RankData*> opponents;
    for (const auto& opponent : m_vRankConfig) {
        opponents.push_back(opponent.get());
    }
    return opponents;
}
