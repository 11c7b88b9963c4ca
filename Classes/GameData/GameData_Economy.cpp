// The facade's forwarders to the economy's components: currencies, tools,
// activities, gold purchases, gift packs, mall items and the daily sale
// shop.

#include "GameData/ActivityComponent.h"
#include "GameData/GameData.h"
#include "GameData/GiftComponet.h"
#include "GameData/MallComponet.h"
#include "GameData/ResComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/ToolComponent.h"

// ---- currencies ----

int GameData::getMoney() const { return m_pResComponent->getMoney(); }

// Coin is the silver balance and getMoney the gold one: the player record writes gold, silver, the
// two macarons and prestige in that order, and a new player starts with 10 gold and 500 silver.
int GameData::getCoin() const { return m_pResComponent->getCoin(); }

int GameData::getMacaron1() const { return m_pResComponent->getMacaron1(); }

// Pet costs are made of both macarons, so showPetUpPushBox and showPetBuyPushBox check this
// balance together with getMacaron1.
int GameData::getMacaron2() const { return m_pResComponent->getMacaron2(); }

int GameData::getPrestige() const { return m_pResComponent->getPrestige(); }

// The count is unsigned: a negative int passed here would arrive as a huge amount, so the sign has
// to be settled before the call.
bool GameData::AddMacaron1(unsigned int n) { return m_pResComponent->AddMacaron1(n); }

bool GameData::buySilver(int pack) { return m_pResComponent->buySilver(pack); }

// The record writes its purchase marks when this is true, even with no credited order to list.
bool GameData::isFirstCharge() const { return m_pResComponent->isFirstCharge(); }

// ---- tools ----

ToolConfigData* GameData::getToolById(int id) { return m_pToolComponent->getToolById(id); }

// Gives the player's own entry, with its stock and recovery end, where getToolById gives the
// configuration row.
Tool* GameData::getToolFromUserData(int id) { return m_pToolComponent->getToolFromUserData(id); }

bool GameData::useTool(int id) { return m_pToolComponent->useTool(id); }

// All three arguments are plain ints, so a wrong order still compiles: price kind first, then tool
// id, then pack.
bool GameData::buyTool(int kind, int id, int pack) { return m_pToolComponent->buyTool(kind, id, pack); }

bool GameData::addGuideTool(int id) { return m_pToolComponent->addGuideTool(id); }

// The text goes through by reference, so whatever the component writes there reaches the caller
// beside the result.
bool GameData::canUseTool(int id, std::string& text) { return m_pToolComponent->canUseTool(id, text); }

void GameData::getUseToolList(std::vector<int>& list) { m_pToolComponent->getUseToolList(list); }

bool GameData::isToolUnlock(int id) { return m_pToolComponent->isToolUnlock(id); }

// ---- activities ----

void GameData::getActivityList(std::vector<ActivityData*>& list) { m_pActivityComponent->getActivityList(list); }

ActivityData* GameData::getActivity(int id) { return m_pActivityComponent->getActivity(id); }

bool GameData::getIsNewActivity() { return m_pActivityComponent->getIsNewActivity(); }

void GameData::setIsNewActivity(bool isNew) { m_pActivityComponent->setIsNewActivity(isNew); }

int GameData::getToolActivityCountdown() { return m_pActivityComponent->getToolActivityCountdown(); }

void GameData::setDiscountActivityState(int pack) { m_pActivityComponent->setDiscountActivityState(pack); }

std::string GameData::getDiscountActivityState() { return m_pActivityComponent->getDiscountActivityState(); }

// ---- gold purchases, gift packs and mall items ----

bool GameData::buyCoin(int pack, int channel) { return m_pResComponent->buyCoin(pack, channel); }

GiftConfigData* GameData::getGiftConfigData(int id) { return m_pGiftComponet->getGiftConfigData(id); }

void GameData::getGiftDataList(std::vector<GiftData*>& list) { m_pGiftComponet->getGiftDataList(list); }

bool GameData::buyGift(int id) { return m_pGiftComponet->buyGift(id); }

MallConfigData* GameData::getMallConfigDataByID(int id) { return m_pMallComponet->getMallConfigDataByID(id); }

void GameData::getMallDataList(std::vector<MallData*>& list) { m_pMallComponet->getMallDataList(list); }

bool GameData::buyCommodity(int id) { return m_pMallComponet->buyCommodity(id); }

void GameData::setUserName(const std::string& name) {
    // The name has to be in place before the component is told that it is known. Loading a record
    // and the server's reply make the same call, so it can run several times in one session.
    m_sUserName = name;
    m_pResComponent->onUserNameKnown();
}

// ---- daily sale shop ----

int GameData::buyShopGoods(int id) { return m_pShopComponent->buyShopGoods(id); }

ShopGoodsConfig* GameData::getShopGoodsByLvId(int group, int id) {
    return m_pShopComponent->getShopGoodsByLvId(group, id);
}

bool GameData::refreshListData() { return m_pShopComponent->refreshListData(); }
