#pragma once
// What the root layer needs of a popup on its dialog layers: a resize to
// the visible area. The modal popup base implements it; the root layer
// tells popups from other nodes by it (back key, screen-size changes).

class I_Vesk_Popup {
public:
    virtual ~I_Vesk_Popup() = default;

    virtual void changeSize(float width, float height) = 0;
};
