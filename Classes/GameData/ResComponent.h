#pragma once
// The player's five currencies: gold ("money"), silver ("coin"), macaron 1,
// macaron 2 and prestige. Every gain and spending goes through the Add and
// Reduce operations here, which keep each balance below 99,999,999,
// announce the new balance at once and save the player record. It also
// prices the five silver packs sold for gold and the gold that replaces
// missing macarons, and holds the first-purchase flag. It also sells gold
// in the platform's store and keeps every purchase result as a payment
// record until the payment backend confirms it. One instance for the
// whole program.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameData/BuyCoinNum.h"
#include "GameData/CoinNeedMoney.h"
#include "GameData/DataComponent.h"
#include "GameData/PaymentRecordFile.h"
#include "Vesk/Vesk_Ext_DataStream.h"

class ResComponent : public DataComponent {
public:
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

    // ---- gold bought in the store (ResComponent_Purchase.cpp) ----
    // How the store is reached: the purchase request (message 16), the
    // sale report to the platform's analytics (message 70) and the store
    // product ids of packs 1 to 5; the platform bridge installs them.
    struct StoreHooks {
        std::function<void(int money, const std::string& id, const std::string& ex, int channel, int rate)>
            payToBuyCoin;
        std::function<void(double gameCoins, double money, int channel)> onPay;
        std::vector<std::string> productIds;
    };
    static void setStoreHooks(StoreHooks hooks);

    // Packs 1 to 5: gold, store product id and price in US dollars; 0, ""
    // and 0.0 for another pack.
    int getBuyCoinNum(int pack) const;
    std::string getBuyCoinType(int pack) const;
    float getCoinNeedMoney(int pack) const;
    // Asks the store for a pack (gold, product id, the pack number as text,
    // the channel, rate 100) and shows the waiting dialog for 10 s; false,
    // with nothing sent or shown, for a pack outside 1 to 5.
    bool buyCoin(int pack, int channel);
    // The store's purchase result (main thread). The waiting dialog goes;
    // a successful result is kept as a payment record and reported to the
    // backend, and its gold is credited once per order: the pack's table
    // gold ("ex" names the pack) on the store path, the whole baht x 2 / 7
    // of "currency" on the carrier path "blue_pay", 100 on the first
    // purchase, which also grants the first-purchase reward. A result that
    // names no pack, no usable amount, or gold at the cap is recorded but
    // credits nothing and posts nothing. The record, the credit, the reward
    // and the order's handled mark are one SaveStep; the backend report
    // starts once they are written. A result whose "orderID" cannot be kept
    // (see orderKeyOf) is kept, credited and reported under the order the
    // game makes for it, with a warning line.
    void APP_buyCoin(bool ok, const std::string& result);
    // The first-purchase reward, once: 5 lives, 3 of tool 3, the stored
    // setting "isFirstCharge", the award text "1|<gold>|8|5|7|3" and
    // "notify_get_first_recharge". False when it was granted already.
    bool getFirstChargeReward(int gold);
    // The store's verification of an order, reported to "paymentVertify"
    // (a report only: the credit does not wait for it).
    void paymentVertify(bool ok, const std::string& result);
    void NET_paymentVertify(bool ok, const std::string& reply);

