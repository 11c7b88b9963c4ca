// Gold bought in the store: the purchase request, the credit of each
// purchase result (once per order, by the pack's table gold or the carrier
// amount), the first-purchase reward and the verification report.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/GameData.h"
#include "GameData/Tool.h"
#include "PurchaseFixture.h"
#include "base/Utf8.h"

namespace {

using Texts = std::vector<std::string>;

class PurchaseTest : public PurchaseFixture {
protected:
    // The last result credited `gold` over a balance of `before`, with its
    // notice; or, for -1, nothing credited and nothing posted.
    void expectCredit(int before, int gold) {
        if (gold >= 0) {
            EXPECT_EQ(state()->getMoney(), before + gold);
            EXPECT_EQ(posted("game_notice_buy_money_success"), Texts{"1_" + std::to_string(gold) + "!"});
        } else {
            EXPECT_EQ(state()->getMoney(), before);
            EXPECT_TRUE(bus().posts().empty());
        }
    }
};

TEST_F(PurchaseTest, PacksHaveTheirGoldPriceAndProduct) {
    const struct {
        int pack;
        int gold;
        float dollars;
        const char* product;
    } cases[] = {{1, 10, 0.99f, "p1"},   {2, 60, 4.99f, "p2"}, {3, 120, 9.99f, "p3"}, {4, 390, 19.99f, "p4"},
                 {5, 700, 49.99f, "p5"}, {0, 0, 0.0f, ""},     {6, 0, 0.0f, ""},      {-1, 0, 0.0f, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(res()->getBuyCoinNum(c.pack), c.gold) << c.pack;
        EXPECT_EQ(res()->getCoinNeedMoney(c.pack), c.dollars) << c.pack;
        EXPECT_EQ(res()->getBuyCoinType(c.pack), c.product) << c.pack;
    }
}

TEST_F(PurchaseTest, BuyCoinAsksTheStoreAndWaitsOnlyForAPack) {
    EXPECT_FALSE(state()->buyCoin(0, 0));
    EXPECT_FALSE(state()->buyCoin(6, 0));
    EXPECT_TRUE(m_vStore.empty());
    EXPECT_TRUE(m_vDialog.empty());

    EXPECT_TRUE(state()->buyCoin(2, 0));
    EXPECT_EQ(m_vStore, Texts{"pay 60 p2 2 0 100"});
    EXPECT_EQ(m_vDialog, Texts{"show 10"});
    // Without the bridge's product ids there is nothing to buy.
    ResComponent::setStoreHooks({});
    EXPECT_FALSE(state()->buyCoin(2, 0));
}

TEST_F(PurchaseTest, FirstPurchaseCredits100AndTheRewardThenTheTableGold) {
    state()->buyCoin(1, 0);
    const std::string first = storeResult("A", 1, 10);
    purchase(first);

    EXPECT_EQ(m_vDialog, (Texts{"show 10", "remove"}));
    EXPECT_EQ(state()->getMoney(), 110);
    EXPECT_EQ(state()->getCurrentLife(), 10);
    EXPECT_EQ(toolCount(3), 3);
    EXPECT_EQ(state()->getAwardInfo(), "1|100|8|5|7|3");
    EXPECT_TRUE(state()->isFirstCharge());
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("isFirstCharge", false));
    EXPECT_EQ(posted("game_notice_buy_money_success"), Texts{"1_100!"});
    EXPECT_EQ(posted("notify_get_first_recharge"), Texts{"1!"});
    // The notice comes before the gold.
    ASSERT_GE(bus().posts().size(), 2u);
    EXPECT_EQ(bus().posts()[0].name, "game_notice_buy_money_success");
    EXPECT_EQ(bus().posts()[1].name, "notify_money_change");
    // Kept as received, stored, reported to the backend and the analytics;
    // the player record is already written.
    EXPECT_EQ(res()->getPaymentRecords(), Texts{first});
    EXPECT_EQ(storedRecords(), Texts{first});
    EXPECT_EQ(bodiesOf("userPay").size(), 1u);
    EXPECT_EQ(m_vStore, (Texts{"pay 10 p1 1 0 100", "onPay 100 0.99 0"}));
    EXPECT_FALSE(state()->hasUnsavedUserData());

    bus().clear();
    m_vStore.clear();
    purchase(storeResult("B", 1, 10));
    EXPECT_EQ(state()->getMoney(), 120);
    EXPECT_EQ(state()->getCurrentLife(), 10);
    EXPECT_EQ(toolCount(3), 3);
    EXPECT_EQ(posted("game_notice_buy_money_success"), Texts{"1_10!"});
    EXPECT_TRUE(posted("notify_get_first_recharge").empty());
    EXPECT_EQ(m_vStore, Texts{"onPay 10 0.99 0"});
    EXPECT_FALSE(res()->getFirstChargeReward(10));
}

// The store path credits the gold of the pack "ex" names, whatever "coins"
// says; a result that names no pack is kept and reported but credits
// nothing.
TEST_F(PurchaseTest, TheStorePathCreditsThePackTheResultNames) {
    firstPurchaseDone();
    const struct {
        const char* members;
        int gold;  // -1: nothing credited
        const char* analytics;
    } cases[] = {
        {R"("coins":60,"ex":"2")", 60, "onPay 60 4.99 0"},
        {R"("coins":5000,"ex":"5")", 700, "onPay 700 49.99 0"},
        {R"("ex":"+03")", 120, "onPay 120 9.99 0"},
        {R"("coins":"60","ex":"4")", 390, "onPay 390 19.99 0"},
        {R"("coins":60)", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":"0")", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":"6")", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":"2x")", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":"-2")", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":2)", -1, "onPay 0 0 0"},
        {R"("coins":60,"ex":"4294967298")", -1, "onPay 0 0 0"},
    };
    int order = 0;
    for (const auto& c : cases) {
        const int before = state()->getMoney();
        const std::string result = std::string("{") + c.members + R"(,"orderID":"s)" + std::to_string(++order) + "\"}";
        bus().clear();
        m_vStore.clear();
        purchase(result);
        SCOPED_TRACE(result);
        EXPECT_EQ(res()->getPaymentRecords().back(), result);
        EXPECT_EQ(m_vStore, Texts{c.analytics});
        expectCredit(before, c.gold);
    }
    EXPECT_TRUE(log().contains(R"(order s2: "coins" 5000 differs from the 700 gold of pack 5, which is credited)"));
}

