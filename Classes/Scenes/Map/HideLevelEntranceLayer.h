#pragma once
// The full-screen way into a hidden level: on opaque black the background
// and the emblem fade in, the boss walks in from the right edge (3 s), and
// then the challenge-and-bribe box shows. The player leaves only through
// the box: the back key and the map's quit request do nothing. A bribe
// hands over to the bribe animation at the scene's place and removes the
// scene. Guides 6 (first visit: the boss waits for the guide's first
// button) and 11 (on arrival) run over it.
//
// Parameter: the level and the hidden-level id joined by "_"; the scene
// reads the level and hands the whole parameter to the box.

#include <string>

#include "UI/PopupView.h"

namespace eng {
class Ref;
class Sprite;
}  // namespace eng

class GameWidget_BossAni;
class HideLevelEntranceBoxLayer;

class HideLevelEntranceLayer : public PopupView {
public:
    static constexpr const char* kViewName = "HideLevelEntranceLayer";
    static constexpr const char* kBackground = "battle_bg.bundle/play_bg_4.jpg";
    static constexpr const char* kEmblemFrame = "icon_ycgkbx.png";
    static constexpr const char* kMusic = "bg_4";
    // Seconds of the boss's walk and of the fades.
    static constexpr float kWalkSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.0f;

    VESK_VIEW_CREATE_ME(HideLevelEntranceLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;
    eng::Rect getGuideRect(const std::string& name) override;
    bool doGuideButtonAction() override;

    void createButtonPanel();
    void doBossAni();
    void showButtonPanel(bool animate);

    int getLevel() const { return m_nLevel; }
    GameWidget_BossAni* getBoss() const { return m_pBoss; }
    HideLevelEntranceBoxLayer* getButtonPanel() const { return m_pButtonPanel; }
    eng::Sprite* getBackground() const { return m_pBackground; }
    eng::Sprite* getEmblem() const { return m_pEmblem; }
    // 0 top, 1 bottom, 2 right, 3 left.
    eng::Sprite* getBand(int index) const { return index >= 0 && index < 4 ? m_pBands[index] : nullptr; }

protected:
    explicit HideLevelEntranceLayer(const std::string& parameter);
    ~HideLevelEntranceLayer() override;

    // The background, the boss, the bands and the emblem (no layout).
    void buildParts() override;
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onBossArrived();
    void onBribed(int kind);
    static bool guideAt(int id, int step);

    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pBands[4] = {nullptr, nullptr, nullptr, nullptr};
    GameWidget_BossAni* m_pBoss = nullptr;
    eng::Sprite* m_pEmblem = nullptr;
    HideLevelEntranceBoxLayer* m_pButtonPanel = nullptr;
    std::string m_sParam;
    int m_nLevel = 0;
    bool m_bBuilding = false;
    bool m_bStarted = false;  // guide 6 or the walk, on the first entry
};
