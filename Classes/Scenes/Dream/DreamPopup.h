#pragma once
// What the popups of a dream run share: the dim layer (black at alpha 130)
// over the whole view, the layout file's tree with its "ContentLayer" (the
// visible panel, which carries the enter and remove animations), the size
// rule (the panel centred; on a wide or square screen a panel taller than
// 0.85 of the height is scaled to exactly that share), the labels filled
// from one language section, the day's scene figure, and one closing per
// popup: the first accepted action claims it and every later one (a second
// tap during the exit, an alert's button after the popup left) does
// nothing.

#include <functional>
#include <string>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Armature;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class CustomAlert;
class Shader;
class ViewLayout;

class DreamPopup : public Abs_Vesk_UI_View {
public:
    static constexpr int kDimAlpha = 130;
    // Every way back to the map: the map ends the run and opens the
    // entrance again; the content is replaced on a later frame.
    static constexpr const char* kMapView = "MapScene";
    static constexpr const char* kMapParameter = "dream_true";
    static constexpr const char* kAlertSection = "DreamTipsBox";
    static constexpr float kWideHeightShare = 0.85f;

    // The base view, the frame of the layout file, buildContent() when the
    // layout loaded, the size hook with the popup's own size and the enter
    // animation.
    bool init() override;
    void changeSize(float width, float height, bool landscape, float scale) override;

    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    Shader* getShader() const { return m_pShader; }
    // True once an action closed the popup or paid from it.
    bool isClosing() const { return m_closing.isClosed(); }

    // "dream_ani_<scene>" of the current run's scene; null, without a log
    // line, while its file is not registered (the dream top bar registers
    // it while a dream level runs).
    static eng::Armature* createSceneFigure();
    // That figure added to the content panel at the z-order, `rise` above
    // the panel's centre, playing the movement with its own blend time and
    // loop setting; null without the figure or the panel.
    eng::Armature* addSceneFigure(int zOrder, float rise, const std::string& movement);
    // "×" and the run's reward, nothing between ("×40").
    static std::string rewardText();
    static void leaveForMap();

protected:
    // The layout file read by init(), and whether the panel enters and
    // leaves vertically (from and over the top edge) or horizontally.
    DreamPopup(const char* layoutFile, bool vertical) : m_szLayoutFile(layoutFile), m_bVertical(vertical) {}
    ~DreamPopup() override;

    // The popup's own widgets, found in its loaded layout.
    virtual void buildContent(const ViewLayout& layout);

    // The dim layer at z-order 0, then the layout's tree at z-order 1 with
    // its content panel anchored by its centre; nothing more without a tree.
    void buildFrame(const ViewLayout& layout);
    // The text from the language section (empty default), the label style,
    // then fitted into its box when `fitted`; nothing for a missing label.
    static void setLabel(eng::ui::Text* label, const std::string& section, const std::string& key, int style,
                         bool fitted);
    static void setLabelText(eng::ui::Text* label, const std::string& text, int style, bool fitted);
    // The size hook with the popup's own size.
    void applyOwnSize();
    // Claims the closing: the remove animation (of the popup's kind), then `first`, then the
    // removal from the parent, then `afterRemoval` (which must not touch
    // the popup). False, with nothing done, when the popup was closed
    // already. Without a content panel the same order runs on the next
    // frame.
    bool closeAnimated(std::function<void()> first, std::function<void()> afterRemoval);
    // Claims the closing for an action that leaves without an animation
    // (a jump to the map, a settlement taking the popup's place); false
    // when the popup was closed already.
    bool claimClosing() { return m_closing.claim(); }
    // The run's confirmation above the popup, in its parent: the message of
    // "DreamTipsBox" `messageKey`, OK and Cancel on the skins "btn_ok" and
    // "btn_play". OK runs `onOk` with the alert (the popup is held for it);
    // Cancel only closes the alert. Null while closing or without a parent.
    CustomAlert* openConfirmation(const std::string& messageKey, std::function<void(CustomAlert*)> onOk);

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;

    const char* m_szLayoutFile;
    bool m_bVertical;

private:
    ClosingGuard m_closing;
};
