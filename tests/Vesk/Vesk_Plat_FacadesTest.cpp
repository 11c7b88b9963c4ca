// The ad, payment, Google, sharing and analytics facades: their payloads
// and the payment records.

#include <string>
#include <vector>

#include "VeskPlatFixture.h"
#include "Vesk/Vesk_Plat_Ad.h"
#include "Vesk/Vesk_Plat_Analytics.h"
#include "Vesk/Vesk_Plat_Google_Services.h"
#include "Vesk/Vesk_Plat_Pay.h"
#include "Vesk/Vesk_Plat_SNS_Facebook.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "render/ScreenCapture.h"

namespace {

class FacadesTest : public VeskPlatTest {
protected:
    // The forced capture failure and the fixed clock are set through static calls and would
    // outlive the test object. They are undone here so that a test which set them, even one that
    // stopped early at an ASSERT, does not change the tests after it.
    void TearDown() override {
        eng::ScreenCapture::setForcedFailure(false);
        eng::Clock::useSystem();
        VeskPlatTest::TearDown();
    }
};

using Request = Vesk_Plat_Pay_Model_Transaction_RequestInfo;
using Response = Vesk_Plat_Pay_Model_Transaction_ResponseInfo;

TEST_F(FacadesTest, AdPayloads) {
    Vesk_Plat_Ad::showAd(3, "ads-a");
    // The name tries to close its string and add a second "type" key. Escaping keeps it one string
    // value, so the type stays 0.
    Vesk_Plat_Ad::showAd(0, "a\",\"type\":9");
    // Hiding sends the same keys as showing, with type 0 and an empty plat.
    Vesk_Plat_Ad::hideAd();
    // The names go out joined by commas as plain text, without the first argument. An empty list
    // still sends a message, with empty text.
    Vesk_Plat_Ad::postAdReadyStatus(1, {"ads-a", "ads-b"});
    Vesk_Plat_Ad::postAdReadyStatus(1, {});
    EXPECT_EQ(takeSent(), (SentMessages{{"40", R"({"action":"show","type":3,"plat":"ads-a"})"},
                                        {"40", R"({"action":"show","type":0,"plat":"a\",\"type\":9"})"},
                                        {"40", R"({"action":"hide","type":0,"plat":""})"},
                                        {"42", "ads-a,ads-b"},
                                        {"42", ""}}));
}

TEST_F(FacadesTest, AdReadyTable) {
    EXPECT_FALSE(Vesk_Plat_Ad::getAdReadyStatus(0, {"never-reported"}));
    Vesk_Plat_Ad::setAdReadyStatus(0, "net-1", true);
    Vesk_Plat_Ad::setAdReadyStatus(5, "net-2", false);
    // An empty name is reported as ready here, yet the query for it below must still give false.
    Vesk_Plat_Ad::setAdReadyStatus(0, "", true);
    // The answer is true because net-1 is ready: one ready name in the list is enough. Asking with
    // type 7 finds a report made with type 0, so the type does not narrow the lookup.
    EXPECT_TRUE(Vesk_Plat_Ad::getAdReadyStatus(7, {"net-2", "net-1"}));
    EXPECT_FALSE(Vesk_Plat_Ad::getAdReadyStatus(0, {"net-2", ""}));
    // With no names to look up, nothing can be ready.
    EXPECT_FALSE(Vesk_Plat_Ad::getAdReadyStatus(0, {}));
}

TEST_F(FacadesTest, RequestRecordDefaultsAndSignExtendedTime) {
    Request request;
    EXPECT_EQ(request.toJsonString(), R"({"productId":"","requestInfo":"","productTag":0,"priceRate":100,)"
                                      R"("amountRate":100,"requestMode":0,"requestTag":0,"requestTime":0})");
    request.m_sProductId = "p\"1";
    // A negative time must be written with its sign, as -5, and not as the unsigned value
    // 4294967291.
    request.m_nRequestTime = -5;
    EXPECT_EQ(request.toJsonString(), R"({"productId":"p\"1","requestInfo":"","productTag":0,"priceRate":100,)"
                                      R"("amountRate":100,"requestMode":0,"requestTag":0,"requestTime":-5})");
    // The round trip compares the JSON of both records, which covers the escaped quote and the
    // negative time together.
    Request back;
    ASSERT_TRUE(back.parseFromJsonString(request.toJsonString()));
    EXPECT_EQ(back.toJsonString(), request.toJsonString());
}

