/*
 * Turns a table of priced rewards into purchases. The constructor fetches the components that pay
 * and receive, reads the table, then builds the on-sale list from its ids, so a reload has to
 * repeat both steps in that order. A purchase finds its row, asks the granter whether the reward
 * can be given, takes the price and then grants. The payment is the last step that may refuse, and
 * the events and analytics follow the grant.
 */
#include "GameData/MallComponet.h"

#include <cstdint>

#include "GameData/AwardGranter.h"
#include "GameData/GameData_Codes.h"
#include "GameData/LifeComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/PositionalTable.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/ToolComponent.h"
#include "GameData/talkData.h"
#include "base/Log.h"

namespace {

const char* const kTableFile = "shop.txt";

// What the analytics hooks are told of a mall purchase: the spending
// reason of the kinds reported, null for the others.
const char* spendingReason(int kind) {
    switch (kind) {
    case AwardType_Tool1:
        return "商城购买1号道具";
    case AwardType_Tool2:
        return "商城购买2号道具";
    case AwardType_Lives:
        return "商城购买生命";
    default:
        return nullptr;
    }
}

}  // namespace

MallComponet* MallComponet::getInstance() {
    static MallComponet* s_instance = new MallComponet();
    return s_instance;
}

MallComponet::MallComponet()
    : m_pRes(ResComponent::getInstance()),
      m_pTool(ToolComponent::getInstance()),
      m_pLife(LifeComponent::getInstance()),
      m_pPet(PetComponent::getInstance()) {
    loadConfigData();
    initMallData();
}

void MallComponet::ReadMallConfigLines(std::map<int, MallConfigData>& table, const std::vector<std::string>& lines) {
    for (const std::vector<std::string>& cells : PositionalTable::rows(lines)) {
        MallConfigData item;
        item.m_nId = PositionalTable::integer(cells, 0);
        item.m_nAwardType = PositionalTable::integer(cells, 1);
        item.m_nCount = PositionalTable::integer(cells, 2);
        item.m_nPrice = PositionalTable::integer(cells, 3);
        table.emplace(item.m_nId, item);
    }
}

void MallComponet::loadConfigData() {
    // Cleared first, because emplace keeps an existing row and would ignore the newly read one. If
    // the file cannot be read, the table stays empty.
    m_mConfig.clear();
    std::vector<std::string> lines;
    if (PositionalTable::readConfigLines(kTableFile, lines)) {
        ReadMallConfigLines(m_mConfig, lines);
    }
}

void MallComponet::initMallData() {
    m_vOnSale.clear();
    for (const auto& entry : m_mConfig) {
        m_vOnSale.emplace_back(entry.first);
    }
}

void MallComponet::reloadConfig() {
    loadConfigData();
    initMallData();
}

MallConfigData* MallComponet::getMallConfigDataByID(int id) {
    const auto found = m_mConfig.find(id);
    return found != m_mConfig.end() ? &found->second : nullptr;
}

void MallComponet::getConfigDataList(std::vector<MallConfigData*>& list) {
    list.clear();
    for (auto& entry : m_mConfig) {
        // These point into the map, so they hold until loadConfigData clears it.
        list.push_back(&entry.second);
    }
}

void MallComponet::getMallDataList(std::vector<MallData*>& list) {
    list.clear();
    for (MallData& item : m_vOnSale) {
        // These point into the vector and are invalid once initMallData rebuilds it.
        list.push_back(&item);
    }
}

bool MallComponet::buyCommodity(int id) {
    const MallConfigData* item = getMallConfigDataByID(id);
    if (item == nullptr) {
        ENG_LOG_WARN("buyCommodity: no mall item %d", id);
        return false;
    }
    const AwardGranter granter(m_pRes, m_pTool, m_pLife, m_pPet);
    // Asked before the payment, because nothing below gives the price back.
    if (!granter.canGrant(item->m_nAwardType, item->m_nCount)) {
        ENG_LOG("buyCommodity: mall item %d (reward %d x %d) cannot be granted now: not sold", id, item->m_nAwardType,
                item->m_nCount);
        return false;
    }
    const bool inGold = item->m_nPrice >= 1;
    // The price and what it buys are written together.
    SaveStep step;

    // The absolute value of a silver price, INT32_MIN included.
    const auto price = static_cast<unsigned int>(inGold ? item->m_nPrice : -static_cast<int64_t>(item->m_nPrice));
    // A price of 30 takes 30 gold, and one of -200 takes 200 silver. A price of 0 goes the silver
    // way with an amount of 0. A refusal leaves before the grant.
    if (!(inGold ? m_pRes->ReduceMoney(price) : m_pRes->ReduceCoin(price))) {
        return false;
    }
    granter.grant(item->m_nAwardType, item->m_nCount);
    const std::string count = std::to_string(item->m_nCount);
    // Lives sold for silver post neither event. Five lives for gold post "22_5" as the achievement
    // code.
    if (inGold && item->m_nAwardType == AwardType_Lives) {
        postNotify("notify_task_judge", taskEventCode(TASK_LIVES_BOUGHT, 0, item->m_nCount), false);
        postNotify("notify_achieve_target", "22_" + count, true);
    }
    const char* reason = spendingReason(item->m_nAwardType);
    // The first tool is reported for either currency, the second tool and the lives for gold
    // alone. Other kinds have no reason text and are skipped, so a second tool bought for silver
    // leaves no analytics record.
    if (reason != nullptr && (inGold || item->m_nAwardType == AwardType_Tool1)) {
        talkData* analytics = talkData::getInstance();
        analytics->createItem(AwardGranter::analyticsItem(item->m_nAwardType), "商城购买", count);
        analytics->useItem(inGold ? "金币" : "银币", reason, std::to_string(price));
    }
    return true;
}
