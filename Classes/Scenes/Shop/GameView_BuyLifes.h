#pragma once
// The buy-lives dialog: one life for 3 gold, five for 9, and the switch of
// the lives-full reminder. It charges nothing itself: the game state buys
// and the dialog routes the answer. A purchase replaces the dialog by the
// success popup at once; gold short opens the gold offer above it, the
// dialog staying; at 99 lives a message box replaces it. Opened with "0"
// from the level-start dialog (the panel 100 units above the centre of a
// tall screen) and "1" from the top bar (centred); during a level it
// carries the lives and currency bar.

#include <string>

#include "Scenes/Shop/ShopPopup.h"

class UpMenuLayer;
class Vesk_Mgr_DynamicView;

class GameView_BuyLifes : public ShopPopup {
public:
    static constexpr const char* kViewName = "GameView_BuyLifes";
    static constexpr const char* kLayoutFile = "BuyLifes.json";
    static constexpr int kLivesCap = 99;
    // Where the panel of a dialog not centred sits on a tall screen.
    static constexpr float kRaisedOffsetY = 100.0f;

    VESK_VIEW_CREATE_ME(GameView_BuyLifes)

    bool buildContent(const ViewLayout& layout) override;
    void onExit() override;
    void doQuitEvent() override;

    // True at 99 lives or more, after putting the lives-full message box in
    // the dialog's place; false otherwise, doing nothing.
    bool isLifesFull();

    bool isCentred() const { return m_bCentred; }
    bool isInLevel() const { return m_bInLevel; }
    UpMenuLayer* getTopBar() const { return m_pTopBar; }

protected:
    explicit GameView_BuyLifes(const std::string& parameter);
    explicit GameView_BuyLifes(bool centred);
    ~GameView_BuyLifes() override = default;

    void buildParts() override;
    float playEntrance() override;
    // The panel kept below the top bar.
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void buy(int kind);
    // Puts `view` beside the dialog at its z-order, then removes the dialog.
    void replaceBy(eng::Node* view);

    UpMenuLayer* m_pTopBar = nullptr;
    bool m_bCentred = false;
    bool m_bInLevel = false;
};