TEST_F(FacadesTest, RequestRecordParsing) {
    // A key that is absent or has the wrong type gives 0, not the 100 a new record starts with, so
    // parsing does not keep the constructor's rates. Large times keep their low 32 bits:
    // 4294967303 is 2^32 + 7 and gives 7, while 4294967295 has all 32 bits set and reads as -1.
    // Fractions and quoted numbers count as wrong types.
    const struct {
        const char* json;
        int32_t priceRate;
        int32_t amountRate;
        int32_t requestTime;
    } cases[] = {
        {R"({"productId":"p"})", 0, 0, 0},
        {R"({"priceRate":90,"amountRate":"100","requestTime":4294967303})", 90, 0, 7},
        {R"({"requestTime":4294967295})", 0, 0, -1},
        {R"({"requestTime":-2})", 0, 0, -2},
        {R"({"requestTime":1.5})", 0, 0, 0},
        {R"({"requestTime":"12"})", 0, 0, 0},
    };
    for (const auto& c : cases) {
        Request request;
        ASSERT_TRUE(request.parseFromJsonString(c.json)) << c.json;
        EXPECT_EQ(request.m_nPriceRate, c.priceRate) << c.json;
        EXPECT_EQ(request.m_nAmountRate, c.amountRate) << c.json;
        EXPECT_EQ(request.m_nRequestTime, c.requestTime) << c.json;
    }
}

TEST_F(FacadesTest, ResponseRecordParsing) {
    Response empty;
    ASSERT_TRUE(empty.parseFromJsonString("{}"));
    EXPECT_EQ(empty.m_nPurchaseTime, 0);
    EXPECT_EQ(empty.m_sOrderID, "");
    EXPECT_EQ(empty.m_fPurchaseAmount, 0.0f);
    EXPECT_EQ(empty.m_nProductCount, 0);

    Response full;
    // The purchase time is 2^32 + 5, so 5 is left after the cut to 32 bits.
    ASSERT_TRUE(full.parseFromJsonString(
        R"({"purchaseTime":4294967301,"purchaseStatus":2,"orderID":"o-1","purchaseChannel":"store",)"
        R"("purchaseCurrency":"EUR","purchaseAmount":2.5,"productId":"p","productCount":60,"purchaseInfoEx":"x"})"));
    EXPECT_EQ(full.m_nPurchaseTime, 5);
    EXPECT_EQ(full.m_nPurchaseStatus, 2);
    EXPECT_EQ(full.m_sOrderID, "o-1");
    EXPECT_EQ(full.m_sPurchaseChannel, "store");
    EXPECT_EQ(full.m_sPurchaseCurrency, "EUR");
    EXPECT_EQ(full.m_fPurchaseAmount, 2.5f);
    EXPECT_EQ(full.m_sProductId, "p");
    EXPECT_EQ(full.m_nProductCount, 60);
    EXPECT_EQ(full.m_sPurchaseInfoEx, "x");

    // Wrong types give the defaults.
    ASSERT_TRUE(full.parseFromJsonString(R"({"purchaseTime":"1","purchaseStatus":1.5,"orderID":3})"));
    // The record still held the values of the previous parse, so these checks also show that a
    // successful parse overwrites old contents. The currency was "EUR" and is absent from the new
    // text, which makes it empty.
    EXPECT_EQ(full.m_nPurchaseTime, 0);
    EXPECT_EQ(full.m_nPurchaseStatus, 0);
    EXPECT_EQ(full.m_sOrderID, "");
    EXPECT_EQ(full.m_sPurchaseCurrency, "");
}

TEST_F(FacadesTest, TextThatIsNotJsonLeavesARecordUnchanged) {
    Response response;
    response.m_sOrderID = "kept";
    Request request;
    request.m_nPriceRate = 77;
    eng::LogCapture log;
    // Text that does not parse returns false before any field is touched, unlike "{}", which
    // succeeds and resets the fields. Each of the two failures writes one log line.
    EXPECT_FALSE(response.parseFromJsonString("{\"orderID\":"));
    EXPECT_FALSE(request.parseFromJsonString("not json"));
    EXPECT_EQ(response.m_sOrderID, "kept");
    EXPECT_EQ(request.m_nPriceRate, 77);
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_TRUE(log.contains("parse json string[not json] GetParseError"));
}

TEST_F(FacadesTest, PayKeepsAStampedCopyAndSendsNothing) {
    eng::Clock::setNow(5000000.25);  // milliseconds wrap to 32 bits
    Vesk_Plat_Pay_Model& model = Vesk_Plat_Pay_Model::instance();
    // The model is a shared instance that may already hold requests from earlier tests, so the
    // test checks growth by one and not an absolute size.
    const size_t before = model.m_vRequests.size();
    Request request;
    request.m_sProductId = "p";
    EXPECT_TRUE(Vesk_Plat_Pay::pay(request));
    // The stamp is written into the caller's request as well as the kept copy. 5000000.25 seconds
    // are 5000000250 milliseconds; less 2^32 (4294967296) that leaves 705032954. The quarter
    // second is exact in binary, so rounding cannot shift the result.
    EXPECT_EQ(request.m_nRequestTime, static_cast<int32_t>(static_cast<uint32_t>(5000000250LL)));
    ASSERT_EQ(model.m_vRequests.size(), before + 1);
    EXPECT_EQ(model.m_vRequests.back().toJsonString(), request.toJsonString());

    Vesk_Plat_Pay::setProductId({"a", "b"});
    EXPECT_EQ(model.m_vProductId, (std::vector<std::string>{"a", "b"}));
    model.m_vProductInfo = {Vesk_Plat_Pay_Model_ProductInfo("x", "y", 3)};
    // The list starts with an old entry to show that getProductInfo replaces the contents and does
    // not append to them.
    std::vector<Vesk_Plat_Pay_Model_ProductInfo> infos{Vesk_Plat_Pay_Model_ProductInfo("old", "", 0)};
    Vesk_Plat_Pay::getProductInfo(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_sFirst, "x");
    EXPECT_EQ(infos[0].m_nValue, 3);
    Vesk_Plat_Pay::callback_pay("ignored");
    // This one check covers all the calls above: paying, setting product ids, reading product info
    // and the callback send no message. It also has to come before verifyPay, which does send one.
    EXPECT_TRUE(takeSent().empty());
    Vesk_Plat_Pay::verifyPay("receipt \"1\"");
    EXPECT_EQ(takeSent(), (SentMessages{{"19", "receipt \"1\""}}));
}

