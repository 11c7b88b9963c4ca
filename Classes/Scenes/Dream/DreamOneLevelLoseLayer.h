#pragma once
// The popup over the play screen after a loss on the first level of a
// dream run: nothing was gathered, so it only says the run is over. Retry,
// Close and the back key all leave for the map with "dream_true" (the map
// replaces the play screen and the popup; no animation).

#include <string>

#include "Scenes/Dream/DreamPopup.h"

class Vesk_Mgr_DynamicView;

class DreamOneLevelLoseLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamOneLevelLoseLayer";
    static constexpr const char* kLayoutFile = "DreamOneLevelLoseLayer.json";
    static constexpr const char* kSection = "DreamOneLevelLose";

    VESK_VIEW_CREATE_ME(DreamOneLevelLoseLayer)

    void doQuitEvent() override;

protected:
    explicit DreamOneLevelLoseLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, false) {}
    ~DreamOneLevelLoseLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;

private:
    friend class Vesk_Mgr_DynamicView;
};
