#pragma once
// The settlement at the end of a dream run with a reward: the macarons the
// run brought (read from the dream state when the popup is built). OK,
// Close and the back key all leave for the map with "dream_true", which
// ends the run and opens the entrance again. It changes no player state.

#include <string>

#include "Scenes/Dream/DreamPopup.h"

class Vesk_Mgr_DynamicView;

class DreamClearingLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamClearingLayer";
    static constexpr const char* kLayoutFile = "DreamClearingLayer.json";
    static constexpr const char* kSection = "DreamClearing";

    VESK_VIEW_CREATE_ME(DreamClearingLayer)

    void doQuitEvent() override;

protected:
    explicit DreamClearingLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, false) {}
    ~DreamClearingLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;
};
