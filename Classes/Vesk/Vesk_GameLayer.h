#pragma once
// The root layer of the game's one scene. It carries the content layer
// (the current screen and the screens stacked on it), the dialog layer and,
// on top, the system-dialog layer; it performs queued screen changes in its
// per-frame update, counts down the system dialog and routes the back key.

#include <string>
#include <vector>

#include "Vesk/Vesk_UI_ViewInfo.h"
#include "core/Layer.h"
#include "core/LayerColor.h"

namespace eng {
class Event;
class Node;
}  // namespace eng

class Abs_Vesk_UI_View;

class Vesk_GameLayer : public eng::Layer {
public:
    // Key code of the back key (shared with Escape).
    static constexpr int kKeyBack = 6;
    // z-order of the system-dialog layer; the tutorial overlay sits at 16.
    static constexpr int kSystemDialogZOrder = 32;

    static Vesk_GameLayer* create();

    Vesk_GameLayer();
    ~Vesk_GameLayer() override;

    bool init() override;
    void update(float dt) override;

    // Replaces the whole content by the named view after delay seconds.
    void addView(const std::string& name, const std::string& parameter, float delay);
    void setContentView(const std::string& name, const std::string& parameter, float delay);
    // Stacks the named view on the content after delay seconds; on an empty
    // content it is created at once.
    void addContentView(const std::string& name, const std::string& parameter, float delay);
    // Installs a view as the whole content: the old screens lose their
    // listeners and go, every dialog closes. Null does nothing.
    void addView(Abs_Vesk_UI_View* view);

    void addDialog(eng::Node* popup, bool center);
    Abs_Vesk_UI_View* addDialogWithViewClass(const std::string& name, const std::string& parameter, float delay);
    void removeDialog(eng::Node* popup);
    void removeAllDialog();
    // Shows a popup above everything; it goes after `seconds` of frames in
    // which no content replacement is pending (0 or less: until removed).
    void addSystemDialog(eng::Node* popup, float seconds, bool center);
    void removeSystemDialog();

    // Resizes the popups of both dialog layers.
    void changeSize(int width, int height);
    void onKeyReleased(int keyCode, eng::Event* event);
    virtual void switchOrientation(int orientation);

    eng::LayerColor* getContentLayer() const { return m_pContentLayer; }
    eng::LayerColor* getDialogLayer() const { return m_pDialogLayer; }
    eng::LayerColor* getSystemDialogLayer() const { return m_pSystemDialogLayer; }
    size_t getPendingReplacements() const { return m_vReplaceQueue.size(); }
    size_t getPendingStacked() const { return m_vStackQueue.size(); }
    float getSystemDialogTimer() const { return m_fSystemDialogTimer; }

private:
    void placePopup(eng::LayerColor* layer, eng::Node* popup, bool center);

    eng::LayerColor* m_pContentLayer = nullptr;
    eng::LayerColor* m_pDialogLayer = nullptr;
    eng::LayerColor* m_pSystemDialogLayer = nullptr;
    std::vector<Vesk_UI_ViewInfo> m_vReplaceQueue;
    std::vector<Vesk_UI_ViewInfo> m_vStackQueue;
    float m_fSystemDialogTimer = 0.0f;
};