// "blue_pay" pays the whole baht x 2 / 7; the record's "ex" holds the whole
// baht. A result without a usable amount is kept and reported but credits
// nothing.
TEST_F(PurchaseTest, TheCarrierPathCreditsTheWholeBaht) {
    firstPurchaseDone();
    const struct {
        const char* members;
        int gold;  // -1: nothing credited
        const char* ex;
    } cases[] = {
        {R"("currency":35,"ex":"1")", 10, "35"},
        {R"("currency":34.99,"ex":"1")", 9, "34"},
        {R"("currency":7)", 2, "7"},
        {R"("currency":3.5,"ex":"x")", 0, "3"},
        {R"("ex":"1")", -1, "0"},
        {R"("currency":"35","ex":"1")", -1, "0"},
        {R"("currency":0,"ex":"1")", -1, "0"},
        {R"("currency":-35,"ex":"1")", -1, "0"},
        // Far past the cap.
        {R"("currency":1e15,"ex":"1")", -1, "1000000000000000"},
    };
    int order = 0;
    for (const auto& c : cases) {
        const int before = state()->getMoney();
        const std::string id = "c" + std::to_string(++order);
        bus().clear();
        m_vStore.clear();
        purchase(std::string(R"({"channel":"blue_pay",)") + c.members + R"(,"orderID":")" + id + "\"}");
        SCOPED_TRACE(c.members);
        // No analytics sale report on this path.
        EXPECT_TRUE(m_vStore.empty());
        rapidjson::Document record;
        ASSERT_TRUE(record.Parse(res()->getPaymentRecords().back().c_str()).IsObject());
        EXPECT_STREQ(record["orderID"].GetString(), id.c_str());
        EXPECT_STREQ(record["ex"].GetString(), c.ex);
        expectCredit(before, c.gold);
    }
}

// A first purchase that credits nothing (here a carrier result without
// "currency") grants no reward: the bonus waits for the next purchase.
TEST_F(PurchaseTest, AFirstPurchaseThatCreditsNothingLeavesTheBonus) {
    purchase(R"({"channel":"blue_pay","orderID":"none"})");
    EXPECT_EQ(state()->getMoney(), 10);
    EXPECT_FALSE(state()->isFirstCharge());
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_EQ(res()->getPaymentRecords().size(), 1u);

    purchase(R"({"channel":"blue_pay","currency":35,"orderID":"paid"})");
    EXPECT_EQ(state()->getMoney(), 110);
    EXPECT_TRUE(state()->isFirstCharge());
    EXPECT_EQ(state()->getAwardInfo(), "1|100|8|5|7|3");
}

