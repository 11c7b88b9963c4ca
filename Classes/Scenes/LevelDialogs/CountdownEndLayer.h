#pragma once
// The time-up offer of a hidden level: the play screen opens it on the
// content layer when the level's seconds ran out (parameter: the boss id,
// unused). It sells 10, 15 or 30 more seconds for the gold of
// GameData::getCountdownValue(1 to 3); a purchase closes it and posts
// "notify_chessboard_add_time" with the seconds, at once, in the first action
// of the exit, once. Short of gold, the shortage rule's gold offer opens
// beside it at its own z-order. Close lays the quit confirmation of kind 2
// over it; the back key does nothing while the offer is the top view.

#include <string>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class CountdownEndLayer : public PopupView {
public:
    static constexpr const char* kViewName = "CountdownEndLayer";
    static constexpr const char* kLayoutFile = "CountdownEndLayer.json";
    static constexpr int kOptions = 3;
    // The seconds option n (1 to 3) adds.
    static int secondsOf(int option);

    VESK_VIEW_CREATE_ME(CountdownEndLayer)

    void onEnter() override;
    void onExit() override;

    eng::ui::Layout* getContentPanel() const { return getContentLayer(); }

protected:
    explicit CountdownEndLayer(const std::string& parameter);
    ~CountdownEndLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onBuy(int option);
    void onClose();

    eng::ui::Button* m_pBuyButtons[kOptions] = {nullptr, nullptr, nullptr};
};
