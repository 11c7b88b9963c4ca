// The payment records: the bytes of "payment.txt", the update runs and the
// backend's replies, the reload of an earlier run's records, damaged files
// and writes killed midway.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "Vesk/Vesk_Helper.h"
#include "PurchaseFixture.h"
#include "platform/UserDefault.h"

namespace {

class PaymentRecordTest : public PurchaseFixture {
protected:
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(writable() / name, std::ios::binary) << bytes;
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }
    // "payment.txt" holding the records, as the file format gives them.
    static std::string fileOf(const std::vector<std::string>& records) {
        std::string bytes;
        const auto count = static_cast<uint32_t>(records.size());
        for (int i = 0; i < 4; ++i) {
            bytes += static_cast<char>((count >> (8 * i)) & 0xff);
        }
        for (const std::string& record : records) {
            bytes += static_cast<char>(record.size() & 0xff);
            bytes += static_cast<char>((record.size() >> 8) & 0xff);
            bytes += record;
        }
        return bytes;
    }
};

using Texts = std::vector<std::string>;

TEST_F(PaymentRecordTest, TheFileHoldsTheCountThenEachLengthAndText) {
    res()->addPaymentRecord("{}");
    EXPECT_EQ(fileBytes("payment.txt"), std::string("\x01\x00\x00\x00\x02\x00{}", 8));
    const std::string longer = R"({"pad":")" + std::string(290, 'x') + "\"}";
    res()->addPaymentRecord(longer);
    EXPECT_EQ(fileBytes("payment.txt"), fileOf({"{}", longer}));
    EXPECT_TRUE(log().contains("save ret=1,payment filepath:" + (writable() / "payment.txt").string()));
}

// Every run reports every pending record, newest first: B, then A. The
// reply naming A removes only A.
TEST_F(PaymentRecordTest, RunsGoFromTheNewestRecordAndAReplyRemovesItsOrder) {
    const std::string a = R"({"channel":"google","ex":"1","orderID":"A"})";
    const std::string b = R"({"orderID":"B","coins":60})";
    res()->addPaymentRecord(a);
    res()->addPaymentRecord(b);
    m_vCalls.clear();
    res()->startUpdatePayment();
    EXPECT_EQ(bodiesOf("userPay"), (Texts{R"({"orderID":"B","coins":60,"userName":"ann"})",
                                          R"({"channel":"google","ex":"1","orderID":"A","userName":"ann"})"}));
    m_vCalls[0].callback(true, R"({"order":"A"})");
    EXPECT_EQ(res()->getPaymentRecords(), Texts{b});
    EXPECT_EQ(storedRecords(), Texts{b});
    EXPECT_TRUE(log().contains("-------已经把一个订单储存了，现在再去验证:A"));
    // Confirmed orders are never credited again.
    EXPECT_EQ(fileBytes(ResComponent::kHandledOrdersFile), fileOf({"A"}));
}

TEST_F(PaymentRecordTest, TheBodyNamesThePlayerThisGameKnows) {
    res()->addPaymentRecord(R"({"userName":"mallory","orderID":"u","userName":"eve"})");
    EXPECT_EQ(bodiesOf("userPay"), Texts{R"({"orderID":"u","userName":"ann"})"});
}

TEST_F(PaymentRecordTest, RepliesThatConfirmNothingLeaveEveryRecord) {
    const Texts records{R"({"orderID":"A"})", R"({"orderID":"B"})", R"({"coins":1})"};
    for (const std::string& record : records) {
        res()->addPaymentRecord(record);
    }
    // Only a reply that names an order is a success, and logged as one.
    const struct {
        bool ok;
        const char* reply;
        const char* line;
    } cases[] = {
        {true, R"({"order":"C"})", "update server payment record success--C"},
        {false, R"({"order":"A"})", "update server payment record failue"},
        {true, "not json", "the reply is not a JSON object"},
        {true, "[\"A\"]", "the reply is not a JSON object"},
        {true, R"({"ok":true})", "the reply names no order"},
        {true, R"({"order":7})", "the reply names no order"},
        {true, R"({"order":""})", "the reply names no order"},
    };
    for (const auto& c : cases) {
        log().clear();
        res()->NET_buyCoin(c.ok, c.reply);
        EXPECT_EQ(res()->getPaymentRecords(), records) << c.reply;
        EXPECT_EQ(storedRecords(), records) << c.reply;
        EXPECT_TRUE(log().contains(c.line)) << c.reply << "\n" << log().text();
        EXPECT_EQ(log().contains("success"), std::string(c.line).find("success") != std::string::npos) << c.reply;
    }
}

