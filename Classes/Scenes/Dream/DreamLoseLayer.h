#pragma once
// The popup over the play screen after a loss on a later level of a dream
// run: the reward the run had gathered and its gold price (the reward / 20
// when that is 2 or more, else 1: the price GameData::buyDreamReward
// charges), with the gold bar sliding in above. Get buys the reward back
// and hands over to the settlement; short of gold it opens the gold offer
// (the first purchase before any, else the market) and stays. Quit asks
// first; the alert's OK leaves for the map, the reward lost. The back key
// changes nothing. One closing per popup.

#include <string>

#include "Scenes/Dream/DreamPopup.h"

class CustomAlert;
class UpMenuLayer;
class Vesk_Mgr_DynamicView;

class DreamLoseLayer : public DreamPopup {
public:
    static constexpr const char* kViewName = "DreamLoseLayer";
    static constexpr const char* kLayoutFile = "DreamLoseLayer.json";
    static constexpr const char* kSection = "DreamLose";
    static constexpr int kBarMode = 3;
    static constexpr float kBarDelay = 0.1f;

    VESK_VIEW_CREATE_ME(DreamLoseLayer)

    bool init() override;
    // Nothing: the popup goes only by Get or Quit.
    void doQuitEvent() override;

    // The gold price of buying back a reward.
    static int rewardPrice(int reward);
    UpMenuLayer* getTopBar() const { return m_pTopBar; }

    void onGet();
    // Opens the confirmation above the popup.
    CustomAlert* onQuit();

protected:
    explicit DreamLoseLayer(const std::string& /*parameter*/) : DreamPopup(kLayoutFile, false) {}
    ~DreamLoseLayer() override = default;

    bool buildContent(const ViewLayout& layout) override;
    // The top bar along the top; the panel kept below it.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    UpMenuLayer* m_pTopBar = nullptr;
};
