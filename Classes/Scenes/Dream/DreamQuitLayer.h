#pragma once
// The confirmation over the play screen when the pause panel's Quit is
// chosen during a dream run. OK leaves for the map with "dream_true" at
// once (the run ends, its reward lost). Cancel, Close and the back key
// close it upwards; its last steps queue "notify_chessboard_show_pause"
// "2" for the next logic tick, on which the play screen clears its
// dialogs, and remove the popup: the level goes on where it stood. One
// closing per popup.

#include <string>

#include "Scenes/Dream/DreamPopup.h"

class Vesk_Mgr_DynamicView;

class DreamQuitLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamQuitLayer";
    static constexpr const char* kLayoutFile = "DreamQuitLayer.json";
    static constexpr const char* kSection = "DreamQuitLayer";
    static constexpr const char* kPauseNotify = "notify_chessboard_show_pause";
    static constexpr const char* kBackToLevel = "2";

    VESK_VIEW_CREATE_ME(DreamQuitLayer)

    // As Cancel.
    void doQuitEvent() override;

    void onLeave();
    void onCancel();

protected:
    explicit DreamQuitLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, true) {}
    ~DreamQuitLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;
};
