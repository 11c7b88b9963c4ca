#pragma once
// The framed glass panel behind the board: a glass body between two border
// bars with an ornamental lace at the top and the bottom (all inside an
// inner layout of the design size 1080 x 813, centred in the frame), two
// light strips at the frame's left and right edges, and, during the bonus
// phase at the end of a level, two animated bands above and below the
// board. The play screen scales, turns and widens the frame together with
// the board; the inner layout keeps its size, the strips and the bands
// follow the frame's width. The frame takes no touches.
//
// Its pictures are sprite frames of the loaded sheets (the play screen
// loads "play_ui0.plist"); the bands are the armature "play_fx_ex_5",
// whose data the loading step registers.

#include "core/CreateFunc.h"
#include "ui/Layout.h"

namespace eng {
class Armature;
class Sprite;
}  // namespace eng

class GameWidget_GlassPanel : public eng::ui::Layout {
public:
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 813.0f;
    static constexpr float kBodyHeight = 734.0f;
    static constexpr float kTopBarY = 770.0f;
    static constexpr float kBottomBarY = 44.0f;
    // The bands' picture width, and the light strips' drawn height.
    static constexpr float kBandWidth = 700.0f;
    static constexpr float kStripHeight = 742.0f;
    static constexpr const char* kLaceFrame = "panel_huabian2.png";
    static constexpr const char* kBarFrame = "panel_zdmbzhu_01.png";
    static constexpr const char* kBodyFrame = "panel_zdmbzhu.png";
    static constexpr const char* kStripFrame = "panel_jsbhb1.jpg";
    static constexpr const char* kBandArmature = "play_fx_ex_5";

    // create(), then disabled and built with configPanel(); null when the
    // layout cannot be made.
    static GameWidget_GlassPanel* createGlassPanel();
    ENG_CREATE_FUNC(GameWidget_GlassPanel)

    // Builds the pieces; a picture that cannot be made is left out (both
    // bars, or both strips, only together).
    void configPanel();
    void hideTopLace(bool hide);
    void hideBottomLace(bool hide);
    void setContentSize(const eng::Size& size) override;
    // Places the bands and the strips for the current content size.
    void updateAniPos();
    // Fades the bonus bands in (made on the first call) or out over
    // `seconds`; hiding before any bonus phase does nothing.
    void showHeroModeAni(bool show, float seconds);

    eng::ui::Layout* getInnerLayout() const { return m_pInner; }
    eng::Sprite* getTopLace() const { return m_pTopLace; }
    eng::Sprite* getBottomLace() const { return m_pBottomLace; }
    eng::Sprite* getLeftStrip() const { return m_pLeftStrip; }
    eng::Sprite* getRightStrip() const { return m_pRightStrip; }
    eng::Armature* getTopBand() const { return m_pTopBand; }
    eng::Armature* getBottomBand() const { return m_pBottomBand; }

protected:
    GameWidget_GlassPanel() = default;
    ~GameWidget_GlassPanel() override;
    bool init() override;

private:
    eng::ui::Layout* m_pInner = nullptr;
    eng::Sprite* m_pTopLace = nullptr;
    eng::Sprite* m_pBottomLace = nullptr;
    eng::Armature* m_pTopBand = nullptr;
    eng::Armature* m_pBottomBand = nullptr;
    eng::Sprite* m_pLeftStrip = nullptr;
    eng::Sprite* m_pRightStrip = nullptr;
};
