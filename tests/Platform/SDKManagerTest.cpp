// SDKManager: requests, their one answer each, the purchase, the support
// mail, the rating alert, the local notifications and the gift countdown.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GameData/GameData.h"
#include "PlatTestSupport.h"
#include "GameData/LifeComponent.h"
#include "GameData/ResComponent.h"
#include "Platform/BaseDefine.h"
#include "Platform/DeploymentSettings.h"
#include "Platform/PlatDispatch.h"
#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "support/GameTestSupport.h"
#include "platform/UserDefault.h"

namespace {

class SDKManagerTest : public PlatformTest {
protected:
    // A getter asked from another thread waits as long as a loaded machine
    // may need to answer it; the test of the bound sets its own.
    void SetUp() override {
        PlatformTest::SetUp();
        SDKManager::setMainThreadWait(std::chrono::minutes(1));
        // The game state outlives a test: no gift countdown, stored or
        // counting, from an earlier one.
        eng::UserDefault::getInstance()->deleteValueForKey("watchTime");
        GameData::getInstance()->initWatch();
    }
    void TearDown() override {
        SDKManager::setMainThreadWait(SDKManager::kMainThreadWait);
        SDKManager::disconnectRatingPanel();
        GameData::getInstance()->m_bLifeFullNotify = true;
        LifeComponent::getInstance()->init(5, 0);
        eng::Clock::useSystem();
        PlatformTest::TearDown();
    }

    void setTexts() {
        auto* model = new Abs_Vesk_GameModel();
        model->addStringRes("push_notice_life_max", "tips", "lives \"full\"");
        model->addStringRes("push_notice_time_max", "tips", "come back");
        Vesk_App::getInstance()->setModel(model);
    }

    // The buy-lives dialog's switch, and lives full in the given seconds
    // (at most 4500: a refill pending and up to four lives to come).
    static void setState(bool on, int fullLifeTime) {
        GameData::getInstance()->m_bLifeFullNotify = on;
        const int further = fullLifeTime / 900;
        const int wait = fullLifeTime % 900;
        const int now = static_cast<int>(eng::Clock::now());
        if (fullLifeTime == 0) {
            LifeComponent::getInstance()->init(5, 0);
        } else if (wait == 0) {
            LifeComponent::getInstance()->init(5 - further, now + 900);
        } else {
            LifeComponent::getInstance()->init(4 - further, now + wait);
        }
        ASSERT_EQ(GameData::getInstance()->getFullLifeTime(), fullLifeTime);
    }
};

std::vector<std::string> ids(int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back("f" + std::to_string(i));
    }
    return out;
}

TEST_F(SDKManagerTest, InvitingTenSendsThemAndElevenSendsNone) {
    SDKManager::inviteFriends(ids(10), nullptr, "join");
    SDKManager::inviteFriends(ids(11), nullptr, "join");
    EXPECT_EQ(takeSent(), (SentMessages{{"37", R"({"inviteInfo":"join","friends":"f1,f2,f3,f4,f5,f6,f7,f8,f9,f10"})"},
                                        {"37", R"({"inviteInfo":"join","friends":""})"}}));
}

TEST_F(SDKManagerTest, ASecondLoginReplacesTheCallbackAndEachRequestIsAnsweredOnce) {
    std::vector<std::string> calls;
    SDKManager::loginToSocialService([&](SocialUserData*, bool) { calls.push_back("first"); });
    SDKManager::loginToSocialService([&](SocialUserData* user, bool ok) {
        calls.push_back(std::string("second ") + (ok ? user->m_sName : "failed"));
    });
    answer(33, "id@_@Ann@_@pic");
    EXPECT_EQ(calls, std::vector<std::string>{"second Ann"});
    EXPECT_FALSE(SDKManager::getInstance()->loginCallBack());

    // An answer nobody asked for is dropped, with one log line.
    eng::LogCapture log;
    answer(33, "id@_@Bob@_@pic");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(log.lineCount(), 2);  // the platform log line, then the drop
    EXPECT_TRUE(log.contains("dropped"));
    EXPECT_EQ(takeSent(), (SentMessages{{"33", ""}, {"33", ""}}));
}

