#pragma once
// The popup over the play screen after a won dream level: the run's reward
// so far, the day's scene figure standing in its full-grown pose, Continue
// and Get. Continue closes it and, before it leaves, posts
// "notify_chessboard_end_play_continue" "dream_next_level" at once, on
// which the play screen loads the run's next level. Get asks first; the
// alert's OK pays the whole reward in macarons of kind 1, puts the
// settlement in the popup's place and removes the popup at once. Cancel
// and the back key change nothing. One closing per popup: a second Get's
// alert, or Continue after OK, does nothing.

#include <string>

#include "Scenes/Dream/DreamPopup.h"

class CustomAlert;
class Vesk_Mgr_DynamicView;

class DreamWinLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamWinLayer";
    static constexpr const char* kLayoutFile = "DreamWinLayer.json";
    static constexpr const char* kSection = "DreamWin";
    static constexpr const char* kContinueNotify = "notify_chessboard_end_play_continue";
    static constexpr const char* kContinuePayload = "dream_next_level";
    static constexpr const char* kFigureMovement = "ani_2_1";
    static constexpr int kFigureFrame = 25;
    static constexpr const char* kFigureGround = "panel_dream_di.jpg";

    VESK_VIEW_CREATE_ME(DreamWinLayer)

    // Nothing: the popup goes only by Continue or a taken reward.
    void doQuitEvent() override;

    void onContinue();
    // Opens the confirmation above the popup.
    CustomAlert* onGet();
    // The confirmation's OK: the reward paid, the settlement opened.
    void takeReward(CustomAlert* alert);

protected:
    explicit DreamWinLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, false) {}
    ~DreamWinLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initFigure();
};
