#include "AppDelegate.h"

#include "GameData/DataComponent.h"
#include "GameData/GameLogic.h"
#include "GameData/GameModel.h"
#include "GameLogic/GameMode/GameModel_AppNotifier.h"
#include "Platform/PlatMsg.h"
#include "Platform/PlatDispatch.h"
#include "Platform/SDKManager.h"
#include "Scenes/Title/GuideScene.h"
#include "Vesk/Vesk_App.h"
#include "core/Director.h"
#include "core/GLView.h"

namespace {

// The provisional design resolution until the application starts.
constexpr float kProvisionalDesign = 1024.0f;

// The board model posts its notifications on the framework's bus.
GameModel_AppNotifier<Vesk_App> s_boardNotifier;

}  // namespace

AppDelegate::AppDelegate() {
    registerViews();
    Vesk_App::getInstance();
    plat_installMessageHandler();
    GameModel_Notifier::setCurrent(&s_boardNotifier);
    // So do the state components.
    DataComponent::setNotifyPoster([](const std::string& name, const std::string& payload, bool immediate) {
        if (Vesk_App::hasInstance()) {
            Vesk_App::getInstance()->postNotify(name, payload, immediate);
        }
    });
    // The end of loading makes the tutorial overlay through this.
    GameLogic::setGuideOverlayFactory(
        {[](const std::string& parameter) -> Abs_Vesk_UI_View* { return GuideScene::createMe(parameter); },
         [](Abs_Vesk_UI_View* overlay, bool on) {
             if (auto* guide = dynamic_cast<GuideScene*>(overlay)) {
                 guide->setTouchEnable(on);
             }
         }});
}

AppDelegate::~AppDelegate() {
    if (GameModel_Notifier::getCurrent() == &s_boardNotifier) {
        GameModel_Notifier::setCurrent(nullptr);
    }
    DataComponent::setNotifyPoster(nullptr);
    GameLogic::setGuideOverlayFactory({});
    plat_removeMessageHandler();
    Vesk_App::releaseInstance();
}

void AppDelegate::registerViews() {
    // The screens register here as they are written (each through its own
    // registration function, never through a static initialiser).
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        view = eng::GLView::create("My Game");
        director->setOpenGLView(view);
    }
    view->setDesignResolutionSize(kProvisionalDesign, kProvisionalDesign, eng::ResolutionPolicy::FIXED_WIDTH);

    auto* model = new GameModel();
    auto* logic = new GameLogic();
    Vesk_App* app = Vesk_App::getInstance();
    app->setModel(model);
    const eng::Size frame = view->getFrameSize();
    model->loadGameCfg(static_cast<int>(frame.width), static_cast<int>(frame.height));
    model->onLoadGameRecord();
    app->startWithLogic(logic);

    SDKManager::getInstance()->removeLocalNofification();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    SDKManager::getInstance()->addLocalNotification();
    eng::Director::getInstance()->stopAnimation();
    Vesk_App::getInstance()->onPause();
}

void AppDelegate::applicationWillEnterForeground() {
    SDKManager::getInstance()->removeLocalNofification();
    eng::Director::getInstance()->startAnimation();
    Vesk_App* app = Vesk_App::getInstance();
    app->onResume();
    app->postNotify("notify_game_wake_notice", "", true);
}

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    Vesk_App::getInstance()->onChangeScreenSize(width, height, true, nullptr);
}

#ifdef ORBIS_APP_INIT_HOOK
#include "AndroidEntry.h"

namespace {

// The Android library's app-init entry creates the delegate, once; it lives
// until the process ends. Registered when the library loads, before the
// Java side can call the entry.
const bool s_appInitHookRegistered = [] {
    orbis::setAppInitHook([](JNIEnv* /*env*/, jobject /*activity*/) {
        static AppDelegate* delegate = new AppDelegate();
        static_cast<void>(delegate);
    });
    return true;
}();

}  // namespace
#endif