TEST_F(SDKManagerTest, UnrequestedFriendListsAreDroppedAndTheirRecordsFreed) {
    eng::LogCapture log;
    // The sanitizer build would report the records as leaked.
    answer(35, "a@_@A@_@pa@_@b@_@B@_@pb");
    answer(36, "c@_@C@_@pc");
    EXPECT_EQ(log.lineCount(), 2);
    EXPECT_FALSE(SDKManager::getInstance()->friendsCallBack());
}

TEST_F(SDKManagerTest, InviteAnswerIsLoggedAndAnsweredOnce) {
    int calls = 0;
    SDKManager::inviteFriends(
        {"b"}, [&](bool, const std::vector<std::string>&) { ++calls; }, "join");
    eng::LogCapture log;
    answer(37, "h,b");
    EXPECT_TRUE(log.contains("facebook - invited friend : success    count: 1    info0:b"));
    answer(37, "0");
    EXPECT_TRUE(log.contains("facebook - invited friend : false    count: 0    info0:"));
    EXPECT_EQ(calls, 1);
}

TEST_F(SDKManagerTest, PurchaseJsonHasItsMembersInOrder) {
    PayProduct product;
    BaseDefine::getPayProductId(0, product);
    SDKManager::payToBuyCoin(60, product.m_sPileOfCoins, "2", 0, 100);
    SDKManager::payToBuyCoin(1, "p\"x", "e\\", 3, 100);
    EXPECT_EQ(
        takeSent(),
        (SentMessages{{"16", R"({"channel":0,"money":60,"id":"com.tessaly.plumvale.pileofcoins","ex":"2","rate":100})"},
                      {"16", R"({"channel":3,"money":1,"id":"p\"x","ex":"e\\","rate":100})"}}));
}

TEST_F(SDKManagerTest, ProductIdsAreInPackOrder) {
    PayProduct product;
    BaseDefine::getPayProductId(7, product);
    EXPECT_EQ(product.m_sHandOfCoins, "com.tessaly.plumvale.handofcoins");
    EXPECT_EQ(product.m_sPileOfCoins, "com.tessaly.plumvale.pileofcoins");
    EXPECT_EQ(product.m_sBagOfCoins, "com.tessaly.plumvale.bagofcoins");
    EXPECT_EQ(product.m_sSackOfCoins, "com.tessaly.plumvale.sackofcoins");
    EXPECT_EQ(product.m_sBoxOfCoins, "com.tessaly.plumvale.boxofcoins");
}

TEST_F(SDKManagerTest, SupportMailBeforeAndAfterTheStartUpMessage) {
    writeResource("deployment.json", R"({"supportAddress":"help@example.invalid"})");
    DeploymentSettings::getInstance()->reload();
    SDKManager::openMailToSupport();
    answer(1, R"({"version":"1.4","app_name":"Orbisfall","phoneVersion":"14","deviceName":"Pixel","phoneModel":"P8"})");
    SDKManager::openMailToSupport();
    const std::string head = "Hi,<br /><br /><br /><br /><br />System Info:<br />";
    EXPECT_EQ(takeSent(),
              (SentMessages{{"3", " Support@_@" + head +
                                      "Device: <br />DeviceMode:  <br />OS: <br />Version:@_@help@example.invalid"},
                            {"3", "Orbisfall Support@_@" + head +
                                      "Device: Pixel<br />DeviceMode: P8 <br />OS: 14<br />Version:1.4@_@"
                                      "help@example.invalid"}}));
}

TEST_F(SDKManagerTest, UserOnlyWhileThePlatformReportsALogin) {
    answer(33, "id@_@Ann@_@pic");
    EXPECT_EQ(SDKManager::getSocialUserData(), nullptr);
    answer(32, "1");
    ASSERT_NE(SDKManager::getSocialUserData(), nullptr);
    EXPECT_EQ(SDKManager::getSocialUserData()->m_sName, "Ann");
    EXPECT_TRUE(SDKManager::isServiceAuthorized());
    // Logging out forgets the user; the platform's flag stays until it says.
    SDKManager::logoutSocialService();
    EXPECT_EQ(SDKManager::getSocialUserData()->m_sId, "");
    EXPECT_EQ(takeSent(), (SentMessages{{"34", ""}}));
}

TEST_F(SDKManagerTest, FixedAnswers) {
    EXPECT_TRUE(SDKManager::isDevicePortrait());
    EXPECT_EQ(SDKManager::getServiceName(SocialService::Facebook), "Facebook");
    EXPECT_EQ(SDKManager::getServiceName(static_cast<SocialService>(2)), "");
    EXPECT_EQ(game_addCoins(25), 25);
    SDKManager::rateGame();
    EXPECT_EQ(takeSent(), (SentMessages{{"15", "1"}}));
}

// The panel it asks for is the UI kit's (tests/UI/RatePanelTest), opened
// through the opener the application delegate connects: here none is.
TEST_F(SDKManagerTest, RatingAlertStoresTheFlagOnce) {
    ASSERT_FALSE(SDKManager::getInstance()->isFirstRatingDone());
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    SDKManager::showRatingAlert();
    EXPECT_TRUE(settings->getBoolForKey("isFirstRating", false));
    // Stored for the next run.
    settings->reload();
    EXPECT_TRUE(settings->getBoolForKey("isFirstRating", false));
    settings->deleteValueForKey("isFirstRating");
    SDKManager::showRatingAlert();
    EXPECT_FALSE(settings->hasKey("isFirstRating"));
    EXPECT_TRUE(SDKManager::getInstance()->isFirstRatingDone());
}

// Each request reaches the opener connected at that moment, once; none
// connected, or disconnected again, opens nothing.
TEST_F(SDKManagerTest, RatingAlertHandsTheRequestToTheConnectedOpener) {
    int opened = 0;
    SDKManager::showRatingAlert();
    SDKManager::connectRatingPanel([&opened] { ++opened; });
    SDKManager::showRatingAlert();
    EXPECT_EQ(opened, 1);
    SDKManager::showRatingAlert();
    EXPECT_EQ(opened, 2);
    SDKManager::disconnectRatingPanel();
    SDKManager::showRatingAlert();
    EXPECT_EQ(opened, 2);
}

const char* const kSleep = R"({"id":"applicationSleepTooLong","body":"come back","time":86400,"type":""})";

TEST_F(SDKManagerTest, FullLivesOnlyWhenAllowedAndLongerThan30Seconds) {
    setTexts();
    const struct {
        bool on;
        int seconds;
        bool lives;
    } cases[] = {{true, 31, true}, {true, 30, false}, {true, 0, false}, {false, 3600, false}, {true, 3600, true}};
    for (const auto& c : cases) {
        setState(c.on, c.seconds);
        SDKManager::addLocalNotification();
        SentMessages expected;
        if (c.lives) {
            expected.emplace_back("12", R"({"id":"applicationLifesAreFull","body":"lives \"full\"","time":)" +
                                            std::to_string(c.seconds) + R"(,"type":""})");
        }
        expected.emplace_back("12", kSleep);
        EXPECT_EQ(takeSent(), expected) << c.on << " " << c.seconds;
    }
}

TEST_F(SDKManagerTest, NotificationTextsAreEmptyWithoutTheirLanguageStrings) {
    auto* model = new Abs_Vesk_GameModel();
    // The texts live under their own sections, key "tips", not the other way round.
    model->addStringRes("tips", "push_notice_time_max", "wrong place");
    Vesk_App::getInstance()->setModel(model);
    setState(true, 600);
    SDKManager::addLocalNotification();
    EXPECT_EQ(takeSent(),
              (SentMessages{{"12", R"({"id":"applicationLifesAreFull","body":"","time":600,"type":""})"},
                            {"12", R"({"id":"applicationSleepTooLong","body":"","time":86400,"type":""})"}}));
}

TEST_F(SDKManagerTest, TheSwitchIsOnFromTheStart) {
    setTexts();
    EXPECT_TRUE(GameData::getInstance()->m_bLifeFullNotify);
    LifeComponent::getInstance()->init(4, static_cast<int>(eng::Clock::now()) + 600);
    SDKManager::addLocalNotification();
    const SentMessages sent = takeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].second.find(R"("id":"applicationLifesAreFull")"), std::string::npos);
    EXPECT_NE(sent[0].second.find(R"("time":600)"), std::string::npos);
    EXPECT_EQ(sent[1], std::make_pair(std::string("12"), std::string(kSleep)));
}

