/*
 * Turns the XML table into lists of goods per group and keeps the day's offer as pointers into
 * those lists. At start-up loadShopGoods rebuilds the offer from the stored text, or hands over to
 * initShopGoods, which shuffles one group in place and takes the items at its head. The stored
 * text carries a time, a group key and item ids, so prices and counts come from the table again
 * after a restart. Buying and refreshing open a SaveStep before the charge, so the payment and the
 * shorter or new offer are written by one close.
 */
#include "GameData/ShopComponent.h"

#include <tinyxml2.h>

#include <cstddef>
#include <ctime>
#include <iterator>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/ToolComponent.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Helper_RandomNumberGenerator.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kItemAttributes = 5;
const char* const kGoodsKey = "shopGoods";

// Null is swapped for an empty text first, because building a std::string from a null pointer is
// undefined.
int number(const char* text) { return Vesk_Helper::string_atoi(text != nullptr ? text : "", 0); }

// One item element: kind and tool id from its name, then its first five
// attributes; false when it has fewer.
bool readItem(const tinyxml2::XMLElement& element, int group, ShopGoodsConfig& item) {
    const char* values[kItemAttributes] = {};
    const tinyxml2::XMLAttribute* attribute = element.FirstAttribute();
    // The null test runs before the loop's step, so Next() is called only on an attribute that
    // exists. With three attributes the fourth pass finds null and returns false before a field of
    // the item is set.
    for (int i = 0; i < kItemAttributes; ++i, attribute = attribute->Next()) {
        if (attribute == nullptr) {
            return false;
        }
        values[i] = attribute->Value();
    }
    std::vector<std::string> name;
    Vesk_Helper::string_split(element.Name(), name, "_");
    item.m_sType = name[0];
    // "item_12" splits into "item" and 12, while "life" has no second piece and gets tool id 0.
    item.m_nToolId = name.size() > 1 ? number(name[1].c_str()) : 0;
    item.m_nId = number(values[0]);
    item.m_nValue1 = number(values[1]);
    item.m_nCount = number(values[2]);
    item.m_nValue2 = number(values[3]);
    item.m_nPrice = number(values[4]);
    item.m_nLevelGroup = group;
    return true;
}

}  // namespace

ShopComponent* ShopComponent::getInstance() {
    static ShopComponent* s_instance = new ShopComponent();
    return s_instance;
}

ShopComponent::ShopComponent()
    : m_pRes(ResComponent::getInstance()),
      m_pLevel(LevelComponent::getInstance()),
      m_pLife(LifeComponent::getInstance()),
      m_pTool(ToolComponent::getInstance()) {
    ReadShopXml(m_mGoodsByGroup, "sale_shop.xml");
}

void ShopComponent::loadShopXml(const std::string& fileName) {
    // The offer goes first, because its pointers lead into the table cleared on the next line.
    m_vTodayGoods.clear();
    m_mGoodsByGroup.clear();
    ReadShopXml(m_mGoodsByGroup, fileName);
}

void ShopComponent::ReadShopXml(GoodsTable& table, const std::string& fileName) {
    parseShopXml(table, eng::FileUtils::getInstance()->getStringFromFile(fileName));
}