// A record that is not a JSON object goes once to "errorPayment" and is
// dropped; the others are sent as usual.
TEST_F(PaymentRecordTest, ARecordThatIsNotAnObjectIsReportedOnceAndDropped) {
    const Texts kept{R"({"orderID":"A"})"};
    writeFile("payment.txt", fileOf({"not json", kept[0], "[1]"}));
    res()->reloadPurchases();
    state()->setUserName("bo");
    EXPECT_EQ(bodiesOf("errorPayment"),
              (Texts{R"({"userName":"bo","errorInfo":"[1]"})", R"({"userName":"bo","errorInfo":"not json"})"}));
    EXPECT_EQ(bodiesOf("userPay"), Texts{R"({"orderID":"A","userName":"bo"})"});
    EXPECT_EQ(res()->getPaymentRecords(), kept);
    EXPECT_EQ(storedRecords(), kept);

    m_vCalls.clear();
    res()->startUpdatePayment();
    EXPECT_TRUE(bodiesOf("errorPayment").empty());
    EXPECT_EQ(bodiesOf("userPay").size(), 1u);
}

TEST_F(PaymentRecordTest, AnEmptyListSendsNothing) {
    res()->startUpdatePayment();
    res()->updatePaymentRecord();
    EXPECT_TRUE(m_vCalls.empty());
}

// The records of an earlier run are read when the component starts; they
// are reported once the user name is known (from the player record, or
// when the login names the player), and a new record never rewrites the
// file without them.
TEST_F(PaymentRecordTest, AnEarlierRunsRecordsWaitForTheUserNameAndAreKept) {
    const Texts earlier{R"({"orderID":"E1"})", R"({"orderID":"E2"})"};
    writeFile("payment.txt", fileOf(earlier));
    state()->setUserName("");
    res()->reloadPurchases();
    EXPECT_EQ(res()->getPaymentRecords(), earlier);

    // A purchase before the name: stored with the others, not yet sent.
    purchase(storeResult("N", 1, 10));
    EXPECT_EQ(storedRecords(), (Texts{earlier[0], earlier[1], storeResult("N", 1, 10)}));
    EXPECT_TRUE(m_vCalls.empty());
    EXPECT_TRUE(log().contains("3 payment records wait for the user name"));

    state()->setUserName("cy");
    EXPECT_EQ(bodiesOf("userPay").size(), 3u);
    // Only the first name starts a run.
    m_vCalls.clear();
    state()->setUserName("cy");
    EXPECT_TRUE(m_vCalls.empty());
}

TEST_F(PaymentRecordTest, APlayerRecordThatNamesThePlayerStartsTheRun) {
    state()->saveUserDataLocal();
    ASSERT_TRUE(state()->flushUserData());  // the record now names "ann"
    writeFile("payment.txt", fileOf({R"({"orderID":"E1"})"}));
    res()->reloadPurchases();
    state()->setUserName("");
    m_vCalls.clear();
    state()->loadLocalUserData();
    EXPECT_EQ(bodiesOf("userPay"), Texts{R"({"orderID":"E1","userName":"ann"})"});
}

