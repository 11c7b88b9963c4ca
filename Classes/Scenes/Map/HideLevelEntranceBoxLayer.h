#pragma once
// The challenge-and-bribe box of a hidden level: the top bar (silver and
// gold), the current pet (tap it to choose another), the silver price of
// skipping the battle, Challenge and, above level 10, Bribe (a tip stands
// in its place below). Parameter: the level id and the hidden-level id
// joined by "_"; the box reads the level and hands the whole parameter to
// the play screen.
//
// Bribe pays through the game state: a success runs m_fnBribeCallback with
// the box and the reward kind drawn; silver short of the price opens the
// shop's silver tab beside the box (at every tap); a bribe the game state
// refuses for another reason (the hidden level done already, or a level
// not reached) opens nothing. A box created for a level without a hidden
// level has no price and no Bribe button, and logs one line.

#include <functional>
#include <string>

#include "UI/PopupView.h"

namespace eng {
class Label;
class Ref;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni;
class UpMenuLayer;

class HideLevelEntranceBoxLayer : public PopupView {
public:
    static constexpr const char* kViewName = "HideLevelEntranceBoxLayer";
    static constexpr const char* kLayoutFile = "HideLevelLayer.json";
    static constexpr const char* kLanguageSection = "hide_level_entrance";
    // Bribing is offered above this level.
    static constexpr int kLastLevelWithoutBribe = 10;

    VESK_VIEW_CREATE_ME(HideLevelEntranceBoxLayer)

    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;

    // The entrance again (the panel and the top bar).
    void doEnterAni();
    eng::ui::Button* getChallengeButtonNode() const { return m_pChallengeButton; }
    eng::ui::Button* getBribeButtonNode() const { return m_pBribeButton; }

    int getLevelId() const { return m_nLevelId; }
    int getBribePrice() const { return m_nBribePrice; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }
    GameWidget_PetAni* getPetFigure() const { return m_pPetAni; }
    // The tip in the Bribe button's place (levels up to 10), or null.
    eng::Label* getTipsLabel() const { return m_pTips; }

    // Run after a successful bribe with the box and the reward kind (-1 when
    // the hidden level has nothing to grant).
    std::function<void(eng::Ref* sender, int kind)> m_fnBribeCallback;

protected:
    explicit HideLevelEntranceBoxLayer(const std::string& parameter);
    ~HideLevelEntranceBoxLayer() override;

    void buildParts() override;
    bool buildContent(const ViewLayout& layout) override;
    float playEntrance() override;
    // The top bar along the top; the panel kept below it.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void onChallenge();
    void onBribe();
    void onPetTap();

    UpMenuLayer* m_pTopBar = nullptr;
    eng::ui::Button* m_pChallengeButton = nullptr;
    eng::ui::Button* m_pBribeButton = nullptr;
    GameWidget_PetAni* m_pPetAni = nullptr;
    eng::Label* m_pTips = nullptr;
    int m_nLevelId = 0;
    std::string m_sParam;
    int m_nBribePrice = 0;
    bool m_bHasHiddenLevel = false;
};
