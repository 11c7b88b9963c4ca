#pragma once
// The lives and currency strip along the top of the level map and of
// several dialogs: the lives with the countdown to the next refill, and the
// silver, gold and macaron balances, each in its own panel. The display
// mode chosen at creation shows or hides whole panels (the panels keep the
// places the layout gives them):
//
//   mode  lives  silver  gold  macaron 1  macaron 2
//    0     yes    yes    yes      -          -       level map, buy lives
//    1      -     yes     -       -          -
//    2      -     yes    yes      -          -       market, tool packs, bribe
//    3      -      -     yes      -          -       out of moves, wheel, dream
//    4      -      -     yes     yes        yes      pet house
//    5      -      -     yes     yes         -
//
// Any other mode leaves the panels as the layout has them. While in the
// scene the bar follows the lives and balance notifications; a changed
// balance pulses. The lives, silver and gold buttons open the purchase
// screens in the bar's parent, two z-orders above the bar. The owner places
// the bar; it never positions itself.

#include <string>

#include "core/Layer.h"
#include "object/Vec2.h"

namespace eng {
class Armature;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace eng

class UpMenuLayer : public eng::Layer {
public:
    // Lives are full at this count: the countdown stops.
    static constexpr int kFullLives = 5;
    static constexpr float kCountdownInterval = 1.0f;
    // The delay of a pulse while the game state holds money changes back.
    static constexpr float kHeldPulseDelay = 1.1f;
    static constexpr float kPulseScale = 1.5f;
    static constexpr float kPulseUp = 0.15f;
    static constexpr float kPulseDown = 0.2f;
    static constexpr int kCountFontSize = 25;
    // The key of the countdown timer.
    static constexpr const char* kCountdownKey = "UpMenuLayer::updateTime";

    // Null when the build fails.
    static UpMenuLayer* create(int mode);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void changeSize(float width, float height, bool flag, float scale);
    // A bar wider than `width` (a narrow phone) is scaled down to it about
    // its anchor, so that every panel stays on the screen; a narrower one
    // is at scale 1. The owner still places it.
    static constexpr float kFitTolerance = 1.0f;
    void fitWidth(float width);

    // The coin icons' places in world space (the targets of flying coins);
    // the origin when the panel or icon is missing.
    eng::Vec2 getGoldWorldPoint();
    eng::Vec2 getSilverWorldPoint();
    // The gold panel (a tutorial step highlights it).
    eng::ui::Layout* getDiamondObj() const { return m_pGoldLayer; }

    // Notification handlers. Lives: the payload is ignored. Balances: "0"
    // sets the count at once, anything else pulses; the number shown is the
    // balance held when the text is set, never the payload's.
    void updateLife(const std::string& payload);
    void updateYinBi(const std::string& payload);
    void updateGold(const std::string& payload);
    void updateMacarons1(const std::string& payload);
    void updateMacarons2(const std::string& payload);

    void showMoneyInfo();
    // The countdown: shown with a 1 s timer below full lives; stopped, with
    // the full label, from full lives on.
    void startSchedule();
    void stopSchedule();
    void updateTime(float dt);
    // "%d:%02d" of minutes (not capped at 59) and seconds.
    static std::string getTimeStr(int seconds);

    int getMode() const { return m_nMode; }
    int getSecondsToNextLife() const { return m_nLifeTime; }

protected:
    explicit UpMenuLayer(int mode) : m_nMode(mode) {}
    ~UpMenuLayer() override;

private:
    using BalanceGetter = int (*)();

    void updateBalance(eng::ui::Text* label, BalanceGetter balance, const std::string& payload);
    void openBuyLifes();
    void openSilverShop();
    void openGoldOffer();
    eng::Vec2 iconWorldPoint(eng::Node* panel, eng::Node* icon);

    eng::ui::Layout* m_pLifeLayer = nullptr;
    eng::ui::Text* m_pLifeNum = nullptr;
    eng::ui::Text* m_pRecoveryLifeTime = nullptr;
    eng::ui::Layout* m_pYinBiLayer = nullptr;
    eng::ui::Text* m_pYinBiNum = nullptr;
    eng::ui::Layout* m_pGoldLayer = nullptr;
    eng::ui::Text* m_pGoldNum = nullptr;
    eng::ui::Layout* m_pMacaronsLayer1 = nullptr;
    eng::ui::Text* m_pMacaronsNum1 = nullptr;
    eng::ui::Layout* m_pMacaronsLayer2 = nullptr;
    eng::ui::Text* m_pMacaronsNum2 = nullptr;
    eng::ui::Text* m_pFullLabel = nullptr;
    eng::Armature* m_pYinBiIcon = nullptr;
    eng::Armature* m_pGoldIcon = nullptr;
    int m_nMode = 0;
    int m_nLifeTime = 0;
};