void ShopComponent::parseShopXml(GoodsTable& table, const std::string& text) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLError error = document.Parse(text.data(), text.size());
    const tinyxml2::XMLElement* root = document.RootElement();
    // A text can parse without error and still hold no element, for instance a lone comment.
    // Giving that case an error code keeps the loop below from going through a null root.
    if (error == tinyxml2::XML_SUCCESS && root == nullptr) {
        error = tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
    }
    if (error != tinyxml2::XML_SUCCESS) {
        ENG_LOG("errorid: %d", static_cast<int>(error));
        return;
    }
    for (const tinyxml2::XMLElement* groupElement = root->FirstChildElement(); groupElement != nullptr;
         groupElement = groupElement->NextSiblingElement()) {
        const tinyxml2::XMLAttribute* keyAttribute = groupElement->FirstAttribute();
        const int group = number(keyAttribute != nullptr ? keyAttribute->Value() : nullptr);
        std::vector<ShopGoodsConfig> goods;
        for (const tinyxml2::XMLElement* itemElement = groupElement->FirstChildElement(); itemElement != nullptr;
             itemElement = itemElement->NextSiblingElement()) {
            ShopGoodsConfig item;
            if (readItem(*itemElement, group, item)) {
                goods.push_back(std::move(item));
            } else {
                ENG_LOG("sale_shop.xml: item[%s] of group[%d] has fewer than %d attributes", itemElement->Name(), group,
                        kItemAttributes);
            }
        }
        // The list is complete before pointers into it are handed out, and a map does not move its
        // nodes, so the offer's pointers hold until the table is cleared.
        table.emplace(group, std::move(goods));
    }
}

void ShopComponent::loadShopGoods() {
    const std::string stored = eng::UserDefault::getInstance()->getStringForKey(kGoodsKey, "");
    if (stored.empty()) {
        initShopGoods();
        return;
    }
    ENG_LOG("打折：%s", stored.c_str());
    std::vector<std::string> parts;
    Vesk_Helper::string_split(stored, parts, "_");
    const time_t storedTime = Vesk_Helper::string_atoi(parts[0], 0);
    const time_t now = Vesk_Helper::time_now();
    ENG_LOG("记录时间：%s", Vesk_Helper::time_ttos(&storedTime).c_str());
    ENG_LOG("当前时间：%s", Vesk_Helper::time_ttos(&now).c_str());
    // The comparison is by calendar day, not by 24 hours: an offer stored at 23:50 is replaced at
    // a start twenty minutes later.
    if (!Vesk_Helper::time_isSameDay(&storedTime, &now)) {
        initShopGoods();
        return;
    }
    m_vTodayGoods.clear();
    if (parts.size() < 2) {
        return;  // all of today's goods were bought
    }
    // For a text "<time>_10_3_7" the group is 10 and the loop looks up the ids 3 and 7, starting
    // at piece 2.
    const int group = Vesk_Helper::string_atoi(parts[1], 0);
    for (size_t i = 2; i < parts.size(); ++i) {
        if (ShopGoodsConfig* item = getShopGoodsByLvId(group, Vesk_Helper::string_atoi(parts[i], 0))) {
            m_vTodayGoods.push_back(item);
        }
    }
}

void ShopComponent::initShopGoods() {
    m_vTodayGoods.clear();
    const int level = m_pLevel->getCurrentCheckpointId();
    if (level == -1 || level == 0 || m_mGoodsByGroup.empty()) {
        return;
    }
    // The group whose key is at most the level and whose next key is above
    // it; the last group when none is.
    auto chosen = m_mGoodsByGroup.end();
    for (auto it = m_mGoodsByGroup.begin(); it != m_mGoodsByGroup.end(); ++it) {
        ENG_LOG("shop:%d", it->first);
        const auto next = std::next(it);
        // The test for the end comes first, so next->first is not read past the last group. With
        // keys 1, 20 and 50, level 30 stops at 20 and level 60 at 50. The table is not empty here,
        // so a group is chosen in each case.
        if (next == m_mGoodsByGroup.end() || (it->first <= level && level < next->first)) {
            chosen = it;
            break;
        }
    }
    std::vector<ShopGoodsConfig>& goods = chosen->second;
    // This reorders the table's own list, so a pointer taken earlier would now show a different
    // item; the offer was emptied above for that reason. Lookups by id do not depend on the order.
    Vesk_Helper_RandomNumberGenerator::shuffle(goods.begin(), goods.end(),
                                               Vesk_Helper_RandomNumberGenerator(Vesk_RandomStream::gameState()));
    for (size_t i = 0; i < goods.size() && i < kGoodsPerDay; ++i) {
        const ShopGoodsConfig& item = goods[i];
        ENG_LOG("商店：%s--%d--%d--%d--%d--%d", item.m_sType.c_str(), item.m_nToolId, item.m_nValue1, item.m_nCount,
                item.m_nValue2, item.m_nPrice);
        m_vTodayGoods.push_back(&goods[i]);
    }
    // A group without items is stored too, as the time alone, which a later start on the same day
    // reads as an empty offer.
    saveShopGoods();
}

