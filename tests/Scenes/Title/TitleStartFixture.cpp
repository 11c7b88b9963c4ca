#include "TitleStartFixture.h"

#include "NetTestSupport.h"
#include "Platform/DeploymentSettings.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "TestArchives.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "net/ResourceUpdateManager.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "ui/Layout.h"

BackendStandIn* TitleStartFixture::s_backend = nullptr;

void TitleStartFixture::SetUpTestSuite() {
    s_backend = new BackendStandIn();
    ASSERT_TRUE(s_backend->start());
}

void TitleStartFixture::TearDownTestSuite() {
    delete s_backend;
    s_backend = nullptr;
}

void TitleStartFixture::SetUp() {
    s_backend->forget();
    // No reply scripted: the stand-in's default ({"ok":true}) names no address.
    replyVersion("{\"ok\":true}");
    // Runs last so that the reply is already scripted when the launch makes its first requests.
    ScreenTest::SetUp();
}

void TitleStartFixture::beforeLaunch() {
    // The backend this start talks to, found through the search paths as
    // on a device.
    writeFile(DeploymentSettings::kFileName, deploymentJson(s_backend->host(), s_backend->host()));
    // The settings object is a singleton that outlives a start, so it has to read the file just
    // written.
    DeploymentSettings::getInstance()->reload();
    // What the platform's start-up message tells the game.
    Vesk_AppInfo& info = app()->m_appInfo;
    info.m_sVersion = kAppVersion;
    info.m_sChannel = m_sChannel;
    info.m_sDownloadUrl = kDownloadUrl;
    eng::FakeJavaSide& java = eng::FakeJavaSide::instance();
    java.installDefaultScript();
    if (!m_sHostAnswer.empty()) {
        // A delay of 3 gives AfterFrames with 3; 0 or a negative value gives Immediate.
        const auto when =
            m_nHostAnswerFrames > 0 ? eng::FakeJavaSide::When::AfterFrames : eng::FakeJavaSide::When::Immediate;
        java.setAnswers(90, {{"90", m_sHostAnswer, when, m_nHostAnswerFrames}});
    }
    // Messages from an earlier start would make runToHandOver's first wait succeed at once after a
    // restart.
    m_vMessages.clear();
    app()->setMsgObserver([this](int id, int subId) {
        // Keeps the low 16 bits and reads them as signed, so 65535 is recorded as -1 and 5 stays
        // 5.
        m_vMessages.emplace_back(id, static_cast<int16_t>(static_cast<uint16_t>(subId)));
    });
}

void TitleStartFixture::replyVersion(const std::string& body, int delayMs) {
    BackendStandIn::Step step;
    step.body = body;
    step.delayMs = delayMs;
    s_backend->script("getVersion", step);
}

std::string TitleStartFixture::replyWith(const std::string& zipUrl, const std::string& versionUrl,
                                         const std::string& more) {
    // The extra text goes in verbatim before the closing brace, so it must bring its own leading
    // comma, as in ,"ok":true. Nothing is escaped.
    return "{\"configPath\":{\"url\":\"" + versionUrl + "\"},\"zipPath\":{\"url\":\"" + zipUrl + "\"}" + more + "}";
}

std::string TitleStartFixture::serveVersion(const std::string& text) { return s_backend->serve("version.txt", text); }

std::string TitleStartFixture::servePackage(const std::vector<std::pair<std::string, std::string>>& files,
                                            const std::string& name) {
    std::vector<nettest::ZipEntry> entries;
    for (const auto& [file, content] : files) {
        entries.push_back(nettest::ZipEntry{file, content});
    }
    nettest::TempDir scratch;
    const std::string zip = scratch.file(name);
    EXPECT_TRUE(nettest::makeZip(zip, entries));
    // The archive is read back while scratch is still in scope, so what is served doesn't depend
    // on the temporary directory.
    return s_backend->serve(name, nettest::readFile(zip));
}

GameView_MainMenu* TitleStartFixture::title() const {
    // Null when no view has that name or the view is of another type.
    return dynamic_cast<GameView_MainMenu*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_MainMenu::kViewName));
}

bool TitleStartFixture::runUntilUpdateIdle() {
    const bool idle = runUntil([] {
        eng::ResourceUpdateManager* manager = eng::ResourceUpdateManager::getInstance();
        // A manager that doesn't exist counts as idle.
        return manager == nullptr || (manager->runningWorkers() == 0 && !manager->isBusy());
    });
    // A worker hands its report over before it ends: run it.
    eng::MainThreadQueue::instance().runPending();
    return idle;
}

bool TitleStartFixture::runUntilMenu() {
    return runUntil([this] {
        GameView_MainMenu* view = title();
        return view != nullptr && view->getButtonLayer() != nullptr && view->getButtonLayer()->isVisible();
    });
}

bool TitleStartFixture::runToHandOver() {
    // A time-out on the message skips the second wait.
    return runUntil([this] { return !m_vMessages.empty(); }) && runUntilUpdateIdle();
}

std::string TitleStartFixture::writable(const std::string& name) const {
    return eng::FileUtils::getInstance()->getWritablePath() + name;
}

std::string TitleStartFixture::stored(const std::string& key) {
    // The fallback text tells a missing key from one stored as empty.
    return eng::UserDefault::getInstance()->getStringForKey(key, "<none>");
}

std::string TitleStartFixture::recordedKey(const std::string& packageUrl) {
    return "current-version-code" + eng::ResourceUpdateManager::hashTextOfUrl(packageUrl);
}

std::string TitleStartFixture::waitingKey(const std::string& packageUrl) {
    return "downloaded-version-code" + eng::ResourceUpdateManager::hashTextOfUrl(packageUrl);
}

size_t TitleStartFixture::requestsTo(const std::string& path) const {
    size_t count = 0;
    for (const BackendStandIn::Request& request : s_backend->requests()) {
        // Whole strings are compared, so a prefix doesn't count.
        if (request.path == path) {
            ++count;
        }
    }
    return count;
}
