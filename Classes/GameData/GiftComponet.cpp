/*
 * Keeps the gift packs read from a table, picks one to offer and sells it for money. The
 * constructor loads the table into m_mConfig and then derives m_vOnSale from its ids, an order
 * reloadConfig repeats. popupGiftPackage returns a pack id, or 0 for no offer, and buyGift takes
 * such an id, charges the price and hands each award to AwardGranter. The resource, tool, life and
 * pet components are fetched once and shared by all purchases.
 */
#include "GameData/GiftComponet.h"

#include <algorithm>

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

const char* const kTableFile = "giftreward.txt";
// No pack is offered below this level; pack 1 below the second.
constexpr int kFirstOfferLevel = 5;
constexpr int kLaterPacksLevel = 30;
// The chance out of 101 of an offer after a won level, and after another.
constexpr int kChanceAfterWin = 30;
constexpr int kChanceOtherwise = 60;

}  // namespace

GiftComponet* GiftComponet::getInstance() {
    static GiftComponet* s_instance = new GiftComponet();
    return s_instance;
}

GiftComponet::GiftComponet()
    : m_pRes(ResComponent::getInstance()),
      m_pTool(ToolComponent::getInstance()),
      m_pLife(LifeComponent::getInstance()),
      m_pPet(PetComponent::getInstance()) {
    loadConfigData();
    initGiftDataList();
}

void GiftComponet::ReadGiftConfigLines(std::map<int, GiftConfigData>& table, const std::vector<std::string>& lines) {
    for (const std::vector<std::string>& cells : PositionalTable::rows(lines)) {
        GiftConfigData pack;
        pack.m_nId = PositionalTable::integer(cells, 0);
        pack.m_sName = PositionalTable::text(cells, 1);
        pack.m_vAwardTypes = PositionalTable::list(cells, 2);
        pack.m_vAwardCounts = PositionalTable::list(cells, 3);
        pack.m_nOldPrice = PositionalTable::integer(cells, 4);
        pack.m_nPrice = PositionalTable::integer(cells, 5);
        // Awards are read by one index across both lists, so they must be equally long. With 3
        // kinds and 2 counts, both are cut to 2 and the third kind is dropped.
        if (pack.m_vAwardTypes.size() != pack.m_vAwardCounts.size()) {
            ENG_LOG_WARN("gift pack %d lists %zu award kinds and %zu counts: only the whole pairs are granted",
                         pack.m_nId, pack.m_vAwardTypes.size(), pack.m_vAwardCounts.size());
            const size_t pairs = std::min(pack.m_vAwardTypes.size(), pack.m_vAwardCounts.size());
            pack.m_vAwardTypes.resize(pairs);
            pack.m_vAwardCounts.resize(pairs);
        }
        // emplace does not overwrite, so when an id is repeated the first row wins.
        table.emplace(pack.m_nId, std::move(pack));
    }
}

void GiftComponet::loadConfigData() {
    // Cleared before reading, so a table that cannot be read leaves no packs rather than the
    // previous ones.
    m_mConfig.clear();
    std::vector<std::string> lines;
    if (PositionalTable::readConfigLines(kTableFile, lines)) {
        ReadGiftConfigLines(m_mConfig, lines);
    }
}

void GiftComponet::initGiftDataList() {
    m_vOnSale.clear();
    for (const auto& entry : m_mConfig) {
        m_vOnSale.emplace_back(entry.first);
    }
}

// Pointers handed out earlier by the getters below are invalid after this, since both containers
// are emptied and refilled.
void GiftComponet::reloadConfig() {
    loadConfigData();
    initGiftDataList();
}

GiftConfigData* GiftComponet::getGiftConfigData(int id) {
    const auto found = m_mConfig.find(id);
    return found != m_mConfig.end() ? &found->second : nullptr;
}

void GiftComponet::getGiftConfigDataList(std::vector<GiftConfigData*>& list) {
    list.clear();
    for (auto& entry : m_mConfig) {
        list.push_back(&entry.second);
    }
}

void GiftComponet::getGiftDataList(std::vector<GiftData*>& list) {
    list.clear();
    for (GiftData& pack : m_vOnSale) {
        list.push_back(&pack);
    }
}

bool GiftComponet::buyGift(int id) {
    const GiftConfigData* pack = getGiftConfigData(id);
    if (pack == nullptr) {
        ENG_LOG_WARN("buyGift: no gift pack %d", id);
        return false;
    }
    // The price and every reward of the pack are written together.
    SaveStep step;
    // The sign is tested before the cast, because -1 would turn into 4294967295 as an unsigned
    // price. Nothing has been granted yet when either test fails.
    if (pack->m_nPrice < 0 || !m_pRes->ReduceMoney(static_cast<unsigned int>(pack->m_nPrice))) {
        return false;
    }
    talkData* analytics = talkData::getInstance();
    const AwardGranter granter(m_pRes, m_pTool, m_pLife, m_pPet);
    for (size_t i = 0; i < pack->m_vAwardTypes.size(); ++i) {
        const int kind = pack->m_vAwardTypes[i];
        const int count = pack->m_vAwardCounts[i];
        // The money is already taken here. A reward that fails is logged, the remaining ones are
        // still granted, and the purchase counts as successful.
        const bool granted = granter.grant(kind, count);
        if (!granted) {
            ENG_LOG("gift pack %d: reward %d x %d not granted", id, kind, count);
        }
        const char* item = AwardGranter::analyticsItem(kind);
        // Kinds without an item name are not reported. AwardType_Pet4 is reported only when it was
        // really granted; the other named kinds are reported either way.
        if (item != nullptr && (kind != AwardType_Pet4 || granted)) {
            analytics->createItem(item, "礼包购买", std::to_string(count));
        }
        if (kind == AwardType_Lives) {
            postNotify("notify_task_judge", taskEventCode(TASK_LIVES_BOUGHT, 0, count), false);
            postNotify("notify_achieve_target", "22_" + std::to_string(count), true);
        }
    }
    analytics->useItem("金币", "购买礼包", std::to_string(pack->m_nPrice));
    return true;
}

int GiftComponet::popupGiftPackage(int level, int kind) {
    if (level < kFirstOfferLevel) {
        return 0;
    }
    // Kind 1 passes on a roll of 0 to 29, other kinds on 0 to 59, so an offer is less frequent
    // after a win.
    const int chance = kind == 1 ? kChanceAfterWin : kChanceOtherwise;
    if (getRandomInt(0, 100) >= chance) {
        return 0;
    }
    // Levels 5 to 29 get pack 1; from level 30 on it is pack 2 or 3 at random.
    const int id = level < kLaterPacksLevel ? 1 : getRandomInt(2, 3);
    // The ids are fixed in code while the packs come from the table, so a table lacking the chosen
    // row results in no offer.
    if (getGiftConfigData(id) == nullptr) {
        ENG_LOG("popupGiftPackage: no gift pack %d to offer", id);
        return 0;
    }
    return id;
}
