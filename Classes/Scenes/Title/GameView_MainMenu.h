#pragma once
// The title screen, first screen of the game, in one of two modes chosen by
// its parameter:
//   - loading (any non-empty parameter; the framework opens it with
//     "loading"): background, title animation and decorations, a progress
//     panel with the loading bar and a rotating tip. Entering the scene it
//     runs the version check and the resource update (doUpdateRes), whose
//     last step hands over to the start-up logic with message 1; on
//     "end_loading" the bar runs to 100 % and 0.3 s later the same view
//     turns into the menu.
//   - menu (empty parameter): the title dropping in, Play, the social
//     connect button with its reward icon, the question and settings
//     buttons; now and then the social-connect invitation opens by itself.
//
// The screen itself is GameView_MainMenu.cpp (creation, layout, bar, tips,
// mode switch), GameView_MainMenu_Menu.cpp (the button layer, its buttons,
// the social state and the back key) and GameView_MainMenu_Update.cpp (the
// version check and the two-phase resource update).
//
// Callbacks the screen leaves with the platform bridge, the backend client
// and the update manager never reach it once it is destroyed: the first
// two hold its life token, the manager loses it as its delegate.

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "net/ResourceUpdateManager.h"

namespace eng {
class Armature;
class Label;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace eng

class GameAssetsManager;
class ViewLayout;

class GameView_MainMenu : public Abs_Vesk_UI_View, public eng::ResourceUpdateDelegate {
public:
    static constexpr const char* kViewName = "GameView_MainMenu";
    // The layout of the menu's buttons: its upright form, and the form of a
    // wide (or square) screen, with the same widgets side by side.
    static constexpr const char* kLayoutFile = "MainMenu.json";
    static constexpr const char* kLayoutFileWide = "MainMenu_H.json";
    // On a wide screen the title takes at most this share of the height.
    static constexpr float kWideTitleShare = 0.42f;
    // The assets the screen loads at construction and releases at destruction.
    static constexpr const char* kSheet = "Images.bundle/mainmenu.plist";
    static constexpr const char* kSheetTexture = "Images.bundle/mainmenu.png";
    static constexpr const char* kArmatureFile = "Images.bundle/shouyemian_01.ExportJson";
    static constexpr const char* kArmatureName = "shouyemian_01";
    static constexpr const char* kBackground = "Images.bundle/bg_1.jpg";
    // The message to the start-up logic and the loading bar's targets.
    static constexpr int kLogicMessage = 1;
    static constexpr float kReplyTarget = 40.0f;
    static constexpr float kHandOverTarget = 45.0f;
    static constexpr float kLoadedTarget = 100.0f;
    // The update prompt lies above every screen and dialog.
    static constexpr int kPromptZOrder = 100;
    // The update manager's connection time-out, in seconds.
    static constexpr int kConnectionTimeout = 3;
    // The chain's result codes, the sub-id of the message to the logic.
    enum Result { Result_Unpacked = -1, Result_Nothing = 0, Result_NoNewVersion = 1, Result_Failed = 2 };

    VESK_VIEW_CREATE_ME(GameView_MainMenu)

    // ---- the engine's hooks
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // ---- the update manager's delegate (the version check's next steps)
    void onError(eng::ResourceUpdateError kind) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    // ---- the view's hooks
    void changeSize(float width, float height, bool portrait, float scale) override;
    void onKeyBack() override;
    // "end_loading": the bar runs to 100 %. Any other command does nothing.
    void doCommand(const std::string& command, const std::vector<std::string>& arguments) override;

    // ---- the loading bar and the tips
    // Moves the bar one frame's step towards p, or sets p as the new target.
    void updateLoadingBarProgress(float percent, bool isTarget);
    // Shows a tip while loading; the argument is not read.
    void updateTips(float elapsed);

    // ---- the modes and the layout
    void doEnterAnimation();
    void refreshLoadingState();
    void initButtonLayer();
    void configurePanel();
    void refreshSocialServieState(bool loggedIn);
    void resetSpritePosition(bool flag);