ShopGoodsConfig* ShopComponent::getShopGoodsByLvId(int group, int id) {
    const auto found = m_mGoodsByGroup.find(group);
    if (found == m_mGoodsByGroup.end()) {
        return nullptr;
    }
    for (ShopGoodsConfig& item : found->second) {
        if (item.m_nId == id) {
            return &item;
        }
    }
    return nullptr;
}

bool ShopComponent::refreshListData() {
    if (!m_vTodayGoods.empty()) {
        return false;
    }
    // The gold and the new goods are written together.
    SaveStep step;
    if (!m_pRes->ReduceMoney(kRefreshPrice)) {
        return false;
    }
    initShopGoods();
    return true;
}

void ShopComponent::saveShopGoods() {
    std::string text = std::to_string(Vesk_Helper::time_now());
    if (!m_vTodayGoods.empty()) {
        // One group key is enough for the whole text, since an offer is drawn from, or restored
        // from, a single group.
        text += "_" + std::to_string(m_vTodayGoods.front()->m_nLevelGroup);
        for (const ShopGoodsConfig* item : m_vTodayGoods) {
            text += "_" + std::to_string(item->m_nId);
        }
    }
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setStringForKey(kGoodsKey, text);
    settings->flush();
}

ShopGoodsConfig* ShopComponent::findTodayGoods(int id, size_t& index) const {
    // The index is the caller's own variable and names a slot only when an item is returned; after
    // a miss it equals the size of the list.
    for (index = 0; index < m_vTodayGoods.size(); ++index) {
        if (m_vTodayGoods[index]->m_nId == id) {
            return m_vTodayGoods[index];
        }
    }
    return nullptr;
}

// The order is find, refuse, charge, give, then remove from the offer, so a refusal leaves the
// offer as it was.
int ShopComponent::buyShopGoods(int id) {
    size_t index = 0;
    ShopGoodsConfig* item = findTodayGoods(id, index);
    if (item == nullptr) {
        return 0;
    }
    // A negative price reads as an amount no balance covers.
    const auto price = static_cast<unsigned int>(item->m_nPrice);
    // The prestige, the goods and the day's list are written together.
    SaveStep step;
    if (item->m_sType == "life") {
        // Tested before the charge, so a player with full lives gets -1 and keeps the prestige.
        if (m_pLife->getLife() >= LifeComponent::kMaxLives) {
            return -1;
        }
        if (!m_pRes->ReducePrestige(price)) {
            return 0;
        }
        // The item's count plays no part for lives; it matters only for tools.
        m_pLife->recoverLife();
    } else if (item->m_sType == "item") {
        // A pack of no units (or a negative count, which would read as a
        // full stock) is not sold.
        if (m_pTool->getToolById(item->m_nToolId) == nullptr || item->m_nCount <= 0 || !m_pRes->ReducePrestige(price)) {
            // The charge is the last test of the condition, so it is tried only for a known tool
            // with a positive count.
            return 0;
        }
        m_pTool->AddTool(item->m_nToolId, static_cast<unsigned int>(item->m_nCount));
    } else {
        return 0;
    }
    GameData::getInstance()->saveUserDataLocal();
    // Only the pointer leaves the offer. The item stays in the table, so it can still be read for
    // the notification below.
    m_vTodayGoods.erase(m_vTodayGoods.begin() + static_cast<std::ptrdiff_t>(index));
    saveShopGoods();
    // The group is sent along because an id is unique only within its group.
    postNotify("notify_get_update_shopgoods", std::to_string(item->m_nLevelGroup) + "_" + std::to_string(item->m_nId),
               false);
    return 1;
}
