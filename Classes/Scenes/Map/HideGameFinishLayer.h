#pragma once
// The full-screen result of a hidden level. Parameter forms:
//   "hide_<level>_<won>"           after a battle: the result settles the
//                                  hidden level (marked done; a win draws
//                                  one reward of its list) when it is made;
//   "buyHide_<level>_1_<kind>"     after a bribe, which settled everything:
//                                  the result only shows the reward kind;
//   anything else                  a loss of no level, nothing recorded.
// A won result opens the item box and, 1.0 s after the build, the reward
// flies out with its amount (that of the last pair of its kind in the
// hidden level's list). Continue, Close and the back key close it once:
// the exit animation, then "notify_hide_level_finish", the map's top bar
// (not while the current level is 11), the removal, and the map music.
// A battle result for a level the player has no record of, or one without
// a hidden level, records nothing and logs one line.

#include <string>

#include "UI/PopupView.h"

namespace eng {
class Armature;
class Sprite;
namespace ui {
class Layout;
class TextBMFont;
}  // namespace ui
}  // namespace eng

class LevelPoint;

class HideGameFinishLayer : public PopupView {
public:
    static constexpr const char* kViewName = "HideGameFinishLayer";
    static constexpr const char* kLayoutFile = "HideFinishLayer.json";
    static constexpr const char* kLanguageSection = "hide_level_game_finish";
    static constexpr const char* kBackground = "battle_bg.bundle/play_bg_4.jpg";
    static constexpr const char* kItemBoxFile = "mapui.bundle/ani_prop_ItemBox.ExportJson";
    static constexpr const char* kItemBox = "ani_prop_ItemBox";
    static constexpr const char* kCoinFile = "common_money_fx_1.ExportJson";
    static constexpr const char* kCoinArmature = "common_money_fx_1";
    // The current level at which the map's top bar is left alone.
    static constexpr int kLevelWithoutBar = 11;
    // Seconds from the build to the reveal.
    static constexpr float kRevealDelay = 1.0f;

    VESK_VIEW_CREATE_ME(HideGameFinishLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void doQuitEvent() override;
    void doRemoveAction();

    int getLevelId() const { return m_nLevelId; }
    bool isWon() const { return m_bWon; }
    int getRewardKind() const { return m_nRewardKind; }
    eng::Armature* getItemBox() const { return m_pItemBox; }
    // The revealed item and its count, null until the reveal.
    eng::Node* getRewardItem() const { return m_pRewardItem; }
    eng::ui::TextBMFont* getCountLabel() const { return m_pCountLabel; }
    // The amount of the last pair of the kind in the list; 0 for none.
    static int amountOfKind(const LevelPoint* point, int kind);

    // The pet suggestion toast over `parent`: the pet to level up, else the
    // pet to buy (which shows at level 1); each is then marked shown.
    static void showPetSuggestion(eng::Node* parent);

protected:
    explicit HideGameFinishLayer(const std::string& parameter);
    ~HideGameFinishLayer() override = default;

    // The background and the shades along the edges.
    void buildParts() override;
    bool buildContent(const ViewLayout& layout) override;
    float playEntrance() override;
    void fitContent(float width, float height) override;

private:
    friend class Vesk_Mgr_DynamicView;

    void settleBattle();
    void revealReward();
    static eng::Node* createRewardItem(int kind);

    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pShades[4] = {nullptr, nullptr, nullptr, nullptr};
    eng::Armature* m_pItemBox = nullptr;
    int m_nLevelId = -1;
    bool m_bWon = false;
    const LevelPoint* m_pLevelPoint = nullptr;  // the start-up logic's
    int m_nRewardKind = -1;
    eng::Node* m_pRewardItem = nullptr;
    eng::ui::TextBMFont* m_pCountLabel = nullptr;
    bool m_bTimelineStarted = false;
};