    // ---- the social state's notifications
    void fbConnectCallBack(const std::string& payload);
    void fbDisconnectCallBack(const std::string& payload);

    // ---- the version check and the resource update
    void doUpdateRes();
    void reset();
    void testHostName(const std::string& function, const std::string& payload);
    void onRet_getRemoteURL(bool ok, const std::string& body);
    // The platform's answer to the host lookup: its "info"."code" (0 the
    // host resolved), 1 for anything else.
    static int hostLookupCode(const std::string& function, const std::string& payload);
    // The members of a "getVersion" reply: the two addresses (each kept
    // when the reply has none, emptied when it names no https address) and
    // the game's settings in GameData.
    static void readVersionReply(const std::string& body, std::string& configUrl, std::string& zipUrl);
    GameAssetsManager* getAssetsManager();
    void doNextLogic(int result);

    bool isLoading() const { return m_bLoading; }
    float getStep() const { return m_fStep; }
    float getTarget() const { return m_fTarget; }
    const std::string& getZipUrl() const { return m_sZipUrl; }
    const std::string& getConfigUrl() const { return m_sConfigUrl; }
    eng::ui::LoadingBar* getLoadingBar() const { return m_pLoadingBar; }
    eng::ui::ImageView* getProgressPanel() const { return m_pProgressPanel; }
    eng::Sprite* getProgressMarker() const { return m_pProgressMarker; }
    eng::Label* getTipLabel() const { return m_pTipLabel; }
    eng::ui::Layout* getButtonLayer() const { return m_pButtonLayer; }
    eng::ui::Button* getSettingButton() const { return m_pSettingButton; }
    eng::ui::ImageView* getRewardIcon() const { return m_pRewardIcon; }
    eng::Armature* getTitleArmature() const { return m_pTitleArmature; }
    eng::Sprite* getBackground() const { return m_pBackground; }
    eng::Sprite* getDecoration(int number) const;

protected:
    explicit GameView_MainMenu(const std::string& parameter);
    ~GameView_MainMenu() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void buildLoadingPanel();
    // The button layer's widgets, looked up while the layout is whole.
    void findPanelWidgets(const ViewLayout& layout);
    // The button layer of the other form, after the screen turned.
    void rebuildButtonLayer();
    // The wide button layer below the title: at a third of the height, or
    // lower and smaller where the title leaves less room.
    void placeWideButtonLayer(float width, float height);
    void onPlay();
    void onConnect();
    void onQuestion();
    void onSettings();
    void openQuitBox();
    void showUpdatePrompt();

    // Members in the order the screen is described.
    eng::ui::Button* m_pSettingButton = nullptr;
    eng::Sprite* m_pBackground = nullptr;
    eng::ui::ImageView* m_pProgressPanel = nullptr;
    eng::Sprite* m_pProgressMarker = nullptr;
    eng::ui::LoadingBar* m_pLoadingBar = nullptr;
    eng::Label* m_pTipLabel = nullptr;
    eng::ui::Layout* m_pButtonLayer = nullptr;
    eng::Armature* m_pTitleArmature = nullptr;
    eng::Sprite* m_pDecoration2 = nullptr;
    eng::Sprite* m_pDecoration3 = nullptr;
    eng::Sprite* m_pDecoration6 = nullptr;
    bool m_bLoading;
    bool m_bSheetHeld = false;  // the title's sheet was loaded for this screen
    float m_fStep = 0.1f;
    float m_fTarget = 0.0f;
    std::string m_sZipUrl;
    std::string m_sConfigUrl;
    eng::ui::ImageView* m_pRewardIcon = nullptr;

    // The button layer's widgets.
    eng::ui::Text* m_pPlayLabel = nullptr;
    eng::ui::Text* m_pConnectLabel = nullptr;
    eng::ui::Button* m_pPlayButton = nullptr;
    eng::ui::Button* m_pConnectButton = nullptr;
    eng::ui::Button* m_pQuestionButton = nullptr;
    // The button layer was built in its wide form.
    bool m_bWideButtons = false;
};