TEST_F(SDKManagerTest, RemovingSendsMessage13WithAnEmptyPayload) {
    SDKManager::removeLocalNofification();
    EXPECT_EQ(takeSent(), (SentMessages{{"13", ""}}));
}

TEST_F(SDKManagerTest, GiftCountdownThroughItsExportedEntryPoints) {
    harness.startApp();
    eng::Clock::setNow(1'000'000.0);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    EXPECT_EQ(game_watchGetCountDownTime(), -1);
    game_watchStartCountDown();
    EXPECT_EQ(game_watchGetCountDownTime(), 10800);
    EXPECT_EQ(settings->getIntegerForKey("watchTime", -1), 1'000'000 + 10800);
    eng::Clock::advance(100.0);
    EXPECT_EQ(game_watchGetCountDownTime(), 10700);
    // The tick counts whole seconds of play down to the ready gift.
    harness.stepFrames(10800, 1.0f);
    EXPECT_EQ(settings->getIntegerForKey("watchTime", -1), 0);
    EXPECT_EQ(game_watchGetCountDownTime(), 0);
    game_watchCollectGift();
    EXPECT_EQ(game_watchGetCountDownTime(), -1);
    EXPECT_EQ(ResComponent::getInstance()->getMacaron1(), 5);
    EXPECT_EQ(ResComponent::getInstance()->getMacaron2(), 2);
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("watchTime", 0), -1);
}

