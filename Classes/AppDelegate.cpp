/*
 * Connects the layers of the game when the process starts, passes the engine's life-cycle calls
 * on, and takes the connections apart at the end. The constructor registers the views, creates the
 * application object and hands the data components, the store, the social code and the tutorial
 * the functions through which they reach the other layers. The launch then makes the window, the
 * model and the logic, loads configuration and player record, and starts the application with
 * them. Going to the background writes what has changed, and coming back restarts the frames. The
 * hooks are process-wide, so each one set in the constructor has its counterpart in the
 * destructor.
 */
#include "AppDelegate.h"

#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameModel.h"
#include "GameLogic/GameMode/GameModel_AppNotifier.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "Guide/GuideScene.h"
#include "Platform/CustomNet.h"
#include "Platform/NetManager.h"
#include "Platform/PlatMsg.h"
#include "Platform/PlatDispatch.h"
#include "Platform/SDKManager.h"
#include "Scenes/LevelDialogs/BattleGoalsLayer.h"
#include "Scenes/LevelDialogs/CountdownEndLayer.h"
#include "Scenes/LevelDialogs/NoMoreMoves.h"
#include "Scenes/LevelDialogs/PauseLayer.h"
#include "Scenes/LevelDialogs/QuitLevelDialog.h"
#include "Scenes/Map/GameView_LevelInfo.h"
#include "Scenes/Map/HideDirectlyByAniLayer.h"
#include "Scenes/Map/HideGameFinishLayer.h"
#include "Scenes/Map/HideLevelEntranceBoxLayer.h"
#include "Scenes/Map/HideLevelEntranceLayer.h"
#include "Scenes/Map/MapScene.h"
#include "Scenes/Dream/AchievementLayer.h"
#include "Scenes/Dream/DreamEntranceLayer.h"
#include "Scenes/Dream/TaskLayer.h"
#include "Scenes/Pet/GoldBuyPetLayer.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetScene.h"
#include "Scenes/Pet/PetShowLayer.h"
// The popups of a dream run.
#include "Scenes/Dream/DreamClearingLayer.h"
#include "Scenes/Dream/DreamLoseLayer.h"
#include "Scenes/Dream/DreamOneLevelLoseLayer.h"
#include "Scenes/Dream/DreamQuitLayer.h"
#include "Scenes/Dream/DreamTargetLayer.h"
#include "Scenes/Dream/DreamWinLayer.h"
#include "Scenes/Pet/SelectPetLayer.h"
#include "Scenes/Shop/GameView_BuyLifes.h"
#include "Scenes/Shop/GameView_BuySuccess.h"
#include "Scenes/Shop/GameView_BuyTools.h"
#include "Scenes/Shop/GameView_FirstBuy.h"
#include "Scenes/Shop/GameView_Market.h"
#include "Scenes/Shop/GetAwardView.h"
#include "Scenes/Pet/BuyTalentLayer.h"
#include "Scenes/Pet/PetTrialLayer.h"
#include "Scenes/Social/FriendRankLayer.h"
#include "Scenes/Social/InviteFriendsLayer.h"
#include "Scenes/Social/RankingListScene.h"
// Ladder screens.
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderClearingLayer.h"
#include "Scenes/Title/GameSettingLayer.h"
#include "Scenes/Title/FunctionOffTipsBox.h"
#include "Scenes/Title/GameView_ConnectFB.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "Scenes/LevelDialogs/BattleScoreLayer.h"
#include "Scenes/Shop/GiftLayer.h"
#include "Scenes/Shop/ShopSystem.h"
#include "UI/AlertPanel.h"
#include "UI/CustomAlert.h"
#include "UI/RatePanel.h"
#include "UI/WaitingDialog.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "Vesk/Vesk_Plat.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "platform/UserDefault.h"

namespace {

// The provisional design resolution until the application starts.
constexpr float kProvisionalDesign = 1024.0f;

// The board model posts its notifications on the framework's bus.
GameModel_AppNotifier<Vesk_App> s_boardNotifier;

}  // namespace

