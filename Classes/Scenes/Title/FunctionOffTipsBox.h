#pragma once
// The notice that a feature opens at a later level: a box built in code
// (no layout file) with a title between two flourishes, a picture, the
// message its opener sets with updateState, and a close and an OK button
// that both let it leave by the vertical remove animation, as the back key
// does. It changes no game state and assumes nothing of its opener: the
// activity cards put it on the root layer's content layer, the map on
// itself at z-order 10. The box keeps its design size on every screen; only
// the dim layer follows the screen.

#include <string>

#include "UI/PopupView.h"

namespace eng {
class Label;
class Layer;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class FunctionOffTipsBox : public PopupView {
public:
    static constexpr const char* kViewName = "FunctionOffTipsBox";
    static constexpr const char* kSection = "function_off_tips_box";
    // The box, in design units.
    static constexpr float kWidth = 650.0f;
    static constexpr float kHeight = 670.0f;
    // The flourishes' centres lie this far beyond the title's ends.
    static constexpr float kFlourishGap = 80.0f;
    // The boxes the OK caption and the message are fitted into.
    static constexpr float kOkLabelWidth = 200.0f;
    static constexpr float kOkLabelHeight = 100.0f;
    static constexpr float kMessageWidth = 600.0f;
    static constexpr float kMessageHeight = 200.0f;

    VESK_VIEW_CREATE_ME(FunctionOffTipsBox)

    bool init() override;
    void doQuitEvent() override;

    // The message: set, styled and fitted into 600 x 200 (wrapping). May be
    // called again to change it.
    void updateState(const std::string& text);
    const std::string& getText() const { return m_sText; }

    // The box the popup builds itself (it has no layout).
    eng::Layer* getContentLayer() const { return m_pBox; }
    eng::Label* getTitleLabel() const { return m_pTitle; }
    eng::Label* getMessageLabel() const { return m_pMessage; }
    eng::Label* getOkLabel() const { return m_pOkLabel; }
    eng::Sprite* getLeftFlourish() const { return m_pLeftFlourish; }
    eng::Sprite* getRightFlourish() const { return m_pRightFlourish; }
    eng::Sprite* getPicture() const { return m_pPicture; }
    eng::ui::Button* getCloseButton() const { return m_pCloseButton; }
    eng::ui::Button* getOkButton() const { return m_pOkButton; }

protected:
    explicit FunctionOffTipsBox(const std::string& parameter);
    ~FunctionOffTipsBox() override = default;

    // The box and what it shows.
    void buildParts() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void addBackground();
    void addTitle();
    void addPicture();
    void addButtons();
    void addMessage();
    void close();

    eng::Layer* m_pBox = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Label* m_pMessage = nullptr;
    eng::Label* m_pOkLabel = nullptr;
    eng::Sprite* m_pLeftFlourish = nullptr;
    eng::Sprite* m_pRightFlourish = nullptr;
    eng::Sprite* m_pPicture = nullptr;
    eng::ui::Button* m_pCloseButton = nullptr;
    eng::ui::Button* m_pOkButton = nullptr;
    std::string m_sText;
};
