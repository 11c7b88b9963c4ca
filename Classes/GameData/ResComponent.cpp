/*
 * Changes the currency balances: each Add or Reduce operation hands its field, notification name
 * and save mode to add or reduce, which check first, then change the field, notify and save. A
 * refusal shows only in the returned bool. buySilver joins a gold payment and a silver gain in one
 * SaveStep, while ChangeMacaronToMoney only computes a price. The first-purchase flag stands apart
 * and is read from the stored settings on first use.
 */
#include "GameData/ResComponent.h"

#include <string>

#include "GameData/GameData.h"
#include "GameData/GameData_Codes.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "base/Log.h"
#include "platform/UserDefault.h"

namespace {

// The percent of the gold price of `missing` macarons, by the size of the
// shortfall: the tiers end at the given limits.
int discountPercent(int64_t missing, const int64_t (&limits)[4]) {
    static const int kPercents[4] = {95, 90, 80, 70};
    if (missing <= 0) {
        return 100;
    }
    // The limits are inclusive and ascending, so the first match is the right tier: with a first
    // limit of 100, 100 missing gives 95 and 101 gives 90. Past the last limit the full price
    // applies again.
    for (int i = 0; i < 4; ++i) {
        if (missing <= limits[i]) {
            return kPercents[i];
        }
    }
    return 100;
}

}  // namespace

const char* const ResComponent::kFirstChargeKey = "isFirstCharge";

ResComponent* ResComponent::getInstance() {
    // The constructor runs while this static is being initialised, so nothing it calls may come
    // back to getInstance; such re-entry is undefined behaviour.
    static ResComponent* s_instance = new ResComponent();
    return s_instance;
}

ResComponent::ResComponent()
    : BuySilverMoney{10, 30, 100, 300, 500},
      BuySilverNum{1000, 3150, 11000, 34500, 60000},
      m_paymentFile(std::string()),
      m_handledFile(std::string()) {
    // The records of earlier runs are back in the list before this run can
    // add one, so no new record rewrites the file without them.
    readPurchaseFiles();
}

bool ResComponent::isFirstCharge() {
    // Not when the component is made: the game state may be made before the
    // writable directory (and with it the stored settings) is known.
    if (!m_bFirstChargeLoaded) {
        loadFirstCharge();
    }
    return m_bFirstCharge;
}

void ResComponent::loadFirstCharge() {
    m_bFirstCharge = eng::UserDefault::getInstance()->getBoolForKey(kFirstChargeKey, false);
    // Set even when the setting is absent and the default was taken, so isFirstCharge does not
    // read the settings on each call.
    m_bFirstChargeLoaded = true;
}

// Stores the values as given, without the cap test that add makes.
void ResComponent::init(int money, int coin, int macaron1, int macaron2, int prestige) {
    m_nMoney = money;
    m_nCoin = coin;
    m_nMacaron1 = macaron1;
    m_nMacaron2 = macaron2;
    m_nPrestige = prestige;
}

bool ResComponent::add(int& balance, unsigned int n, const char* notification, bool writeAtOnce) {
    // Summed in 64 bits: in plain int and unsigned arithmetic a large n could wrap round and pass
    // the cap test.
    const int64_t total = static_cast<int64_t>(balance) + n;
    if (total >= kBalanceCap) {
        return false;
    }
    balance = static_cast<int>(total);
    // The field is already updated here, so a listener that asks a getter sees the same balance as
    // the text it receives.
    postNotify(notification, std::to_string(balance), true);
    saveRecord(writeAtOnce);
    return true;
}

bool ResComponent::reduce(int& balance, unsigned int n, const char* notification, int spendingKind, bool writeAtOnce) {
    // Both sides are widened to signed 64 bits; compared as unsigned, a negative balance would
    // look huge and pass.
    if (static_cast<int64_t>(balance) < static_cast<int64_t>(n)) {
        return false;
    }
    balance = static_cast<int>(static_cast<int64_t>(balance) - n);
    postNotify(notification, std::to_string(balance), true);
    // The kind is also the number in the codes: 26 + 2 gives gold's 28 and 26 + 1 silver's 27.
    // Kind 0 must skip this block. An n of 0 still posts and saves.
    if (spendingKind != 0) {
        // Gold counts for achievement 28, silver for 27.
        const std::string amount = std::to_string(n);
        postNotify("notify_task_judge", taskEventCode(TASK_CURRENCY_SPENT, spendingKind, n), true);
        postNotify("notify_achieve_target", std::to_string(26 + spendingKind) + "_" + amount, true);
    }
    saveRecord(writeAtOnce);
    return true;
}

