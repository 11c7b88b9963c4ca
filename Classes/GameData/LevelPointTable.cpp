/*
 * Reads the map's levels from XML into LevelPoint objects and finds them again by id. loadFile
 * fetches the text and loadText parses it, going by the position of attributes and children, not
 * by their names. The table owns its points and hands out plain pointers. One table at a time can
 * be made current for the rest of the program.
 */
#include "GameData/LevelPointTable.h"

#include <algorithm>

#include <tinyxml2.h>

#include "GameData/XmlTable.h"
#include "Vesk/Vesk_Helper.h"
#include "platform/FileUtils.h"

namespace {

// Not owned: whoever sets a table as current also keeps it alive.
LevelPointTable* s_current = nullptr;

// The text of a child element, "" for a missing child or text.
const char* textOf(const tinyxml2::XMLElement* element) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? text : "";
}

// Passes null through, so the chain of children in loadText can run past a missing one.
const tinyxml2::XMLElement* nextChild(const tinyxml2::XMLElement* child) {
    return child != nullptr ? child->NextSiblingElement() : nullptr;
}

std::vector<int> numbers(const tinyxml2::XMLElement* element) {
    std::vector<int> values;
    Vesk_Helper::string_splitIntNoEmptyTail(textOf(element), values, ",");
    return values;
}

}  // namespace

LevelPointTable::~LevelPointTable() {
    // Destroying a table that is not current leaves the current one in place.
    if (s_current == this) {
        s_current = nullptr;
    }
}

void LevelPointTable::loadFile(const std::string& fileName) {
    loadText(eng::FileUtils::getInstance()->getStringFromFile(fileName));
}

// Appends to the points already held; call clear first to replace them.
void LevelPointTable::loadText(const std::string& text) {
    m_nElementCount = 0;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = XmlTable::parseRoot(document, text);
    if (root == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        ++m_nElementCount;
        const tinyxml2::XMLAttribute* attribute = element->FirstAttribute();
        const int levelId = Vesk_Helper::string_atoi(attribute != nullptr ? attribute->Value() : "", 0);
        // The order is fixed: x, y, hidden kind, limits, rewards.
        const tinyxml2::XMLElement* xChild = element->FirstChildElement();
        const tinyxml2::XMLElement* yChild = nextChild(xChild);
        const tinyxml2::XMLElement* kindChild = nextChild(yChild);
        const float x = static_cast<float>(Vesk_Helper::string_atoi(textOf(xChild), 0));
        const float y = static_cast<float>(Vesk_Helper::string_atoi(textOf(yChild), 0));
        const int hideKind = Vesk_Helper::string_atoi(textOf(kindChild), 0);
        auto point = std::make_unique<LevelPoint>(levelId, hideKind, eng::Vec2(x, y));
        if (hideKind > 0) {
            const tinyxml2::XMLElement* limitsChild = nextChild(kindChild);
            std::vector<int> limits = numbers(limitsChild);
            // Pads with zeros so that three limits exist: "5,2" becomes 5, 2, 0.
            limits.resize(std::max<size_t>(limits.size(), 3), 0);
            point->m_pHideLevelInfo = std::make_unique<HideLevelPointInfo>(hideKind, limits[0], limits[1], limits[2]);
            // A flat list of kind and amount, which LevelComponent reads in pairs.
            point->m_pHideLevelInfo->m_vRewards = numbers(nextChild(limitsChild));
        }
        m_vPoints.push_back(std::move(point));
    }
}

LevelPoint* LevelPointTable::getLevelPoint(int levelId) const {
    // With a repeated id the first point in the list wins.
    for (const auto& point : m_vPoints) {
        if (point->m_nLevelId == levelId) {
            return point.get();
        }
    }
    return nullptr;
}

// Null for an unknown level and for one without a hidden level.
HideLevelPointInfo* LevelPointTable::getHideLevelInfo(int levelId) const {
    const LevelPoint* point = getLevelPoint(levelId);
    return point != nullptr ? point->m_pHideLevelInfo.get() : nullptr;
}

// Frees the points, ending pointers handed out before; a current table stays current, but empty.
void LevelPointTable::clear() {
    m_vPoints.clear();
    m_nElementCount = 0;
}

void LevelPointTable::setCurrent(LevelPointTable* table) { s_current = table; }

LevelPointTable* LevelPointTable::getCurrent() { return s_current; }
