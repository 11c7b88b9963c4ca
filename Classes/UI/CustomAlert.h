#pragma once
// The game's message box: a dimmed screen with a panel holding one message
// and one or two buttons. Each button runs the callback its caller gave
// and, while m_bCloseOnButton is on (it is after the build), closes the
// box: the remove animation plays, then the callback runs while the box is
// still in the tree (it may open the next dialog), then the box goes. With
// the flag off a tap runs the callback on the next frame and the box stays.
// The back key closes the box without a callback (not while a tutorial
// guide runs). A closing box runs no further callback.
//
// The caller creates it, fills it and adds it wherever it likes:
//   CustomAlert* box = CustomAlert::createMe("");
//   box->updateAlertView_ButtonColor(ButtonColor_Ok, ButtonColor_Play);   // optional
//   box->updateAlertView(text, ok, onOk, cancel, onCancel);
//   parent->addChild(box, zOrder);

#include <functional>
#include <string>

#include "UI/PopupView.h"

namespace eng {
namespace ui {
class Button;
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class CustomAlert;

// The skins of the box's buttons, frames of a loaded sheet.
enum ButtonColor {
    ButtonColor_Ok = 1,       // "btn_ok.png", "btn_ok2.png"
    ButtonColor_Connect = 2,  // "btn_connect.png", "btn_connect2.png"
    ButtonColor_Play = 3,     // "btn_play.png", "btn_play2.png"
};

using CustomAlertCallback = std::function<void(CustomAlert*)>;

class CustomAlert : public PopupView {
public:
    static constexpr const char* kViewName = "CustomAlert";

    VESK_VIEW_CREATE_ME(CustomAlert)

    void onKeyBack() override;
    void doQuitEvent() override;

    // Fills the box. An empty second text leaves one button, centred in the
    // panel; the second callback is then dropped.
    void updateAlertView(std::string message, std::string firstText, CustomAlertCallback firstCallback,
                         std::string secondText, CustomAlertCallback secondCallback);
    // The skins of the two buttons; a value other than 1 to 3 keeps the
    // layout's skin.
    void updateAlertView_ButtonColor(int first, int second);
    bool m_bCloseOnButton = true;

protected:
    explicit CustomAlert(const std::string& parameter);
    ~CustomAlert() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onButton(bool first);

    CustomAlertCallback m_firstCallback;
    CustomAlertCallback m_secondCallback;
    eng::ui::Button* m_pActionButton1 = nullptr;
    eng::ui::Button* m_pActionButton2 = nullptr;
    eng::ui::Text* m_pRetryLabel = nullptr;
    eng::ui::Text* m_pCancelLabel = nullptr;
    eng::ui::Text* m_pMessage = nullptr;
};