// No window and no model exist yet. The lambdas therefore look up the application object, the
// model or the clients when they are called, not when they are installed, and a new hook that
// captured the model here would have nothing to capture. The views come first, so they can be
// found by name as soon as the application object exists.
AppDelegate::AppDelegate() {
    registerViews();
    Vesk_App::getInstance();
    plat_installMessageHandler();
    // Only the address is handed over. The notifier has static storage, so it stays valid for as
    // long as anything can post through it.
    GameModel_Notifier::setCurrent(&s_boardNotifier);
    // So do the state components.
    DataComponent::setNotifyPoster([](const std::string& name, const std::string& payload, bool immediate) {
        // A notification posted while there is no application object is dropped, not kept for
        // later. That is the case once the destructor has released it.
        if (Vesk_App::hasInstance()) {
            Vesk_App::getInstance()->postNotify(name, payload, immediate);
        }
    });
    // And the components that listen for the rest of the run register there.
    DataComponent::setNotifyListenerAdder(
        [](const std::string& name, DataComponent* target, DataComponent::NotifyHandler handler) {
            // The same check, but with a longer effect: a registration that comes too early is
            // dropped here and not repeated. A component that registers once in its constructor,
            // as AchieveComponent does, therefore has to be created after the application object.
            if (Vesk_App::hasInstance()) {
                Vesk_App::getInstance()->addNotifyListener(name, target, static_cast<Vesk_NotifyHandler>(handler));
            }
        });
    // Their backend calls go to the backend client, their language is the
    // model's, the login sends the platform's device identifier, and the
    // waiting dialog is the UI kit's.
    DataComponent::setBackendSender(
        [](const std::string& function, const std::string& body, const DataComponent::BackendCallback& callback) {
            NetManager::getInstance()->httpSend(function, body, callback);
        });
    // Store purchases go to the platform, payment reports to the backend
    // client with its own worker.
    SDKManager::connectEconomy([]() -> BackendClient* { return CustomNet::getInstance(); });
    // The social login, friend list and invitations go to the platform.
    SDKManager::connectSocial();
    // The platform bridge's rating request opens the UI kit's panel.
    SDKManager::connectRatingPanel(&RatePanel::showRatePanel);
    // The application object exists from the constructor on, but its model only from
    // applicationDidFinishLaunching. Both are checked, and a component that asks before then gets
    // an empty string instead of a call on null.
    DataComponent::setLanguageSource([]() -> std::string {
        Vesk_App* app = Vesk_App::hasInstance() ? Vesk_App::getInstance() : nullptr;
        return app != nullptr && app->getModel() != nullptr ? app->getModel()->getLocalLang() : std::string();
    });
    // Answers under the same two conditions as the language source above, so a text looked up
    // before the launch comes back empty.
    DataComponent::setLanguageStringSource([](const std::string& section, const std::string& key) -> std::string {
        Vesk_App* app = Vesk_App::hasInstance() ? Vesk_App::getInstance() : nullptr;
        return app != nullptr && app->getModel() != nullptr ? app->getModel()->getStringRes(section, key, "")
                                                            : std::string();
    });
    GameData::setDeviceIdSource([] { return Vesk_Plat::getUUID(); });
    WaitingDialog::install();
    // The end of loading makes the tutorial overlay through this.
    GameLogic::setGuideOverlayFactory(
        {[](const std::string& parameter) -> Abs_Vesk_UI_View* { return GuideScene::createMe(parameter); },
         [](Abs_Vesk_UI_View* overlay, bool on) {
             // The play logic knows the overlay only as a plain view. The cast yields null for a
             // null overlay or another kind of view, and the switch then does nothing.
             if (auto* guide = dynamic_cast<GuideScene*>(overlay)) {
                 guide->setTouchEnable(on);
             }
         }});
}

// Writes first, disconnects second and releases the application object last. The delegate made by
// createAppDelegate lives until the process ends and is not deleted there, so for it the writing
// in applicationDidEnterBackground is what keeps the player's changes.
AppDelegate::~AppDelegate() {
    // What the last frame changed of the player record and the settings.
    if (GameData::hasInstance()) {
        // Done while the hooks are still in place, so anything the record reports while closing
        // can still be delivered.
        GameData::getInstance()->closeUserData();
    }
    eng::UserDefault::getInstance()->flushIfDirty();
    // Cleared only while it is still this one. A notifier that somebody else has set in the
    // meantime stays current.
    if (GameModel_Notifier::getCurrent() == &s_boardNotifier) {
        GameModel_Notifier::setCurrent(nullptr);
    }
    DataComponent::setNotifyPoster(nullptr);
    DataComponent::setNotifyListenerAdder(nullptr);
    DataComponent::setBackendSender(nullptr);
    DataComponent::setLanguageSource(nullptr);
    DataComponent::setLanguageStringSource(nullptr);
    GameData::setDeviceIdSource(nullptr);
    WaitingDialog::uninstall();
    SDKManager::disconnectEconomy();
    SDKManager::disconnectSocial();
    SDKManager::disconnectRatingPanel();
    // The empty braces leave both functions of the factory empty, the one that makes the overlay
    // and the one that switches its touches.
    GameLogic::setGuideOverlayFactory({});
    plat_removeMessageHandler();
    // Comes last because the notifier and the lambdas cleared above lead to this object.
    Vesk_App::releaseInstance();
}