// The three named actions and the free function share one message number and one shape, with the
// action name in "func". plus has no text and sends an empty "info". The named actions also write
// a log line each.
TEST_F(FacadesTest, GooglePayloads) {
    eng::LogCapture log;
    Vesk_Plat_Google_Services::plus();
    Vesk_Plat_Google_Services::share("look \"here\"");
    Vesk_Plat_Google_Services::follow("me");
    Vesk_Plat_Google_Services_doAction("f", "i");
    EXPECT_EQ(takeSent(), (SentMessages{{"50", R"({"func":"plus","info":""})"},
                                        {"50", R"({"func":"share","info":"look \"here\""})"},
                                        {"50", R"({"func":"follow","info":"me"})"},
                                        {"50", R"({"func":"f","info":"i"})"}}));
    EXPECT_TRUE(log.contains("Vesk_Plat_Google_Services::plus()"));
    EXPECT_TRUE(log.contains("Vesk_Plat_Google_Services::share()"));
    EXPECT_TRUE(log.contains("Vesk_Plat_Google_Services::follow()"));
}

// A share without recipients leaves out the "to" key instead of sending an empty array. With
// recipients, their order is kept: "f2" stays before "f1".
TEST_F(FacadesTest, LikeAndSharePayloads) {
    Vesk_Plat_SNS_Facebook::doAction_like();
    Vesk_Plat_SNS_Facebook::doAction_share("Level 3", "I got \"3\" stars", {});
    Vesk_Plat_SNS_Facebook::doAction_share("T", "D", {"f2", "f1"});
    EXPECT_EQ(takeSent(), (SentMessages{{"38", ""},
                                        {"39", R"({"title":"Level 3","description":"I got \"3\" stars"})"},
                                        {"39", R"({"title":"T","description":"D","to":["f2","f1"]})"}}));
}

TEST_F(FacadesTest, ScreenshotShareIsSentAfterTheCaptureWhateverItsOutcome) {
    // The capture needs drawn frames, so the app has to run before the share is asked for.
    harness.startApp();
    Vesk_Plat_SNS_Facebook::doAction_shareshotscreen("T", "D", {"f1"});
    // Nothing before the screen has been drawn.
    EXPECT_TRUE(takeSent().empty());
    // The capture finishes while these frames run, and the message goes out only then. Its "img"
    // is the full path of the file written.
    harness.stepFrames(2, 1.0f / 60.0f);
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + "shortCut.png";
    EXPECT_EQ(takeSent(),
              (SentMessages{{"39", R"({"title":"T","description":"D","img":")" + path + R"(","to":["f1"]})"}}));
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(path));

    // With a failed capture the message is still sent, but without "img". The empty recipient list
    // drops "to" as well, which leaves only the title and description.
    eng::ScreenCapture::setForcedFailure(true);
    Vesk_Plat_SNS_Facebook::doAction_shareshotscreen("T", "D", {});
    harness.stepFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(takeSent(), (SentMessages{{"39", R"({"title":"T","description":"D"})"}}));
}

TEST_F(FacadesTest, AnalyticsPayloads) {
    Vesk_Plat_Analytics::onLevel_begin(5);
    Vesk_Plat_Analytics::onLevel_finish(6);
    Vesk_Plat_Analytics::onLevel_fail(7, "no moves");
    // The coin count 60 is written as 60.0 because it is sent as a floating-point number, while
    // the channel stays an integer.
    Vesk_Plat_Analytics::onPay(60, 0.99, 0);
    // The "plugintype" key comes first in each of these messages. The failure reason "no moves"
    // appears in none of them: a failed level sends only "op" and "lvl".
    const std::string head = R"({"plugintype":"analytics",)";
    EXPECT_EQ(takeSent(),
              (SentMessages{{"70", head + R"("func":"onLevel","info":{"op":"entry","lvl":5}})"},
                            {"70", head + R"("func":"onLevel","info":{"op":"finish","lvl":6}})"},
                            {"70", head + R"("func":"onLevel","info":{"op":"fail","lvl":7}})"},
                            {"70", head + R"("func":"onPay","info":{"gameCoins":60.0,"money":0.99,"channel":0}})"}}));
}

}  // namespace
