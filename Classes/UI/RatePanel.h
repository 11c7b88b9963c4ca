#pragma once
// The rating request: it asks the player to rate the game in the store and
// promises 5 gold for it. Rate records the answer (4), opens the store's
// rating page and pays the reward, once per run of the program; Close
// records a refusal (2). It opens only through showRatePanel, on the root
// layer above the tutorial overlay, one at a time; the one-at-a-time flag
// is cleared whenever a panel leaves the tree.

#include <string>

#include "UI/PopupShownFlag.h"
#include "UI/PopupView.h"

namespace eng {
namespace ui {
class Layout;
}  // namespace ui
}  // namespace eng

class RatePanel : public PopupView {
public:
    static constexpr const char* kViewName = "RatePanel";
    // On the root layer, above the tutorial overlay (16).
    static constexpr int kZOrder = 26;

    // Opens the panel on the root layer unless one shows.
    static void showRatePanel();
    VESK_VIEW_CREATE_ME(RatePanel)

    bool init() override;
    void onExit() override;

protected:
    explicit RatePanel(const std::string& parameter);
    ~RatePanel() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    // The exit animation; `rated` picks the answer its first action gives.
    void close(bool rated);

    PopupShownFlag m_shownFlag;
};