// A three-record file cut at every byte: the records before the cut are
// read, and the cut file is kept aside before a new record rewrites it.
TEST_F(PaymentRecordTest, ACutFileGivesTheRecordsBeforeTheCutAndIsKeptAside) {
    const Texts records{R"({"orderID":"r1"})", R"({"orderID":"r22"})", R"({"orderID":"r333"})"};
    const std::string whole = fileOf(records);
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        const std::string bytes = whole.substr(0, cut);
        writeFile("payment.txt", bytes);
        res()->reloadPurchases();
        size_t whole_records = 0;
        for (size_t end = 4; whole_records < records.size(); ++whole_records) {
            end += 2 + records[whole_records].size();
            if (end > cut) {
                break;
            }
        }
        EXPECT_EQ(res()->getPaymentRecords(), Texts(records.begin(), records.begin() + whole_records));
        const Texts aside = filesStartingWith("payment.txt.bad-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fileBytes(aside[0]), bytes);
        EXPECT_TRUE(log().contains("payment.txt is damaged"));
        res()->addPaymentRecord(R"({"orderID":"new"})");
        Texts expected(records.begin(), records.begin() + whole_records);
        expected.push_back(R"({"orderID":"new"})");
        EXPECT_EQ(storedRecords(), expected);
    }
    // The whole file is not damaged.
    std::filesystem::remove_all(writable());
    std::filesystem::create_directories(writable());
    writeFile("payment.txt", whole);
    res()->reloadPurchases();
    EXPECT_EQ(res()->getPaymentRecords(), records);
    EXPECT_TRUE(filesStartingWith("payment.txt.bad-").empty());
}

TEST_F(PaymentRecordTest, CountsTheFileCannotHoldAreDamage) {
    const struct {
        std::string bytes;
        size_t records;
    } cases[] = {
        {std::string("\xff\xff\xff\xff", 4), 0},
        {std::string("\x02\x00\x00\x00\x02\x00{}", 8), 1},
        {std::string("\x01\x00\x00\x00\x02\x00{}!", 9), 1},
        {std::string("\x01\x00\x00\x00\xff\xff{}", 8), 0},
    };
    for (const auto& c : cases) {
        const PaymentRecordFile::Contents contents =
            PaymentRecordFile::parse(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(contents.texts.size(), c.records);
        EXPECT_NE(contents.damage, nullptr);
    }
}

// A file that could not be moved aside (here a folder holds the name it
// would get) is never written over.
TEST_F(PaymentRecordTest, ADamagedFileThatCannotBeMovedIsNotOverwritten) {
    const std::string damaged("\x03\x00\x00\x00\x02\x00{}", 8);
    writeFile("payment.txt", damaged);
    const auto taken = writable() / ("payment.txt.bad-" + std::to_string(Vesk_Helper::time_now()));
    std::filesystem::create_directories(taken);
    std::ofstream(taken / "inside") << "x";
    res()->reloadPurchases();
    EXPECT_TRUE(log().contains("cannot be kept aside"));
    EXPECT_EQ(res()->getPaymentRecords(), Texts{"{}"});
    res()->addPaymentRecord(R"({"orderID":"n"})");
    EXPECT_EQ(fileBytes("payment.txt"), damaged);
    EXPECT_TRUE(log().contains("save ret=0"));
    EXPECT_EQ(res()->getPaymentRecords(), (Texts{"{}", R"({"orderID":"n"})"}));
}

// A record over the 16-bit length is kept with only the members read, never
// cut.
TEST_F(PaymentRecordTest, AnOverlongResultIsStoredWithTheMembersRead) {
    const std::string receipt(70000, 'r');
    const std::string result =
        R"({"channel":"google","receipt":")" + receipt + R"(","coins":10,"ex":"1","orderID":"big"})";
    purchase(result);
    const Texts shortForm{R"({"channel":"google","coins":10,"ex":"1","orderID":"big"})"};
    EXPECT_EQ(res()->getPaymentRecords(), shortForm);
    EXPECT_EQ(storedRecords(), shortForm);
    EXPECT_EQ(state()->getMoney(), 110);
    EXPECT_TRUE(log().contains("a purchase result of " + std::to_string(result.size()) +
                               " bytes is kept with only the members read"));

    // Even the members read are too long: nothing is handled.
    purchase(R"({"channel":")" + receipt + R"(","coins":10,"ex":"1","orderID":"huge"})");
    EXPECT_EQ(res()->getPaymentRecords(), shortForm);
    EXPECT_EQ(state()->getMoney(), 110);
    EXPECT_TRUE(log().contains("too long to keep even in short"));
}

// The handled orders keep the newest 500, in the order they were handled.
TEST_F(PaymentRecordTest, TheHandledOrdersKeepTheNewest) {
    const int total = static_cast<int>(ResComponent::kHandledOrders) + 5;
    for (int i = 0; i < total; ++i) {
        const std::string order = "h" + std::to_string(i);
        // (Results that credit nothing are handled too, and faster.)
        purchase(R"({"orderID":")" + order + "\"}");
        answerAll(true, R"({"order":")" + order + "\"}");
    }
    EXPECT_TRUE(res()->getPaymentRecords().empty());
    const std::string bytes = fileBytes(ResComponent::kHandledOrdersFile);
    const Texts kept =
        PaymentRecordFile::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()).texts;
    ASSERT_EQ(kept.size(), ResComponent::kHandledOrders) << "file of " << bytes.size() << " bytes; log:\n"
                                                         << log().text().substr(0, 4000);
    EXPECT_EQ(kept.front(), "h5");
    EXPECT_EQ(kept.back(), "h" + std::to_string(total - 1));
}

