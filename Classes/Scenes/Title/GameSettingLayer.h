#pragma once
// The settings panel: music and sound-effect switches (stored at once by
// the application), the social account's connect or disconnect, the
// player's game id and the application version, and one extra action the
// opener chooses. Mode "0" (the title) shows the settings page alone with
// the support-mail action; mode "1" (the map) shows two tabs, settings and
// the list of timed activities (built once), with the return to the title
// as its action. Closing: the close button, the back key and the start of
// a guide while the panel is visible close it without the extra action;
// the extra-action button runs the opener's callback at the end of the
// remove animation, before the panel leaves its parent.

#include <functional>
#include <string>
#include <vector>

#include "Scenes/Shop/ShopPopup.h"

namespace eng {
class Ref;
namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace ui
}  // namespace eng

class ActivityData;
class ViewLayout;

class GameSettingLayer : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameSettingLayer";
    static constexpr const char* kLayoutFile = "SettingLayer.json";
    static constexpr const char* kSection = "setting";
    // The modes: opened by the title, and by the map (with the activity tab).
    static constexpr int kTitleMode = 0;
    static constexpr int kMapMode = 1;
    // The tabs of switchUi.
    static constexpr int kSettingTab = 1;
    static constexpr int kActivityTab = 2;
    // The alerts about the social account lie on the panel at this z-order.
    static constexpr int kAlertZOrder = 2;
    // The opener's extra action, handed the panel.
    using MainMenuCallback = std::function<void(eng::Ref* panel)>;
    // Run, handed the panel, when the activity tab is opened, after the
    // activity news is marked read (the map refreshes its badge).
    using ActivityTabCallback = std::function<void(eng::Ref* panel)>;

    VESK_VIEW_CREATE_ME(GameSettingLayer)

    bool buildContent(const ViewLayout& layout) override;
    void finishBuild() override;
    void onEnter() override;
    void doQuitEvent() override;

    // Tab 1 the settings page, 2 the activity page (map mode only; any
    // other mode always shows the settings page).
    void switchUi(int tab);
    // Empties the activity list and adds one card per activity, in order.
    void initActivityList();
    // "Connect" reads "disconnect_button" when connected, else
    // "connect_button".
    void refreshSocialServieState(bool connected);

    void fbConnectCallBack(const std::string& payload);
    void fbDisconnectCallBack(const std::string& payload);
    void guideHideCallBack(const std::string& payload);

    // Set by the opener right after createMe.
    void setMainMenuCallback(MainMenuCallback callback) { m_mainMenuCallback = std::move(callback); }
    const MainMenuCallback& getMainMenuCallback() const { return m_mainMenuCallback; }
    void setActivityTabCallback(ActivityTabCallback callback) { m_activityTabCallback = std::move(callback); }
    const ActivityTabCallback& getActivityTabCallback() const { return m_activityTabCallback; }
    // The parameter as a decimal number (0 when it starts with none).
    int getMode() const { return m_nMode; }
    const std::vector<ActivityData*>& getActivities() const { return m_vActivities; }
    eng::ui::ListView* getActivityList() const { return m_pActivityList; }

protected:
    explicit GameSettingLayer(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    void findWidgets(const ViewLayout& layout);
    void showTexts();
    void attachButtons(const ViewLayout& layout);
    void toggleSound();
    void toggleMusic();
    void showSwitches();
    void showTab(bool settings);
    void onClose();
    void onMainMenu();

    MainMenuCallback m_mainMenuCallback;
    ActivityTabCallback m_activityTabCallback;
    int m_nMode;
    std::vector<ActivityData*> m_vActivities;

    eng::ui::Text* m_pTitleLabel = nullptr;
    eng::ui::Text* m_pUserId = nullptr;
    eng::ui::Text* m_pVersionLabel = nullptr;
    eng::ui::Text* m_pConnect = nullptr;
    eng::ui::Text* m_pConnectUs = nullptr;
    eng::ui::Button* m_pFacebookButton = nullptr;
    eng::ui::Button* m_pCloseButton = nullptr;
    eng::ui::ImageView* m_pGoldIcon = nullptr;
    eng::ui::ImageView* m_pSettingIcon = nullptr;
    eng::ui::ImageView* m_pRedDotIcon = nullptr;
    eng::ui::ImageView* m_pVolumeImage = nullptr;
    eng::ui::ImageView* m_pMusicImage = nullptr;
    eng::ui::Layout* m_pSettingLayer = nullptr;
    eng::ui::Layout* m_pActivityLayer = nullptr;
    eng::ui::Layout* m_pTitleLayer1 = nullptr;
    eng::ui::Layout* m_pTitleLayer2 = nullptr;
    eng::ui::Button* m_pSettingButton = nullptr;
    eng::ui::Button* m_pActivityButton = nullptr;
    eng::ui::ListView* m_pActivityList = nullptr;
};
