#pragma once
// The modal popup base: a colour layer that claims every touch landing on
// it, except inside its touch-through circles. Its touch listener is bound
// to the popup's place in the scene graph and moved to a fixed priority
// below every earlier popup's, so the newest popup hears touches first.
// The root layer resizes it with the screen (I_Vesk_Popup).

#include <vector>

#include "Vesk/I_Vesk_Popup.h"
#include "object/Color4B.h"
#include "core/LayerColor.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

template <class Popup>
Popup* makePopup(bool withColor, const eng::Color4B& color);

class GamePopupLayer : public eng::LayerColor, public I_Vesk_Popup {
public:
    // Called by doCallBack with (sender as a node, this popup).
    using SEL_PopupCallback = void (eng::Ref::*)(eng::Node*, GamePopupLayer*);

    // Transparent black at window size.
    static GamePopupLayer* create();
    static GamePopupLayer* createWithColor(const eng::Color4B& color);
    // With `node` as a child, centred on the popup.
    static GamePopupLayer* createWaiting(eng::Node* node);
    static GamePopupLayer* createWaitingWithColor(eng::Node* node, const eng::Color4B& color);
    // With `node` as a child where it stands.
    static GamePopupLayer* createInfo(eng::Node* node);
    static GamePopupLayer* createInfoWithColor(eng::Node* node, const eng::Color4B& color);

    bool init() override;
    using eng::LayerColor::initWithColor;
    virtual bool initWithColor(const eng::Color4B& color);

    // Rescales the children's positions from the old size to the new one,
    // then takes the new size.
    void changeSize(float width, float height) override;

    virtual bool doTouchDown(eng::Touch* touch, eng::Event* event);
    virtual void doTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void doTouchUp(eng::Touch* touch, eng::Event* event);
    virtual void doTouchCancelled(eng::Touch* touch, eng::Event* event);

    // A circle (in the parent's space) whose touches pass through.
    void addTouchArea(const eng::Vec2& centre, float radius);

    // The target is not retained; null clears.
    void setCallbackFunc(eng::Ref* target, SEL_PopupCallback handler);
    virtual void doCallBack(eng::Ref* sender);

    eng::EventListenerTouchOneByOne* getTouchListener() const { return m_pTouchListener; }

protected:
    GamePopupLayer() = default;
    ~GamePopupLayer() override = default;

    void regTouchEvent();

    // The class-wide touch priority: every new popup takes one below it.
    static int m_nPriority;

private:
    static GamePopupLayer* withChild(GamePopupLayer* popup, eng::Node* node, bool centred);

    std::vector<float> m_vTouchAreas;  // centre x, centre y, radius per circle
    eng::Ref* m_pCallbackTarget = nullptr;
    SEL_PopupCallback m_pCallbackHandler = nullptr;
    eng::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

    template <class Popup>
    friend Popup* makePopup(bool withColor, const eng::Color4B& color);
};

// A new popup of class Popup (whose constructor this function may call),
// initialised as the default layer or with `color`; autoreleased,
// or null when it cannot be made.
template <class Popup>
Popup* makePopup(bool withColor, const eng::Color4B& color) {
    auto* popup = new Popup();
    const bool ok = withColor ? popup->initWithColor(color) : popup->init();
    if (!ok) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}
