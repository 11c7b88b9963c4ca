#pragma once
// The settings panel, as far as the title screen opens it today: the view,
// its mode read from the parameter ("0" from the title, "1" from the map)
// and the opener's extra action. The panel's pages, buttons and layout come
// with the settings screen; until then it shows nothing and its quit (the
// back key's default) removes it.

#include <functional>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Ref;
}  // namespace eng

class GameSettingLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "GameSettingLayer";
    // The opener's extra action, handed the panel.
    using MainMenuCallback = std::function<void(eng::Ref* panel)>;
    // Run, handed the panel, when the activity tab is opened, after the
    // activity news is marked read (the map refreshes its badge).
    using ActivityTabCallback = std::function<void(eng::Ref* panel)>;

    static GameSettingLayer* createMe(const std::string& parameter);
    static void registerView();

    void doQuitEvent() override;

    // Set by the opener right after createMe.
    void setMainMenuCallback(MainMenuCallback callback) { m_mainMenuCallback = std::move(callback); }
    const MainMenuCallback& getMainMenuCallback() const { return m_mainMenuCallback; }
    void setActivityTabCallback(ActivityTabCallback callback) { m_activityTabCallback = std::move(callback); }
    const ActivityTabCallback& getActivityTabCallback() const { return m_activityTabCallback; }
    // The parameter as a decimal number (0 when it starts with none).
    int getMode() const { return m_nMode; }

protected:
    explicit GameSettingLayer(const std::string& parameter);

private:
    friend class Vesk_Mgr_DynamicView;

    MainMenuCallback m_mainMenuCallback;
    ActivityTabCallback m_activityTabCallback;
    int m_nMode;
};
