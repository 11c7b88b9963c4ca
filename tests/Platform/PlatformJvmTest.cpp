// The platform bridge inside a real JVM: the game's shared library is loaded
// by a GameDispatcher that answers a login and a purchase from its own
// thread; both answers reach the game on the main thread, in order, the
// purchase one frame after its message. The code under test is the copy
// inside liborbisfall_game.so.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameData/ResComponent.h"
#include "JvmSupport.h"
#include "Platform/PlatDispatch.h"
#include "Platform/SDKManager.h"
#include "base/MainThreadQueue.h"
#include "net/JniHelper.h"
#include "platform/FileUtils.h"

namespace {

TEST(PlatformJvmTest, LoginAndPurchaseAnswersArriveOnTheMainThreadInOrder) {
    nettest::Jvm jvm;
    const std::string src = std::string(ORBIS_TEST_FIXTURES) + "/java/com/quillmoor/game/";
    ASSERT_TRUE(jvm.start({src + "GameDispatcher.java"}, ORBIS_GAME_LIBRARY_DIR));
    // The JVM is the process's: what an earlier run of the test sent or
    // printed is not this run's.
    ASSERT_TRUE(jvm.callDispatcher("forget"));
    const size_t printedBefore = nettest::Jvm::printed().size();
    eng::MainThreadQueue::instance().setMainThread();
    eng::MainThreadQueue::instance().clear();
    plat_installMessageHandler();
    // The purchase's payment record goes to a folder of this run.
    char folder[] = "/tmp/orbis_platform_jvm_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    eng::FileUtils::getInstance()->setWritablePath(std::string(folder) + "/");
    ResComponent* economy = ResComponent::getInstance();
    economy->reloadPurchases();

    std::vector<std::string> events;
    SDKManager::loginToSocialService([&](SocialUserData* user, bool ok) {
        events.push_back(std::string(ok ? "login " : "failed ") + (user != nullptr ? user->m_sName : "") +
                         (eng::MainThreadQueue::instance().isMainThread() ? " on main" : " elsewhere"));
    });
    SDKManager::payToBuyCoin(60, "com.tessaly.plumvale.pileofcoins", "2", 0, 100);

    // The Java side has answered both; nothing happened off the main thread.
    ASSERT_TRUE(jvm.callDispatcher("drain"));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(economy->getPaymentRecords().empty());

    // One frame: the login reaches its callback, the purchase is handed on.
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(events, std::vector<std::string>{"login Jvm Player on main"});
    EXPECT_TRUE(economy->getPaymentRecords().empty());
    // The next frame: the economy keeps the successful result as a record.
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(economy->getPaymentRecords(),
              std::vector<std::string>{R"({"channel":0,"coins":60,"orderID":"jvm-order"})"});

    jclass cls = jvm.env()->FindClass("com/quillmoor/game/GameDispatcher");
    auto text = static_cast<jstring>(
        jvm.env()->CallStaticObjectMethod(cls, jvm.env()->GetStaticMethodID(cls, "received", "()Ljava/lang/String;")));
    ASSERT_FALSE(jvm.env()->ExceptionCheck());
    EXPECT_EQ(eng::JniHelper::jstring2string(text),
              "33 \n16 "
              R"({"channel":0,"money":60,"id":"com.tessaly.plumvale.pileofcoins","ex":"2","rate":100})");
    jvm.env()->DeleteLocalRef(text);
    jvm.env()->DeleteLocalRef(cls);
    plat_removeMessageHandler();
    std::filesystem::remove_all(folder);
    // The JVM runs with checked JNI: it printed no warning.
    EXPECT_EQ(nettest::Jvm::checkedJniReports(printedBefore), "");
}

}  // namespace
