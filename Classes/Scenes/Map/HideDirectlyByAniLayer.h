#pragma once
// The bribe animation: on black, the background hangs from the top edge,
// coins shower from above, and the figure rises from below the screen and
// lands with a squash (in place 0.8 s after the build). After 6.0 s the
// hidden-level result takes the animation's parent and z-order with the
// animation's own parameter ("buyHide_<level>_1_<kind>"), and the
// animation removes itself. The back key does nothing; the background
// music pauses while it shows.

#include <string>

#include "UI/PopupView.h"

namespace eng {
class Sprite;
class ParticleSystemQuad;
}  // namespace eng

class HideDirectlyByAniLayer : public PopupView {
public:
    static constexpr const char* kViewName = "HideDirectlyByAniLayer";
    static constexpr const char* kBackground = "Images.bundle/panel_djbbg.jpg";
    static constexpr const char* kFigureFrame = "panel_nvwuchhl.png";
    static constexpr const char* kCoins = "play_ani.bundle/coin2.plist";
    static constexpr const char* kSound = "fx_47";
    // Seconds until the result takes over.
    static constexpr float kSeconds = 6.0f;

    VESK_VIEW_CREATE_ME(HideDirectlyByAniLayer)

    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;

    eng::Sprite* getFigure() const { return m_pFigure; }
    eng::Sprite* getBackground() const { return m_pBackground; }

protected:
    explicit HideDirectlyByAniLayer(const std::string& parameter);
    ~HideDirectlyByAniLayer() override;

    // The background, the coins, the figure and the shade (no layout).
    void buildParts() override;
    // The figure rises and bounces.
    float playEntrance() override;
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void openResult();

    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pShade = nullptr;
    eng::Sprite* m_pFigure = nullptr;
    eng::ParticleSystemQuad* m_pCoins1 = nullptr;
    eng::ParticleSystemQuad* m_pCoins2 = nullptr;
    std::string m_sParam;
    bool m_bTimelineStarted = false;
};