TEST_F(PurchaseTest, GoldAtTheCapIsRecordedButNotCredited) {
    firstPurchaseDone();
    res()->init(ResComponent::kBalanceCap - 60, 0, 0, 0, 0);
    purchase(storeResult("capped", 2, 60));
    EXPECT_EQ(state()->getMoney(), ResComponent::kBalanceCap - 60);
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_EQ(storedRecords(), Texts{storeResult("capped", 2, 60)});
    EXPECT_EQ(bodiesOf("userPay").size(), 1u);

    purchase(storeResult("fits", 1, 10));
    EXPECT_EQ(state()->getMoney(), ResComponent::kBalanceCap - 50);
}

TEST_F(PurchaseTest, FailuresAndTextsThatAreNotAnObjectOnlyCloseTheDialog) {
    const struct {
        bool ok;
        const char* text;
    } cases[] = {{false, R"({"coins":10,"ex":"1","orderID":"f"})"},
                 {true, ""},
                 {true, "not json"},
                 {true, "[1,2]"},
                 {true, "\"text\""}};
    for (const auto& c : cases) {
        m_vDialog.clear();
        res()->APP_buyCoin(c.ok, c.text);
        EXPECT_EQ(m_vDialog, Texts{"remove"}) << c.text;
    }
    EXPECT_EQ(state()->getMoney(), 10);
    EXPECT_TRUE(res()->getPaymentRecords().empty());
    EXPECT_TRUE(m_vCalls.empty());
    EXPECT_TRUE(bus().posts().empty());
    EXPECT_TRUE(m_vStore.empty());
}

// One order delivered a second time credits, records and posts nothing,
// whether its record is still pending, the backend has confirmed it, the
// game has started again, or a crash lost the list of handled orders.
TEST_F(PurchaseTest, AnOrderIsCreditedOnce) {
    const char* const situations[] = {"pending", "confirmed", "restarted", "handled list lost"};
    int round = 0;
    for (const char* situation : situations) {
        SCOPED_TRACE(situation);
        const std::string order = "once-" + std::to_string(++round);
        const std::string result = storeResult(order, 2, 60);
        purchase(result);
        const int credited = state()->getMoney();
        const std::string situationName = situation;
        if (situationName == "confirmed") {
            answerAll(true, R"({"order":")" + order + "\"}");
        } else if (situationName == "restarted") {
            res()->reloadPurchases();
        } else if (situationName == "handled list lost") {
            std::filesystem::remove(writable() / ResComponent::kHandledOrdersFile);
            res()->reloadPurchases();
        }
        const auto records = res()->getPaymentRecords();
        bus().clear();
        m_vCalls.clear();
        log().clear();
        purchase(result);
        EXPECT_EQ(state()->getMoney(), credited);
        EXPECT_EQ(res()->getPaymentRecords(), records);
        EXPECT_TRUE(bus().posts().empty());
        EXPECT_TRUE(m_vCalls.empty());
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 1);
        EXPECT_TRUE(log().contains("the purchase of order " + order + " was handled already"));
    }
}

