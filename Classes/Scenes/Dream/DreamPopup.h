#pragma once
// What the popups of a dream run share besides the popup base: its setting
// (the dim layer black at alpha 130, the layout's tree at z-order 1, on a
// wide or square screen a panel taller than 0.85 of the height scaled to
// exactly that share), the labels filled from one language section, the
// day's scene figure, the way back to the map and the run's confirmation.

#include <functional>
#include <string>

#include "UI/PopupView.h"

namespace eng {
class Armature;
namespace ui {
class Text;
}  // namespace ui
}  // namespace eng

class CustomAlert;

class DreamPopup : public PopupView {
public:
    static constexpr int kDimAlpha = 130;
    // Every way back to the map: the map ends the run and opens the
    // entrance again; the content is replaced on a later frame.
    static constexpr const char* kMapView = "MapScene";
    static constexpr const char* kMapParameter = "dream_true";
    static constexpr const char* kAlertSection = "DreamTipsBox";
    static constexpr float kWideHeightShare = 0.85f;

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
    // The layout file, and whether the panel enters and leaves vertically
    // (from and over the top edge) or horizontally.
    DreamPopup(const char* layoutFile, bool vertical)
        : PopupView(Rule(layoutFile)
                        .dim(kDimAlpha)
                        .tree(1)
                        .vertical(vertical)
                        .wideShare(kWideHeightShare, ShareSum::kShareFirst)) {}
    ~DreamPopup() override = default;

    // The text from the language section (empty default), the label style,
    // then fitted into its box when `fitted`; nothing for a missing label.
    static void setLabel(eng::ui::Text* label, const std::string& section, const std::string& key, int style,
                         bool fitted);
    static void setLabelText(eng::ui::Text* label, const std::string& text, int style, bool fitted);
    // The run's confirmation above the popup, in its parent: the message of
    // "DreamTipsBox" `messageKey`, OK and Cancel on the skins "btn_ok" and
    // "btn_play". OK runs `onOk` with the alert (the popup is held for it);
    // Cancel only closes the alert. Null while closing or without a parent.
    CustomAlert* openConfirmation(const std::string& messageKey, std::function<void(CustomAlert*)> onOk);
};
