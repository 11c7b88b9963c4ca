#pragma once
// The talent purchase popup the talent panel opens for one of its three
// slots of an owned pet ("BuyTalentLayer", parameter "<pet id>_<slot>").
// Slot 0 explains the pet's battle-score bonus and never buys; slots 1 and
// 2 describe talent 1 and 2 and, while the pet lacks that talent, offer it
// for the gold price at index slot - 1 of the pet's talent prices. Buy pays
// through the game state, slides the popup out and then calls
// m_buyCallBack once, just before the popup removes itself; short of gold
// it opens the first-purchase offer or the gold market on the root layer's
// content layer and stays open. Close and the back key leave without the
// callback. One closing per popup: a second Buy during the exit charges
// nothing.

#include <functional>
#include <string>

#include "UI/ClosingGuard.h"
#include "Vesk/Abs_Vesk_UI_View.h"

namespace eng {
class Node;
class Ref;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class Shader;

class BuyTalentLayer : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "BuyTalentLayer";
    static constexpr const char* kLayoutFile = "BuyTalentLayer.json";
    static constexpr const char* kSection = "pet_talent";

    VESK_VIEW_CREATE_ME(BuyTalentLayer)
    // Adds the node to the root layer's content layer above what it holds
    // (the talent popup and the shortage screens go there).
    static void addToRootContent(eng::Node* node);
    // The root layer's content layer (null, with one log line, when there
    // is none) and the z-order that puts a node above what it holds.
    static eng::Node* rootContentTop(int& zOrder);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onKeyBack() override;
    void doQuitEvent() override;

    int getPetId() const { return m_nPetId; }
    int getSlot() const { return m_nSlot; }
    eng::ui::Layout* getContentLayer() const { return m_pContentLayer; }
    eng::ui::Button* getBuyButton() const { return m_pBuyButton; }
    bool isClosing() const { return m_closing.isClosed(); }

    std::function<void(eng::Ref* sender)> m_buyCallBack;

protected:
    explicit BuyTalentLayer(const std::string& parameter);
    ~BuyTalentLayer() override;

private:
    friend class Vesk_Mgr_DynamicView;

    void fillSlot(const class ViewLayout& layout);
    void buy();
    void close(bool bought);

    Shader* m_pShader = nullptr;
    eng::ui::Layout* m_pContentLayer = nullptr;
    eng::ui::Button* m_pBuyButton = nullptr;
    int m_nPetId = 0;
    int m_nSlot = -1;
    ClosingGuard m_closing;
};