// A new screen needs its include above and a line here. The compiler does not notice a forgotten
// line, because views are asked for by name while the game runs, and the gap shows only when that
// screen is opened.
void AppDelegate::registerViews() {
    // Every screen registers here under its kViewName (never through a
    // static initialiser).
    Vesk_Mgr_DynamicView::registerType<GameView_MainMenu>();
    Vesk_Mgr_DynamicView::registerType<GameSettingLayer>();
    Vesk_Mgr_DynamicView::registerType<GameView_ConnectFB>();
    Vesk_Mgr_DynamicView::registerType<CustomAlert>();
    Vesk_Mgr_DynamicView::registerType<AlertPanel>();
    Vesk_Mgr_DynamicView::registerType<RatePanel>();
    Vesk_Mgr_DynamicView::registerType<GameView_Market>();
    Vesk_Mgr_DynamicView::registerType<GameView_FirstBuy>();
    Vesk_Mgr_DynamicView::registerType<GameView_BuySuccess>();
    Vesk_Mgr_DynamicView::registerType<GameView_BuyLifes>();
    Vesk_Mgr_DynamicView::registerType<GameView_BuyTools>();
    Vesk_Mgr_DynamicView::registerType<GetAwardView>();
    Vesk_Mgr_DynamicView::registerType<ShopSystem>();
    Vesk_Mgr_DynamicView::registerType<GiftLayer>();
    Vesk_Mgr_DynamicView::registerType<GameView_Play>();
    Vesk_Mgr_DynamicView::registerType<BattleGoalsLayer>();
    Vesk_Mgr_DynamicView::registerType<NoMoreMoves>();
    Vesk_Mgr_DynamicView::registerType<QuitLevelDialog>();
    Vesk_Mgr_DynamicView::registerType<PauseLayer>();
    Vesk_Mgr_DynamicView::registerType<CountdownEndLayer>();
    Vesk_Mgr_DynamicView::registerType<GameView_LevelInfo>();
    Vesk_Mgr_DynamicView::registerType<HideLevelEntranceLayer>();
    Vesk_Mgr_DynamicView::registerType<HideLevelEntranceBoxLayer>();
    Vesk_Mgr_DynamicView::registerType<HideDirectlyByAniLayer>();
    Vesk_Mgr_DynamicView::registerType<HideGameFinishLayer>();
    Vesk_Mgr_DynamicView::registerType<SelectPetLayer>();
    Vesk_Mgr_DynamicView::registerType<BattleScoreLayer>();
    Vesk_Mgr_DynamicView::registerType<FunctionOffTipsBox>();
    Vesk_Mgr_DynamicView::registerType<RankingListScene>();
    Vesk_Mgr_DynamicView::registerType<InviteFriendsLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamEntranceLayer>();
    Vesk_Mgr_DynamicView::registerType<AchievementLayer>();
    Vesk_Mgr_DynamicView::registerType<TaskLayer>();
    // The pet house and its dialogs.
    Vesk_Mgr_DynamicView::registerType<PetScene>();
    Vesk_Mgr_DynamicView::registerType<PetShowLayer>();
    Vesk_Mgr_DynamicView::registerType<PetFeedLayer>();
    Vesk_Mgr_DynamicView::registerType<GoldBuyPetLayer>();
    // The popups of a dream run, which the play screen stacks by name.
    Vesk_Mgr_DynamicView::registerType<DreamTargetLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamWinLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamOneLevelLoseLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamLoseLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamQuitLayer>();
    Vesk_Mgr_DynamicView::registerType<DreamClearingLayer>();
    // The level map.
    Vesk_Mgr_DynamicView::registerType<MapScene>();
    // The shared pet dialogs.
    Vesk_Mgr_DynamicView::registerType<BuyTalentLayer>();
    Vesk_Mgr_DynamicView::registerType<PetTrialLayer>();
    // Ladder screens.
    Vesk_Mgr_DynamicView::registerType<LadderClearingLayer>();
    Vesk_Mgr_DynamicView::registerType<AwardLayer>();
    // The level-start dialog shows the friends' results panel beside its box.
    GameView_LevelInfo::setFriendsPanel({[](int level) -> eng::Node* {
                                             // The dialog's side handles the panel as a plain
                                             // node, so the concrete type is named only in these
                                             // two functions.
                                             FriendRankLayer* panel = FriendRankLayer::create();
                                             if (panel != nullptr) {
                                                 // The level is set before the panel is handed over,
                                                 // so the dialog never holds one without its level. A
                                                 // failed creation is passed on as null.
                                                 panel->setCheckId(level);
                                             }
                                             return panel;
                                         },
                                         [](eng::Node* panel, float scale) {
                                             // Checks the type again, since any node can arrive
                                             // here; null or another kind of node is left as it
                                             // is.
                                             if (auto* friends = dynamic_cast<FriendRankLayer*>(panel)) {
                                                 friends->resetPos(scale);
                                             }
                                         }});
}

