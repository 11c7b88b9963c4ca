// A store purchase end to end: GameData::buyCoin sends message 16 to the
// in-process Java side, whose purchase result (16) and verification (17 or
// 18) come back through the bridge to the economy, which credits the gold
// and reports the record and the verification to the backend stand-in over
// HTTPS; the backend's "userPay" reply confirms the record.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "GameData/GameData.h"
#include "GameData/ResComponent.h"
#include "NetTestSupport.h"
#include "PlatTestSupport.h"
#include "Platform/CustomNet.h"
#include "Platform/SDKManager.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"

namespace {

using Texts = std::vector<std::string>;

class PurchaseFlowTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        m_client = std::make_unique<CustomNet>(0);
        SDKManager::connectEconomy([this]() -> BackendClient* { return m_client.get(); });
        ResComponent::getInstance()->reloadPurchases();
        GameData::getInstance()->setUserName("ann");
        // The store answers each request with a result for the pack asked
        // (its "ex"), then the verification.
        eng::FakeJavaSide::instance().setResponder(16, [this](const std::string& request) {
            rapidjson::Document asked;
            asked.Parse(request.c_str());
            const std::string order = "flow-" + std::to_string(++m_nOrders);
            const std::string ex = asked.IsObject() && asked.HasMember("ex") ? asked["ex"].GetString() : "";
            return std::vector<eng::FakeJavaSide::Answer>{
                {"16", R"(0{"channel":"google","coins":60,"ex":")" + ex + R"(","orderID":")" + order + "\"}"},
                {m_sVerification, R"({"orderID":")" + order + R"(","msg":"receipt ok"})"}};
        });
    }

    void TearDown() override {
        SDKManager::disconnectEconomy();
        m_client.reset();
        BackendTest::TearDown();
    }

    static void script(const std::string& function, const std::string& body) {
        BackendStandIn::Step step;
        step.body = body;
        s_backend->script(function, step);
    }
    // The bodies the stand-in received for one function, in order.
    static std::vector<std::string> bodiesOf(const std::string& function) { return s_backend->bodiesOf(function); }

    std::unique_ptr<CustomNet> m_client;
    std::string m_sVerification = "17";
    int m_nOrders = 0;
};

TEST_F(PurchaseFlowTest, APurchaseRunsFromTheRequestToTheBackendsConfirmation) {
    script("userPay", R"({"order":"flow-1"})");
    script("paymentVertify", R"({"ok":true})");
    GameData* state = GameData::getInstance();
    ResComponent* economy = ResComponent::getInstance();
    const int gold = state->getMoney();

    ASSERT_TRUE(state->buyCoin(2, 0));
    ASSERT_TRUE(waitFor([&] { return bodiesOf("userPay").size() == 1 && bodiesOf("paymentVertify").size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return economy->getPaymentRecords().empty(); }));

    const auto sent = eng::FakeJavaSide::instance().sent(16);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload,
              R"({"channel":0,"money":60,"id":"com.tessaly.plumvale.pileofcoins","ex":"2","rate":100})");
    // The first purchase: 100 gold and the reward.
    EXPECT_EQ(state->getMoney(), gold + 100);
    EXPECT_EQ(state->getAwardInfo(), "1|100|8|5|7|3");
    EXPECT_EQ(bodiesOf("userPay"),
              Texts{R"({"channel":"google","coins":60,"ex":"2","orderID":"flow-1","userName":"ann"})"});
    EXPECT_EQ(bodiesOf("paymentVertify"),
              Texts{R"({"vertifyRet":true,"orderID":"flow-1","vertifyInfo":"receipt ok"})"});
    // The sale went to the platform's analytics as message 70.
    const auto analytics = eng::FakeJavaSide::instance().sent(70);
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_NE(analytics[0].payload.find(R"("func":"onPay")"), std::string::npos);
    EXPECT_NE(analytics[0].payload.find(R"("gameCoins":100)"), std::string::npos);

    // The same result delivered again credits nothing.
    eng::FakeJavaSide::instance().postMsgFromJava(16,
                                                  R"(0{"channel":"google","coins":60,"ex":"2","orderID":"flow-1"})");
    settle();
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(state->getMoney(), gold + 100);
    EXPECT_TRUE(economy->getPaymentRecords().empty());
}

// The backend is unreachable: the record stays and goes out again with the
// next purchase's run, which the backend then confirms.
TEST_F(PurchaseFlowTest, ARecordTheBackendDidNotTakeIsSentAgain) {
    m_sVerification = "18";
    BackendStandIn::Step down;
    down.status = 503;
    s_backend->script("userPay", down);
    ResComponent* economy = ResComponent::getInstance();
    GameData::getInstance()->buyCoin(1, 0);
    ASSERT_TRUE(waitFor([&] { return bodiesOf("userPay").size() == 1 && bodiesOf("paymentVertify").size() == 1; }));
    settle();
    EXPECT_EQ(economy->getPaymentRecords().size(), 1u);
    EXPECT_EQ(bodiesOf("paymentVertify"),
              Texts{R"({"vertifyRet":false,"orderID":"flow-1","vertifyInfo":"receipt ok"})"});

    script("userPay", R"({"order":"flow-1"})");
    GameData::getInstance()->buyCoin(3, 0);
    // flow-2, then flow-1 again; the reply names flow-1 each time.
    ASSERT_TRUE(waitFor([&] { return bodiesOf("userPay").size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return economy->getPaymentRecords().size() == 1; }));
    const Texts bodies = bodiesOf("userPay");
    EXPECT_NE(bodies[1].find(R"("orderID":"flow-2")"), std::string::npos);
    EXPECT_NE(bodies[2].find(R"("orderID":"flow-1")"), std::string::npos);
    EXPECT_NE(economy->getPaymentRecords()[0].find(R"("orderID":"flow-2")"), std::string::npos);
}

}  // namespace