    // ---- payment records (ResComponent_Payment.cpp) ----
    // Each purchase result stays in "payment.txt" until the backend's
    // "userPay" reply names its order. Reports need the player's user name:
    // they start once it is known and after every new record.
    static const char* const kPaymentFile;
    // The orders already handled (the newest kHandledOrders), in a file of
    // their own: a result of one of them, or of a pending record, credits
    // nothing again.
    static const char* const kHandledOrdersFile;
    static constexpr size_t kHandledOrders = 500;
    // Appends a record, rewrites "payment.txt" and starts an update run
    // (inside a SaveStep, the caller starts it once the step is written).
    void addPaymentRecord(const std::string& record);
    // Writes the records to "payment.txt"; false when it was not written.
    bool savePayment();
    // Appends the records of "payment.txt" and starts an update run.
    void loadPaymentRecord();
    // An update run when there are records and the user name is known.
    void startUpdatePayment();
    // Reports every record, newest first: a record that is not a JSON
    // object goes to "errorPayment" and is dropped, each other one to
    // "userPay" with the user name.
    void updatePaymentRecord();
    void sendErrorPayment(const std::string& record);
    void NET_buyCoin(bool ok, const std::string& reply);
    void NET_sendErrorPayment(bool ok, const std::string& reply);
    // The player's user name is known (a record that holds one was loaded,
    // or the login named the player): the first update run of this start.
    void onUserNameKnown();
    const std::vector<std::string>& getPaymentRecords() const { return m_vPaymentRecords; }
    // The orders already handled, oldest first; the player record keeps
    // them too, as a second source.
    const std::vector<std::string>& getHandledOrders() const { return m_vHandledOrders; }
    // The purchase marks the player record held: its handled orders join
    // those of "paymentOrders.txt" (so that a damaged file re-opens none),
    // and its first-purchase flag, when set, sets the flag and the setting.
    void takeRecordMarks(const std::vector<std::string>& orders, bool firstCharge);

    // ---- order ids ----
    // The longest store order id kept as it is.
    static constexpr size_t kMaxOrderIdBytes = 128;
    // An order id kept as the store gave it: 1 to kMaxOrderIdBytes bytes of
    // well-formed UTF-8 without control characters.
    static bool isUsableOrderId(const std::string& id);
    // What is wrong with a result's "orderID" ("missing", "empty", "not a
    // text", ...); null for a usable one.
    static const char* orderIdFault(const rapidjson::Value& result);
    // The order a result is handled under: its "orderID" when usable,
    // otherwise "game-" and 16 hex digits of a hash of that member (of the
    // whole result text when the member is missing or empty), so that the
    // same result delivered again is known.
    static std::string orderKeyOf(const rapidjson::Value& result, const std::string& text);
    // Back to a fresh start (tests): the records and handled orders are
    // read again from the writable directory, the flag from the stored
    // settings, and no update run has been made.
    void reloadPurchases();

    // ---- the first-purchase flag ----
    // False until the first store purchase has been credited; kept in the
    // stored setting "isFirstCharge" (default false), not in the player
    // record. Read on first use.
    bool isFirstCharge();
    // Reads the flag again from the stored settings (after the writable
    // directory changed).
    void loadFirstCharge();
    static const char* const kFirstChargeKey;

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

    // ---- purchases ----
    // The order named by a purchase result, empty for none.
    static std::string orderOf(const rapidjson::Value& result);
    // Sends a body to a payment function as UTF-8 JSON.
    void sendPaymentReport(const char* function, const rapidjson::Document& body, const BackendCallback& done);
    // The purchase once its order is new: the record, the credit, the
    // first-purchase reward and the handled mark (inside APP_buyCoin's step).
    void handlePurchase(rapidjson::Document& document, const std::string& text, const std::string& order);
    bool isOrderKnown(const std::string& order) const;
    void rememberOrder(const std::string& order);
    // The record as stored: the text itself, or only the members read here
    // when it is over the file's limit; empty when even that is too long.
    static std::string storableRecord(const std::string& text, const rapidjson::Value& result);
    // Credits `gold` of a handled result: the notice, the gold, the
    // first-purchase reward and the player record written at once.
    void creditPurchase(int gold);
    void readPurchaseFiles();

    BuyCoinNum m_buyCoinNum;
    CoinNeedMoney m_coinNeedMoney;
    std::vector<std::string> m_vPaymentRecords;
    Vesk_Ext_DataStream m_paymentStream;
    PaymentRecordFile m_paymentFile;
    std::vector<std::string> m_vHandledOrders;
    PaymentRecordFile m_handledFile;
    bool m_bPaymentRunStarted = false;

    bool m_bFirstCharge = false;
    bool m_bFirstChargeLoaded = false;
};