// The order matters: the view gives the frame size, the configuration is loaded for that size, the
// player record follows, and the logic starts when all of it is there.
bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    // A view that the platform has set up before the launch is kept. One is created only where
    // there is none.
    if (view == nullptr) {
        view = eng::GLView::create("My Game");
        director->setOpenGLView(view);
    }
    // Set before anything is loaded, so code that asks for the design size during loading finds a
    // value.
    view->setDesignResolutionSize(kProvisionalDesign, kProvisionalDesign, eng::ResolutionPolicy::FIXED_WIDTH);

    // Both go to the application object as plain pointers and are not deleted by the delegate. The
    // logic is constructed before setModel, so its constructor cannot get the model through the
    // application object.
    auto* model = new GameModel();
    auto* logic = new GameLogic();
    Vesk_App* app = Vesk_App::getInstance();
    // Set before the two loading calls, so the language sources installed by the constructor can
    // already answer while the data is read.
    app->setModel(model);
    const eng::Size frame = view->getFrameSize();
    // Uses the size of the real frame, not the provisional design size set above. The casts cut
    // off any fraction.
    model->loadGameCfg(static_cast<int>(frame.width), static_cast<int>(frame.height));
    model->onLoadGameRecord();
    app->startWithLogic(logic);

    // Counterpart of addLocalNotification in applicationDidEnterBackground. A run that was ended
    // in the background never reached applicationWillEnterForeground, so the launch has to make
    // this call as well.
    SDKManager::getInstance()->removeLocalNofification();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // The process may be ended while in the background: the player record
    // and the settings are written before the frames stop.
    if (GameData::hasInstance()) {
        // Flushed and not closed as in the destructor, because the run may go on after the
        // background.
        GameData::getInstance()->flushUserData();
    }
    eng::UserDefault::getInstance()->flushIfDirty();
    SDKManager::getInstance()->addLocalNotification();
    // The animation stops before onPause, so the application is told about the pause when the
    // frames have already been halted.
    eng::Director::getInstance()->stopAnimation();
    Vesk_App::getInstance()->onPause();
}

// Undoes the background steps: the local notification goes, the frames run again, and only then is
// the application told to resume.
void AppDelegate::applicationWillEnterForeground() {
    SDKManager::getInstance()->removeLocalNofification();
    eng::Director::getInstance()->startAnimation();
    Vesk_App* app = Vesk_App::getInstance();
    app->onResume();
    // Posted with the immediate flag set, unlike the achievement notifications, which wait for the
    // next tick. It comes after onResume, so listeners find the application already resumed.
    app->postNotify("notify_game_wake_notice", "", true);
}

// The delegate loads the configuration once, for the frame size at launch, and leaves a later
// change of size to the application object.
void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    Vesk_App::getInstance()->onChangeScreenSize(width, height, true, nullptr);
}

// The local static is initialised on the first call only, even if two threads arrive together. It
// holds a pointer, so no destructor runs for the delegate at process exit.
AppDelegate* createAppDelegate() {
    static AppDelegate* const delegate = new AppDelegate();
    return delegate;
}
