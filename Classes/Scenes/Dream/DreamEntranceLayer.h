#pragma once
// The dream-mode entrance the map opens: today's scene picture, the free
// plays left (or the silver price of one more), the countdown to local
// midnight when the free plays renew, the current pet (tap: the choose-pet
// dialog), Play and Close.
//
// The countdown runs to the local midnight taken at construction and reads
// the clock at every 1 s step, so a popup left open past midnight (the
// phone asleep, no frames run) closes on its next step. At 0 it closes and,
// once it left its parent, posts "notify_create_dream_entrance" "true" at
// once; the map answers with a fresh entrance for the new day. Play renews
// the day's plays before it spends one, so a play after midnight is the
// new day's free play. Close and the back key close it and post nothing.
// One closing per popup.

#include <string>

#include "Scenes/Dream/DreamPopup.h"

namespace eng {
class Ref;
class Sprite;
namespace ui {
class Button;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;
class Vesk_Mgr_DynamicView;

class DreamEntranceLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamEntranceLayer";
    static constexpr const char* kLayoutFile = "DreamEntranceLayer.json";
    static constexpr const char* kSection = "DreamEntrance";
    static constexpr const char* kRenewNotify = "notify_create_dream_entrance";
    static constexpr const char* kTimerKey = "dream_entrance_countdown";
    static constexpr float kCountdownGap = 20.0f;

    VESK_VIEW_CREATE_ME(DreamEntranceLayer)

    void doQuitEvent() override;

    // Seconds from now to the next local midnight (1 to 86400 on a day of
    // 24 hours).
    int getTimeLag() const;
    // "%02d:%02d:%02d" of the hours, minutes and seconds.
    static std::string getTimeStamp(int seconds);
    // The 1 s step: the seconds left before midnight, less the one this
    // step counts; shown, and at 0 the popup closes.
    void updateTime(float dt);
    // The seconds the countdown shows.
    int getSecondsLeft() const { return m_nSecondsLeft; }
    // The epoch second of the midnight the countdown runs to.
    double getDeadline() const { return m_fDeadline; }
    GameWidget_PetAni* getPetFigure() const { return m_pPetAni; }

    // The touch handlers, as the buttons and the pet figure call them.
    void onPlay();
    void onClose();
    void onPetTapped();

protected:
    explicit DreamEntranceLayer(const std::string& parameter);
    ~DreamEntranceLayer() override;

    bool buildContent(const ViewLayout& layout) override;
    // The first countdown step, then the timer and the entrance while
    // seconds are left.
    float playEntrance() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void initPlays(const ViewLayout& layout);
    void initCountdown(const ViewLayout& layout);
    void initPetEntrance();
    // The figure shows the current pet (after a choice in the dialog).
    void refreshPet();

    eng::ui::Button* m_pPlayButton = nullptr;
    eng::ui::Text* m_pTimeLabel = nullptr;
    eng::ui::Text* m_pPlayNum = nullptr;
    eng::ui::Layout* m_pBuyNumLayer = nullptr;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Sprite* m_pPetBadge = nullptr;
    double m_fDeadline = 0.0;
    int m_nSecondsLeft = 0;
};
