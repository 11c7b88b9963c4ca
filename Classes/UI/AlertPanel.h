#pragma once
// The typed notice about the social connection and the network: the kind
// gives its title, text and pictures; it holds no message of the caller's.
// One shows at a time: a request while one is on screen is dropped, not
// queued. It slides in and out sideways; both its buttons close it and
// neither runs the callback handed to showAlertPanel (the panel only keeps
// it). The one-at-a-time flag is cleared whenever a panel leaves the tree,
// also when it goes with its parent.

#include <functional>
#include <string>

#include "UI/PopupShownFlag.h"
#include "UI/PopupView.h"

namespace eng {
class Node;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class AlertPanel;

// The kinds of the alert (language section "alert").
enum AlertType {
    AlertType_Connected = 1,     // the social login succeeded
    AlertType_Disconnected = 2,  // the social account was disconnected
    AlertType_NoNetwork = 3,     // a connection failed
};

using AlertPanelCallback = std::function<void(AlertPanel*)>;

class AlertPanel : public PopupView {
public:
    static constexpr const char* kViewName = "AlertPanel";

    // Adds an alert of the kind to `parent` at `zOrder`, unless one shows.
    static void showAlertPanel(int type, eng::Node* parent, int zOrder, AlertPanelCallback callback);
    // The parameter is the kind as decimal text.
    VESK_VIEW_CREATE_ME(AlertPanel)

    bool init() override;
    void onEnter() override;
    void onExit() override;

    int getAlertType() const { return m_nAlertType; }
    const AlertPanelCallback& getCallback() const { return m_callback; }

protected:
    explicit AlertPanel(const std::string& parameter);
    ~AlertPanel() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void close();

    AlertPanelCallback m_callback;
    int m_nAlertType = 0;
    PopupShownFlag m_shownFlag;
};
