#include "PlatTestSupport.h"

#include "BackendStandIn.h"
#include "NetTestSupport.h"
#include "Platform/DeploymentSettings.h"

#include "Platform/PlatDispatch.h"
#include "Platform/PlatMsg.h"
#include "Vesk/Vesk_App.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"

void PlatformTest::SetUp() {
    eng::MainThreadQueue::instance().setMainThread();
    eng::MainThreadQueue::instance().clear();
    eng::FakeJavaSide::instance().reset();
    plat_installMessageHandler();
    plat_setAuthorized(false);
    plat_clearUserData();
    plat_setUUID("");
}

void PlatformTest::TearDown() {
    // Late worker answers are handled first, while the handler is still installed.
    settle();
    // Answers every request a test left waiting.
    for (const auto& failed : SentMessages{{"33", "0"}, {"35", ""}, {"36", ""}, {"37", "0"}}) {
        plat_onMessageFromPlat(failed.first, failed.second);
    }
    eng::MainThreadQueue::instance().runPending();
    plat_removeMessageHandler();
    for (NotifyRecorder* recorder : m_recorders) {
        // The listener leaves the bus before its reference is released, so the bus cannot call a
        // deleted recorder.
        Vesk_App::getInstance()->removeNotifyListener(recorder);
        recorder->release();
    }
    m_recorders.clear();
    eng::FakeJavaSide::instance().reset();
    eng::MainThreadQueue::instance().clear();
}

void PlatformTest::answer(int id, const std::string& payload) {
    eng::FakeJavaSide::instance().postMsgFromJava(id, payload);
    eng::MainThreadQueue::instance().runPending();
}

void PlatformTest::settle() {
    eng::FakeJavaSide::instance().waitForWorkers();
    eng::MainThreadQueue::instance().runPending();
}

bool PlatformTest::waitFor(const std::function<bool()>& done, int timeoutMs) {
    return nettest::pumpUntil(
        [&] {
            // The condition is tested only once the workers are idle.
            eng::FakeJavaSide::instance().waitForWorkers();
            return done();
        },
        timeoutMs);
}

SentMessages PlatformTest::takeSent() { return eng::FakeJavaSide::instance().takeSent(); }

PlatformTest::NotifyRecorder* PlatformTest::listen(const std::string& name) {
    auto* recorder = new NotifyRecorder();
    Vesk_App::getInstance()->addNotifyListener(name, recorder,
                                               static_cast<Vesk_NotifyHandler>(&NotifyRecorder::onNotify));
    m_recorders.push_back(recorder);
    return recorder;
}

BackendStandIn* BackendTest::s_backend = nullptr;

void BackendTest::SetUpTestSuite() {
    s_backend = new BackendStandIn();
    ASSERT_TRUE(s_backend->start());
}

void BackendTest::TearDownTestSuite() {
    delete s_backend;
    s_backend = nullptr;
}

void BackendTest::SetUp() {
    PlatformTest::SetUp();
    s_backend->forget();
    writeResource(DeploymentSettings::kFileName, deploymentJson(s_backend->host(), s_backend->host()));
    DeploymentSettings::getInstance()->reload();
}

void BackendTest::TearDown() {
    writeResource(DeploymentSettings::kFileName, "{}");
    DeploymentSettings::getInstance()->reload();
    PlatformTest::TearDown();
}
