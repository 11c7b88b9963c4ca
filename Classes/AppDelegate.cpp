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
    // And the components that listen for the rest of the run register there.
    DataComponent::setNotifyListenerAdder(
        [](const std::string& name, DataComponent* target, DataComponent::NotifyHandler handler) {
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
    DataComponent::setLanguageSource([]() -> std::string {
        Vesk_App* app = Vesk_App::hasInstance() ? Vesk_App::getInstance() : nullptr;
        return app != nullptr && app->getModel() != nullptr ? app->getModel()->getLocalLang() : std::string();
    });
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
             if (auto* guide = dynamic_cast<GuideScene*>(overlay)) {
                 guide->setTouchEnable(on);
             }
         }});
}

AppDelegate::~AppDelegate() {
    // What the last frame changed of the player record and the settings.
    if (GameData::hasInstance()) {
        GameData::getInstance()->closeUserData();
    }
    eng::UserDefault::getInstance()->flushIfDirty();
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
    GameLogic::setGuideOverlayFactory({});
    plat_removeMessageHandler();
    Vesk_App::releaseInstance();
}

void AppDelegate::registerViews() {
    // The screens register here as they are written (each through its own
    // registration function, never through a static initialiser).
    GameView_MainMenu::registerView();
    GameSettingLayer::registerView();
    GameView_ConnectFB::registerView();
    CustomAlert::registerView();
    AlertPanel::registerView();
    RatePanel::registerView();
    GameView_Market::registerView();
    GameView_FirstBuy::registerView();
    GameView_BuySuccess::registerView();
    GameView_BuyLifes::registerView();
    GameView_BuyTools::registerView();
    GetAwardView::registerView();
    ShopSystem::registerView();
    GiftLayer::registerView();
    GameView_Play::registerView();
    BattleGoalsLayer::registerView();
    NoMoreMoves::registerView();
    QuitLevelDialog::registerView();
    PauseLayer::registerView();
    CountdownEndLayer::registerView();
    GameView_LevelInfo::registerView();
    HideLevelEntranceLayer::registerView();
    HideLevelEntranceBoxLayer::registerView();
    HideDirectlyByAniLayer::registerView();
    HideGameFinishLayer::registerView();
    SelectPetLayer::registerView();
    BattleScoreLayer::registerView();
    FunctionOffTipsBox::registerView();
    RankingListScene::registerView();
    InviteFriendsLayer::registerView();
    DreamEntranceLayer::registerView();
    AchievementLayer::registerView();
    TaskLayer::registerView();
    // The pet house and its dialogs.
    PetScene::registerView();
    PetShowLayer::registerView();
    PetFeedLayer::registerView();
    GoldBuyPetLayer::registerView();
    // The popups of a dream run, which the play screen stacks by name.
    DreamTargetLayer::registerView();
    DreamWinLayer::registerView();
    DreamOneLevelLoseLayer::registerView();
    DreamLoseLayer::registerView();
    DreamQuitLayer::registerView();
    DreamClearingLayer::registerView();
    // The level map.
    MapScene::registerView();
    // The shared pet dialogs.
    BuyTalentLayer::registerView();
    PetTrialLayer::registerView();
    // Ladder screens.
    LadderClearingLayer::registerView();
    AwardLayer::registerView();
    // The level-start dialog shows the friends' results panel beside its box.
    GameView_LevelInfo::setFriendsPanel({[](int level) -> eng::Node* {
                                             FriendRankLayer* panel = FriendRankLayer::create();
                                             if (panel != nullptr) {
                                                 panel->setCheckId(level);
                                             }
                                             return panel;
                                         },
                                         [](eng::Node* panel, float scale) {
                                             if (auto* friends = dynamic_cast<FriendRankLayer*>(panel)) {
                                                 friends->resetPos(scale);
                                             }
                                         }});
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
    // The process may be ended while in the background: the player record
    // and the settings are written before the frames stop.
    if (GameData::hasInstance()) {
        GameData::getInstance()->flushUserData();
    }
    eng::UserDefault::getInstance()->flushIfDirty();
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

AppDelegate* createAppDelegate() {
    static AppDelegate* const delegate = new AppDelegate();
    return delegate;
}
