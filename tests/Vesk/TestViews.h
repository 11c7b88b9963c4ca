#pragma once
// Views and popups the framework tests put on the screen. Every call they
// receive goes to one shared journal, so tests can check the order.

#include <string>
#include <vector>

#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/I_Vesk_Popup.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/LayerColor.h"

std::vector<std::string>& testJournal();

class TestView : public Abs_Vesk_UI_View {
public:
    explicit TestView(const std::string& /*parameter*/) {}
    ~TestView() override;

    // Registers a view type of that name (a TestView); failInit makes its
    // initialisation fail.
    static void registerAs(const std::string& typeName, bool failInit = false);

    bool init() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;
    void doCommand(const std::string& command, const std::vector<std::string>& arguments) override;

    // A bus handler.
    void onBus(const std::string& payload);

    std::string id() const { return getViewType() + "(" + getParameter() + ")"; }

    bool m_bFailInit = false;
    bool m_bLogDestruction = false;
    bool m_bDefaultKeyBack = false;
};

class TestPopup : public eng::LayerColor, public I_Vesk_Popup {
public:
    static TestPopup* create(const std::string& name, float width = 100.0f, float height = 50.0f);
    ~TestPopup() override;

    void changeSize(float width, float height) override;

    std::string m_sName;
};
