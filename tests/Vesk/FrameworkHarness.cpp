/*
 * Sets up and tears down the engine around a single test. The constructor creates temporary
 * folders and points the file utilities at them, startApp builds the view, model and application
 * on top, and stopApp takes these down again while the folders stay. Logic stands in for the game:
 * it records what the application sends it and then calls optional hooks, letting a test act in
 * the middle of a frame. The harness holds only a plain pointer to the logic, valid between
 * startApp and stopApp.
 */
#include "FrameworkHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestViews.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Message.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "core/InputInjector.h"
#include "object/PoolManager.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/PlatformTestSupport.h"

void journal(const std::string& line) { testJournal().push_back(line); }

// Only the two ids are copied, so the record does not depend on how long the message lives. They
// are stored before the hook runs, so a hook already finds the current message in the list.
void FrameworkHarness::Logic::onMsg(Vesk_Message* message) {
    if (message == nullptr) {
        return;
    }
    messages.emplace_back(message->m_nID, message->m_nSubID);
    if (onMessage) {
        onMessage(message);
    }
}

// The counter goes up before the hook, so onRun sees 1 during the first tick.
void FrameworkHarness::Logic::doRun(float /*dt*/) {
    ++runs;
    if (onRun) {
        onRun();
    }
}

namespace {

// Reports the device for tests that run without the game's delegate.
class DeviceApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

}  // namespace

FrameworkHarness::FrameworkHarness(bool withDevice) {
    orbis::test::PlatformTestSupport::beginTest();
    if (withDevice) {
        m_device = std::make_unique<DeviceApplication>();
    }
    // mkdtemp replaces the six X characters in place, so this has to be a writable array. It
    // returns null on failure, in which case a fixed folder name is used.
    char pattern[] = "/tmp/vesk_framework_XXXXXX";
    const char* made = mkdtemp(pattern);
    m_root = made != nullptr ? made : "/tmp/vesk_framework";
    std::filesystem::create_directories(m_root + "/res");
    std::filesystem::create_directories(m_root + "/write");
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoots({m_root + "/res/"});
    files->setSearchPaths({""});
    files->setWritablePath(m_root + "/write/");
    // The reload comes after the path changes, so it runs with this test's folders in place.
    eng::UserDefault::getInstance()->reload();
    eng::Log::setQuiet(true);
    testJournal().clear();
    // setDevice writes through the application instance, so it is skipped when the test is to
    // build its own.
    if (m_device) {
        setDevice("en", "US");
    }
}

FrameworkHarness::~FrameworkHarness() {
    m_logic = nullptr;
    orbis::test::PlatformTestSupport::endTest();
    // The error_code overload reports a failed removal through its argument instead of throwing
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void FrameworkHarness::writeResource(const std::string& name, const std::string& text) {
    const std::string path = m_root + "/res/" + name;
    // Creating the parent folders lets a name contain subfolders. The temporary stream closes at
    // the end of its statement, so the text is on disk before the lookup cache is purged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    eng::FileUtils::getInstance()->purgeCachedEntries();
}

std::string FrameworkHarness::writablePath() const { return m_root + "/write/"; }

void FrameworkHarness::setDevice(const std::string& language, const std::string& country) {
    eng::Application* app = eng::Application::getInstance();
    app->setCurrentLanguageCode(language);
    app->setCurrentCountryCode(country);
}

int FrameworkHarness::deviceLanguageValue() const {
    return static_cast<int>(eng::Application::getInstance()->getCurrentLanguage());
}

// Order matters: the view name that Logic returns is registered first, and the model is attached
// and has read its configuration before the application starts. The frame size is passed to it as
// whole numbers.
FrameworkHarness::Logic& FrameworkHarness::startApp(float frameWidth, float frameHeight) {
    TestView::registerAs("GameView_MainMenu");
    auto* director = eng::Director::getInstance();
    director->setOpenGLView(eng::GLView::createWithFrameSize("test", frameWidth, frameHeight));
    auto* model = new Abs_Vesk_GameModel();
    Vesk_App* app = Vesk_App::getInstance();
    app->setModel(model);
    model->loadGameCfg(static_cast<int>(frameWidth), static_cast<int>(frameHeight));
    m_logic = new Logic();
    app->startWithLogic(m_logic);
    return *m_logic;
}

// References returned by startApp must not be used after this. The pool is drained last, once the
// application and the director have both been torn down.
void FrameworkHarness::stopApp() {
    Vesk_App::releaseInstance();
    m_logic = nullptr;
    eng::Director::destroyInstance();
    eng::PoolManager::getInstance()->drain();
}

// The new logic starts with empty records and no hooks, and the frame size goes back to the
// defaults. Files in both folders survive, so a test can check what a restart reads back.
FrameworkHarness::Logic& FrameworkHarness::restartApp() {
    stopApp();
    return startApp();
}

// Must be called only while the application is started, since the pointer is null before startApp
// and after stopApp.
FrameworkHarness::Logic& FrameworkHarness::logic() { return *m_logic; }

void FrameworkHarness::stepFrames(int frames, float dt) { eng::Director::getInstance()->runFrames(frames, dt); }

void FrameworkHarness::pressBack() { eng::Director::getInstance()->getInputInjector()->pressBack(); }

void FrameworkHarness::pressKey(int code) {
    eng::Director::getInstance()->getInputInjector()->pressKey(static_cast<eng::EventKeyboard::KeyCode>(code));
}