// An "orderID" that cannot be kept as it stands is no reason to lose what
// the player paid, nor to credit it at every delivery: the purchase is
// credited once, with a warning, and recorded, reported and confirmed under
// an order the game makes for it; the body sent is UTF-8 JSON; the store's
// verification of the same id reports the same order.
TEST_F(PurchaseTest, AnOrderIdThatCannotBeKeptIsCreditedOnceUnderOneTheGameMakes) {
    firstPurchaseDone();
    const struct {
        const char* what;
        std::string member;  // the "orderID" member and its comma, or none
        bool verified;       // a verification of the same result is sent
    } cases[] = {
        {"missing", "", false},
        {"empty", R"("orderID":"",)", false},
        {"a number", R"("orderID":12345,)", true},
        {"70,000 characters long", R"("orderID":")" + std::string(70000, '7') + "\",", true},
        {"ill-formed UTF-8", "\"orderID\":\"o-\xff\xfe-1\",", true},
        {"holding a control character", R"("orderID":"o-\u0001",)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string result = "{" + c.member + R"("coins":60,"ex":"2","note":"n-)" + "\xc3" + "\"}";
        const int before = state()->getMoney();
        m_vCalls.clear();
        log().clear();
        purchase(result);
        EXPECT_EQ(state()->getMoney(), before + 60);
        ASSERT_EQ(res()->getPaymentRecords().size(), 1u);
        rapidjson::Document record;
        ASSERT_FALSE(record.Parse(res()->getPaymentRecords()[0].c_str()).HasParseError());
        ASSERT_TRUE(record.HasMember("orderID") && record["orderID"].IsString());
        const std::string order = record["orderID"].GetString();
        EXPECT_EQ(order.rfind("game-", 0), 0u) << order;
        EXPECT_TRUE(ResComponent::isUsableOrderId(order));
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 1) << log().text();
        EXPECT_TRUE(log().contains("kept and credited once under the order " + order)) << log().text();
        const Texts sent = bodiesOf("userPay");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(eng::Utf8::isWellFormed(sent[0]));
        rapidjson::Document body;
        ASSERT_FALSE(body.Parse(sent[0].c_str()).HasParseError());
        EXPECT_EQ(std::string(body["orderID"].GetString()), order);

        // Delivered again, now and after a restart: nothing more.
        purchase(result);
        res()->reloadPurchases();
        purchase(result);
        EXPECT_EQ(state()->getMoney(), before + 60);
        EXPECT_EQ(res()->getPaymentRecords().size(), 1u);

        m_vCalls.clear();
        res()->paymentVertify(true, result);
        const Texts verified = bodiesOf("paymentVertify");
        if (c.verified) {
            ASSERT_EQ(verified.size(), 1u);
            rapidjson::Document report;
            ASSERT_FALSE(report.Parse(verified[0].c_str()).HasParseError());
            EXPECT_EQ(std::string(report["orderID"].GetString()), order);
        } else {
            EXPECT_TRUE(verified.empty());
        }

        // The backend confirms the made order like any other.
        res()->updatePaymentRecord();
        answerAll(true, R"({"order":")" + order + "\"}");
        EXPECT_TRUE(res()->getPaymentRecords().empty());
        purchase(result);
        EXPECT_EQ(state()->getMoney(), before + 60);
    }
}

TEST_F(PurchaseTest, LogsCarryTheFlagAndTheOrderButNeverTheResult) {
    const std::string receipt = "receipt-3f9a";
    purchase(R"({"coins":10,"ex":"1","orderID":"o-77","receipt":")" + receipt + "\"}");
    res()->APP_buyCoin(false, R"({"orderID":"o-78","receipt":")" + receipt + "\"}");
    res()->paymentVertify(true, R"({"orderID":"o-77","msg":")" + receipt + "\"}");
    answerAll(true, R"({"order":"o-77","echo":")" + receipt + "\"}");
    EXPECT_TRUE(log().contains("充值结果返回：1--o-77"));
    EXPECT_TRUE(log().contains("充值结果返回：0--o-78"));
    EXPECT_TRUE(log().contains("-------收到验证信息:o-77"));
    EXPECT_FALSE(log().contains(receipt)) << log().text();
}

TEST_F(PurchaseTest, VerificationIsReportedWithItsOutcome) {
    const struct {
        bool ok;
        const char* result;
        const char* body;  // null: nothing sent
    } cases[] = {
        {true, R"({"orderID":"v1","msg":"fine"})", R"({"vertifyRet":true,"orderID":"v1","vertifyInfo":"fine"})"},
        {false, R"({"msg":"bad","orderID":"v2"})", R"({"vertifyRet":false,"orderID":"v2","vertifyInfo":"bad"})"},
        {true, R"({"orderID":"v3"})", R"({"vertifyRet":true,"orderID":"v3","vertifyInfo":""})"},
        {true, R"({"orderID":"v4","msg":7})", R"({"vertifyRet":true,"orderID":"v4","vertifyInfo":""})"},
        {true, "{\"orderID\":\"v5\",\"msg\":\"a\xff\"}",
         "{\"vertifyRet\":true,\"orderID\":\"v5\",\"vertifyInfo\":\"a\xef\xbf\xbd\"}"},
        {true, R"({"msg":"no order"})", nullptr},
        {true, "not json", nullptr},
        {true, R"(["v5"])", nullptr},
    };
    for (const auto& c : cases) {
        m_vCalls.clear();
        res()->paymentVertify(c.ok, c.result);
        EXPECT_EQ(bodiesOf("paymentVertify"), c.body != nullptr ? Texts{c.body} : Texts{}) << c.result;
    }
    // The credit never waited for it.
    EXPECT_EQ(state()->getMoney(), 10);
    EXPECT_TRUE(res()->getPaymentRecords().empty());
}

}  // namespace