void ResComponent::saveRecord(bool writeAtOnce) {
    GameData* state = GameData::getInstance();
    state->saveUserDataLocal();
    if (writeAtOnce) {
        state->flushUserData();
    }
}

bool ResComponent::AddMoney(unsigned int n) { return add(m_nMoney, n, "notify_money_change", true); }

bool ResComponent::AddCoin(unsigned int n) { return add(m_nCoin, n, "notify_coin_change", false); }

bool ResComponent::AddMacaron1(unsigned int n) { return add(m_nMacaron1, n, "notify_macaron1_change", false); }

bool ResComponent::AddMacaron2(unsigned int n) { return add(m_nMacaron2, n, "notify_macaron2_change", false); }

bool ResComponent::AddPrestige(unsigned int n) { return add(m_nPrestige, n, "notify_prestige_change", false); }

bool ResComponent::ReduceMoney(unsigned int n) {
    return reduce(m_nMoney, n, "notify_money_change", CURRENCY_GOLD, true);
}

bool ResComponent::ReduceCoin(unsigned int n) {
    return reduce(m_nCoin, n, "notify_coin_change", CURRENCY_SILVER, false);
}

bool ResComponent::ReduceMacaron1(unsigned int n) {
    return reduce(m_nMacaron1, n, "notify_macaron1_change", CURRENCY_UNCOUNTED, false);
}

bool ResComponent::ReduceMacaron2(unsigned int n) {
    return reduce(m_nMacaron2, n, "notify_macaron2_change", CURRENCY_UNCOUNTED, false);
}

bool ResComponent::ReducePrestige(unsigned int n) {
    return reduce(m_nPrestige, n, "notify_prestige_change", CURRENCY_UNCOUNTED, false);
}

int ResComponent::ChangeMacaronToMoney(int missingMacaron1, int missingMacaron2) {
    static const int64_t kMacaron1Tiers[4] = {100, 500, 1000, 2000};
    static const int64_t kMacaron2Tiers[4] = {50, 250, 500, 1000};
    const int64_t m1 = missingMacaron1;
    const int64_t m2 = missingMacaron2;
    // Each percent applies to the whole shortfall, and each term is rounded down by itself. With
    // 150 and 60 missing both percents are 90: 13500 / 1000 gives 13, 5400 / 100 gives 54,
    // together 67 gold. Ten missing of the first kind alone cost 950 / 1000, so 0 gold.
    const int64_t gold =
        m1 * discountPercent(m1, kMacaron1Tiers) / 1000 + m2 * discountPercent(m2, kMacaron2Tiers) / 100;
    return static_cast<int>(gold);
}

bool ResComponent::buySilver(int pack) {
    if (pack < 1 || pack > kSilverPacks) {
        ENG_LOG("buySilver: no silver pack[%d]", pack);
        return false;
    }
    const int price = BuySilverMoney[pack - 1];
    const int amount = BuySilverNum[pack - 1];
    // The result of AddCoin is not looked at below, so the cap is ruled out here, by the same test
    // as in add, before any gold is taken.
    if (static_cast<int64_t>(m_nCoin) + amount >= kBalanceCap) {
        return false;
    }
    // The price and what it buys are written together.
    SaveStep step;
    if (!ReduceMoney(static_cast<unsigned int>(price))) {
        return false;
    }
    AddCoin(static_cast<unsigned int>(amount));
    talkData* analytics = talkData::getInstance();
    analytics->useItem("金币", "货币商店购买", std::to_string(price));
    analytics->createItem("银币", "货币商店购买", std::to_string(amount));
    // The last argument is the gold paid per silver, 10 / 1000 = 0.01 for pack 1; without the cast
    // the integer division would give 0.
    analytics->onPurchase(0, amount, static_cast<double>(price) / amount);
    return true;
}
