#pragma once
// The daily sale shop: up to three goods a day (lives or tool units, paid
// with prestige), drawn at random from the group of "sale_shop.xml" that
// fits the player's current level, kept for the day in the stored setting
// "shopGoods" and removed one by one as they are bought. One instance for
// the whole program.

#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/ShopGoodsConfig.h"

class LevelComponent;
class LifeComponent;
class ResComponent;
class ToolComponent;

class ShopComponent : public DataComponent {
public:
    // Group key (the group's lowest level) to its goods in file order.
    using GoodsTable = std::map<int, std::vector<ShopGoodsConfig>>;

    // Created on first use (reading "sale_shop.xml"), never released.
    static ShopComponent* getInstance();

    static constexpr size_t kGoodsPerDay = 3;
    static constexpr unsigned int kRefreshPrice = 2;  // gold

    // Reads a goods table file into `table` (see parseShopXml); a missing
    // file is an empty document.
    static void ReadShopXml(GoodsTable& table, const std::string& fileName);
    // The root holds one element per group, whose first attribute is the
    // group key; a group holds one element per item, named "life" or
    // "item_<tool id>", with five attributes by position: id, a spare value,
    // count, a spare value, price. A parse error logs "errorid: <code>" and
    // reads nothing; a second group of a key already read is dropped; an
    // item with fewer than five attributes is skipped with one log line.
    static void parseShopXml(GoodsTable& table, const std::string& text);

    // At start-up: today's goods as stored earlier today (items no longer
    // in the table skipped), else a new draw.
    void loadShopGoods();
    // Draws today's goods: the group of the current level (a level below
    // the first key takes the last group) shuffled, its first three items;
    // then stores them. Without a level or a table, no goods and nothing
    // stored.
    void initShopGoods();
    // The item of an id in a group; null when either is not in the table.
    ShopGoodsConfig* getShopGoodsByLvId(int group, int id);
    // Once all of today's goods are bought: pays 2 gold and draws anew.
    // False, nothing charged, while goods remain or when the gold is short.
    bool refreshListData();
    // Stores "shopGoods": the current time, then "_<group>" and "_<id>" of
    // each of today's goods in order (the time alone when none is left).
    void saveShopGoods();
    // Buys one of today's goods: 1 bought (the item leaves today's goods,
    // which are stored, and "notify_get_update_shopgoods" "<group>_<id>" is
    // posted for the next tick); 0 refused (not among today's goods, short
    // of prestige, a tool without a table row or a pack of no units); -1
    // for lives while the player holds 99 (nothing charged).
    int buyShopGoods(int id);

    // Today's goods, at most three, pointing into the table.
    const std::vector<ShopGoodsConfig*>& getTodayGoods() const { return m_vTodayGoods; }
    // The table read anew from a file (today's goods are emptied; the
    // constructor reads "sale_shop.xml").
    void loadShopXml(const std::string& fileName);
    // No goods today, as before the start-up's step (tests).
    void reset() { m_vTodayGoods.clear(); }

private:
    ShopComponent();
    ShopGoodsConfig* findTodayGoods(int id, size_t& index) const;

    ResComponent* m_pRes = nullptr;
    LevelComponent* m_pLevel = nullptr;
    LifeComponent* m_pLife = nullptr;
    ToolComponent* m_pTool = nullptr;
    std::vector<ShopGoodsConfig*> m_vTodayGoods;
    GoodsTable m_mGoodsByGroup;
};