// The platform calls the exports on its own thread: they run on the main
// thread, the getter waiting there for its answer.
TEST_F(SDKManagerTest, GiftCountdownExportsCalledFromThePlatformsThread) {
    harness.startApp();
    eng::Clock::setNow(1'000'000.0);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    ResComponent::getInstance()->init(0, 0, 0, 0, 0);
    GameData::getInstance()->initWatch();
    std::thread([] { game_watchStartCountDown(); }).join();
    EXPECT_EQ(settings->getIntegerForKey("watchTime", -1), -1) << "not run on the platform's thread";
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(settings->getIntegerForKey("watchTime", -1), 1'000'000 + 10800);

    // Asked from another thread, the time comes back once the main thread
    // has answered.
    auto askFromPlatform = [] {
        std::atomic<bool> done{false};
        int seconds = -99;
        std::thread asker([&] {
            seconds = game_watchGetCountDownTime();
            done = true;
        });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < until) {
            eng::MainThreadQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        asker.join();
        return seconds;
    };
    eng::Clock::advance(60.0);
    EXPECT_EQ(askFromPlatform(), 10740);

    // Collecting before the gift is ready changes nothing; once ready it
    // pays, on the main thread.
    std::thread([] { game_watchCollectGift(); }).join();
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(ResComponent::getInstance()->getMacaron1(), 0);
    harness.stepFrames(10800, 1.0f);
    EXPECT_EQ(askFromPlatform(), 0);
    std::thread([] { game_watchCollectGift(); }).join();
    EXPECT_EQ(ResComponent::getInstance()->getMacaron1(), 0);
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(ResComponent::getInstance()->getMacaron1(), 5);
    EXPECT_EQ(askFromPlatform(), -1);
}

// With the main loop paused the main thread never answers: the getter
// gives up after its wait with a log line and -1, and the dropped question
// is never answered later.
TEST_F(SDKManagerTest, TheCountdownGetterGivesUpWhenTheMainThreadDoesNotAnswer) {
    harness.startApp();
    eng::Clock::setNow(1'000'000.0);
    game_watchStartCountDown();
    ASSERT_EQ(game_watchGetCountDownTime(), 10800);
    SDKManager::setMainThreadWait(std::chrono::milliseconds(0));
    eng::LogCapture log;
    int seconds = 0;
    std::thread([&seconds] { seconds = game_watchGetCountDownTime(); }).join();
    EXPECT_EQ(seconds, -1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Warn, "game_watchGetCountDownTime")) << log.text();
    EXPECT_EQ(eng::MainThreadQueue::instance().runPending(), 1u);
    EXPECT_EQ(seconds, -1);
    // On the main thread there is nothing to wait for.
    EXPECT_EQ(game_watchGetCountDownTime(), 10800);
}

}  // namespace