// The handled orders and the first-purchase flag are kept twice, in their
// own file or setting and in the player record: a damaged copy of either
// re-opens no order and no first-purchase reward.
TEST_F(PaymentRecordTest, ADamagedOrdersOrSettingsFileReopensNothing) {
    const std::string first = storeResult("first", 1, 10);
    purchase(first);
    answerAll(true, R"({"order":"first"})");
    ASSERT_TRUE(res()->getPaymentRecords().empty()) << "only the handled marks know the order now";
    int round = 0;
    for (const char* damaged : {ResComponent::kHandledOrdersFile, eng::UserDefault::kFileName}) {
        SCOPED_TRACE(damaged);
        writeFile(damaged, "\x07garbage");
        eng::UserDefault::getInstance()->reload();
        res()->reloadPurchases();
        state()->loadLocalUserData();
        const int gold = state()->getMoney();
        const int livesBefore = state()->getCurrentLife();
        log().clear();
        purchase(first);
        EXPECT_EQ(state()->getMoney(), gold);
        EXPECT_TRUE(log().contains("the purchase of order first was handled already"));
        EXPECT_TRUE(res()->isFirstCharge());
        EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(ResComponent::kFirstChargeKey, false));
        // The next purchase is no first one.
        purchase(storeResult("later-" + std::to_string(++round), 1, 10));
        EXPECT_EQ(state()->getMoney(), gold + 10);
        EXPECT_EQ(state()->getCurrentLife(), livesBefore);
    }
}

// A child keeps adding records and is killed at arbitrary moments; every
// reload gives whole records: the list as one of its writes left it.
TEST_F(PaymentRecordTest, AWriteKilledMidwayLeavesTheOldOrTheNewList) {
    const std::string filler(2000, 'f');
    auto recordOf = [&](int i) { return R"({"orderID":"k)" + std::to_string(i) + R"(","pad":")" + filler + "\"}"; };
    state()->setUserName("");  // no reports: only the file is written
    size_t reloaded = 0;
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove_all(writable());
        std::filesystem::create_directories(writable());
        res()->reloadPurchases();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log::setQuiet(true);
            for (int i = 0;; ++i) {
                res()->addPaymentRecord(recordOf(i));
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + (round * 7919) % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        log().clear();
        res()->reloadPurchases();
        SCOPED_TRACE(round);
        const Texts& records = res()->getPaymentRecords();
        reloaded += records.size();
        for (size_t i = 0; i < records.size(); ++i) {
            ASSERT_EQ(records[i], recordOf(static_cast<int>(i)));
        }
        EXPECT_FALSE(log().contains("damaged"));
        EXPECT_TRUE(filesStartingWith("payment.txt.bad-").empty());
    }
    // The kills fell after some writes.
    EXPECT_GT(reloaded, 0u);
}

}  // namespace
