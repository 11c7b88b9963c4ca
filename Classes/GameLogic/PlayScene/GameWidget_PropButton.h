#pragma once
// One button of the booster bar: the tool's animated icon on its face, the
// number held (or a buy badge at none), the tool-discount countdown while
// none is held, the selection ring while the booster is armed on the board
// and the icon's tip animation. A spare button (id -1) shows a lock.
//
// The tool id is also the button's tag. Each button listens, while it is
// in the scene, to the stock changes, the board's armed booster and the
// tip animation requests.

#include <string>

#include "render/MenuItem.h"

namespace eng {
class Armature;
class Label;
class Sprite;
}  // namespace eng

class GameWidget_PropButton : public eng::MenuItem {
public:
    static constexpr int kSpareId = -1;
    // Display states of the icon armature.
    static constexpr int kDisplayRest = 0;
    static constexpr int kDisplayStart = 1;
    static constexpr int kDisplayActive = 2;
    // Seconds a tapped button stays untouchable.
    static constexpr float kTapLockSeconds = 2.0f;

    static constexpr const char* s_szStatusChange = "notify_chessboard_prop_status_change";
    static constexpr const char* s_szSelectAni = "notify_chessboard_prop_select_ani";
    static constexpr const char* s_szDoAni = "notify_chessboard_prop_do_ani";

    static GameWidget_PropButton* create(const Callback& callback);

    void onEnter() override;
    void onExit() override;
    void activate() override;
    void selected() override;
    void unselected() override;

    void setPropID(int id);
    void setCounts(int count);
    void updateBG();
    // One tick of the sale countdown (the elapsed time is not read).
    void scheduleTimer(float dt);
    void showDisplayAni(int state);
    void showSelectedAni(bool on);
    void setClickAni(bool on) { m_bClickAni = on; }
    bool canUsingProp();
    // Enables the button (the buy dialog's finishing handler).
    void enableHit(eng::Node* sender);

    void statusChange(const std::string& payload);
    void notify_show_ani(const std::string& payload);
    void notify_display_ani(const std::string& payload);

    int getPropID() const { return m_nPropID; }
    int getCounts() const { return m_nCounts; }
    int getDisplayState() const { return m_nDisplayState; }
    eng::Sprite* getBackground() const { return m_pBackground; }
    eng::Sprite* getBadge() const { return m_pBadge; }
    eng::Label* getCountLabel() const { return m_pCountLabel; }
    eng::Label* getDiscountLabel() const { return m_pDiscountLabel; }
    eng::Armature* getSelectedAni() const { return m_pSelectedAni; }
    eng::Armature* getIconAni() const { return m_pIconAni; }

protected:
    GameWidget_PropButton() = default;
    ~GameWidget_PropButton() override;

    void startDiscountCountdown();
    bool isDiscountRunning() const;

    int m_nCounts = -1;
    int m_nPropID = kSpareId;
    bool m_bClickAni = true;
    // Children of the button (the count label a child of the badge); the
    // node tree owns them.
    eng::Label* m_pCountLabel = nullptr;
    eng::Sprite* m_pBadge = nullptr;
    eng::Sprite* m_pBackground = nullptr;
    eng::Label* m_pDiscountLabel = nullptr;
    eng::Armature* m_pSelectedAni = nullptr;
    eng::Armature* m_pIconAni = nullptr;
    int m_nDisplayState = kDisplayRest;
};
