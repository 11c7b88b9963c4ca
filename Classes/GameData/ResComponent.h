#pragma once
// The player's five currencies: gold ("money"), silver ("coin"), macaron 1,
// macaron 2 and prestige. Every gain and spending goes through the Add and
// Reduce operations here, which keep each balance below 99,999,999,
// announce the new balance at once and save the player record. It also
// prices the five silver packs sold for gold and the gold that replaces
// missing macarons, and holds the first-purchase flag. One instance for
// the whole program.

#include <cstdint>
#include <string>

#include "GameData/DataComponent.h"

class ResComponent : public DataComponent {
public:
    // One platform result as the platform gave it.
    struct PlatformResult {
        bool received = false;
        bool ok = false;
        std::string text;  // the result JSON
    };

    // Created on first use, never released.
    static ResComponent* getInstance();

    // A balance never reaches this: an addition that would is refused.
    static constexpr int64_t kBalanceCap = 99999999;
    // Silver packs 1 to 5 (index pack - 1): the gold each costs and the
    // silver it gives; the market's silver rows show them.
    static constexpr int kSilverPacks = 5;
    int BuySilverMoney[kSilverPacks];
    int BuySilverNum[kSilverPacks];

    // The five balances at once, as the player record holds them; no
    // notification, no save.
    void init(int money, int coin, int macaron1, int macaron2, int prestige);

    int getMoney() const { return m_nMoney; }
    int getCoin() const { return m_nCoin; }
    int getMacaron1() const { return m_nMacaron1; }
    int getMacaron2() const { return m_nMacaron2; }
    int getPrestige() const { return m_nPrestige; }

    // Add n to a balance: false, and nothing else, when the balance would
    // reach the cap. Otherwise the balance's change notification
    // ("notify_money_change", "notify_coin_change", "notify_macaron1_change",
    // "notify_macaron2_change", "notify_prestige_change") carries the new
    // balance, delivered at once, and the record is saved. Gold, bought
    // with money, is written at once.
    bool AddMoney(unsigned int n);
    bool AddCoin(unsigned int n);
    bool AddMacaron1(unsigned int n);
    bool AddMacaron2(unsigned int n);
    bool AddPrestige(unsigned int n);

    // Take n from a balance: false, and nothing else, when it holds less
    // (0 always succeeds). Otherwise the change notification as above;
    // spending gold also posts the task code "4_2_<n>" and the achievement
    // code "28_<n>", spending silver "4_1_<n>" and "27_<n>" (all at once,
    // after the change notification); then the record is saved.
    bool ReduceMoney(unsigned int n);
    bool ReduceCoin(unsigned int n);
    bool ReduceMacaron1(unsigned int n);
    bool ReduceMacaron2(unsigned int n);
    bool ReducePrestige(unsigned int n);

    // The gold that replaces missing macarons: m1 x p1 / 1000 + m2 x p2 /
    // 100 in integer division, each percent falling with the shortfall
    // (95, 90, 80, 70; 100 for none or a very large one). Changes nothing.
    static int ChangeMacaronToMoney(int missingMacaron1, int missingMacaron2);

    // Exchanges gold for silver pack 1 to 5: pays the pack's gold, then adds
    // its silver. False, with nothing changed, for another pack, when the
    // gold is short or when the silver would reach the cap (so no gold is
    // paid for silver that cannot be added).
    bool buySilver(int pack);

    // The store purchase's result ("channel", "coins", "ex", "orderID", and
    // "currency" on the carrier channel) and the purchase verification
    // ("orderID", "msg"): for now each is logged and kept as the last one,
    // until the economy grants gold and reports to its backend on them.
    void APP_buyCoin(bool ok, const std::string& result);
    void paymentVertify(bool ok, const std::string& verification);

    const PlatformResult& getLastPurchase() const { return m_lastPurchase; }
    const PlatformResult& getLastVerification() const { return m_lastVerification; }

    // ---- the first-purchase flag ----
    // False until the first store purchase has been credited; kept in the
    // stored setting "isFirstCharge" (default false), not in the player
    // record. Read on first use.
    bool isFirstCharge();
    // Reads the flag again from the stored settings (after the writable
    // directory changed).
    void loadFirstCharge();

private:
    ResComponent();

    // The steps shared by the operations; spendingKind 2 posts the codes
    // of gold, 1 those of silver, 0 none.
    bool add(int& balance, unsigned int n, const char* notification, bool writeAtOnce);
    bool reduce(int& balance, unsigned int n, const char* notification, int spendingKind, bool writeAtOnce);
    static void saveRecord(bool writeAtOnce);

    int m_nMoney = 0;
    int m_nCoin = 0;
    int m_nMacaron1 = 0;
    int m_nMacaron2 = 0;
    int m_nPrestige = 0;

    PlatformResult m_lastPurchase;
    PlatformResult m_lastVerification;
    bool m_bFirstCharge = false;
    bool m_bFirstChargeLoaded = false;
};
