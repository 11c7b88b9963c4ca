#pragma once
// The figure of a pet, wherever a pet is shown: the pet's armature in the
// look of its level, with a shadow, a plinth on the board screens and, in
// a level, an energy bar that flares when the skill is charged. Style 1 is
// the small figure of the map and pet screens, style 3 the in-level one.
//
// Pet movements are "<pet>_<look>_<n>" (two digits each): 4 is the
// standing loop, 0 the skill move (shown by movement 01), 1 a reaction;
// 3 follows 0 and 2 follows 1, each once, and both end in the stand.

#include <functional>
#include <string>

#include "core/CreateFunc.h"
#include "core/Node.h"
#include "object/Vec2.h"

namespace eng {
class Armature;
class Bone;
class Sprite;
enum class MovementEventType;
namespace ui {
class Button;
class LoadingBar;
}  // namespace ui
}  // namespace eng

class GameWidget_PetAni : public eng::Node {
public:
    static constexpr int kStyleCount = 4;
    static constexpr int kAniSkill = 0;
    static constexpr int kAniReaction = 1;
    static constexpr int kAniAfterReaction = 2;
    static constexpr int kAniAfterSkill = 3;
    static constexpr int kAniStand = 4;
    static constexpr float kPetScale = 0.75f;
    static constexpr const char* s_szSpFull = "notify_pet_sp_full";

    // Null for a negative pet id; otherwise a figure of that style showing
    // the pet at that level.
    static GameWidget_PetAni* createPet(int petId, int level, int style, bool playNow);
    ENG_CREATE_FUNC(GameWidget_PetAni)

    bool init() override;

    // Shows the pet at the level: the armature is made again only when the
    // pet or its look changes (energy back to 0); the capacity is read
    // from the pet table on every call.
    void updatePetAni(int petId, int level, bool playNow);
    // Registers (or unregisters) the animation files of the stored pet and
    // look; the full-charge effect's file stays registered.
    void addOrRemoveResAboutPet(bool load);
    // The look of a level: levels 1-2 look 1, 3-4 look 2, ...
    static int getAniIdByLevel(int level);

    // Switches to animation n (nothing when it is current already).
    void playAni(int n);
    // Plays the current animation.
    void playAni();
    // After 0 or 1, makes the follow-up current at once and plays it after
    // the delay; nothing during the stand or without a follow-up.
    void playNextAni(float delay);

    void addPetSp(float amount);
    void clearPetSp();
    void updatePetEnergyProgress();
    // With full energy: plays the skill move, empties the energy and keeps
    // the callback for the move's "mouth" event; true. Otherwise false.
    bool usePetSkill(const std::function<void()>& callback);
    // Asked for a skill without full energy; no purchase of energy exists.
    void showBuySpDialog();

    // The scale of the armature and the shadow.
    void updatePetScale(float scale);
    void hidePetAndProgressBar(bool hide, bool effect);
    // An invisible hit area over the figure whose released touch calls the
    // callback with the figure.
    void addTouchEvent(const std::function<void(GameWidget_PetAni*)>& callback);

    eng::Vec2 getPetMouthPoint() const { return m_mouthPoint; }
    int getPetId() const { return m_nPetId; }
    int getPetLevel() const { return m_nPetLevel; }
    bool isPetVisible() const;

    void movementCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& movement);
    void frameCallback(eng::Bone* bone, const std::string& event, int originFrame, int currentFrame);

    // Read by the owner and by tests.
    int getStyle() const { return m_nStyle; }
    int getCurrentAni() const { return m_nCurrentAni; }
    float getPetSp() const { return m_fPetSp; }
    int getPetSpMax() const { return m_nPetSpMax; }
    eng::Armature* getArmature() const { return m_pArmature; }
    eng::Sprite* getShadow() const { return m_pShadow; }
    eng::Sprite* getPlinth() const { return m_pPlinth; }
    eng::ui::Button* getHitButton() const { return m_pHitButton; }
    eng::Sprite* getBarBackground() const { return m_pBarBackground; }
    eng::Sprite* getBarIcon() const { return m_pBarIcon; }
    eng::ui::LoadingBar* getEnergyBar() const { return m_pEnergyBar; }
    eng::Armature* getFullChargeFx() const { return m_pFullChargeFx; }

    // Called with the new mouth point at each "mouth0" frame event.
    std::function<void(const eng::Vec2&)> m_fnMouthPoint;

protected:
    GameWidget_PetAni() = default;
    ~GameWidget_PetAni() override = default;

    bool isSpFull() const;
    void createPlinth();
    void createShadow();
    void createEnergyBar();
    void layoutByStyle();

    int m_nPetId = 0;
    int m_nPetLevel = 0;
    int m_nStyle = 0;
    int m_nCurrentAni = -1;
    float m_fPetSp = 0.0f;
    int m_nPetSpMax = 0;
    bool m_bPlayNow = true;
    eng::Vec2 m_mouthPoint;
    // Children of the figure (or, for the bar's parts, of the bar
    // background); the node tree owns them.
    eng::Armature* m_pArmature = nullptr;
    eng::Sprite* m_pShadow = nullptr;
    eng::Sprite* m_pPlinth = nullptr;
    eng::ui::Button* m_pHitButton = nullptr;
    eng::Sprite* m_pBarBackground = nullptr;
    eng::Sprite* m_pBarIcon = nullptr;
    eng::ui::LoadingBar* m_pEnergyBar = nullptr;
    eng::Armature* m_pFullChargeFx = nullptr;
    std::function<void()> m_fnSkill;
    std::function<void(GameWidget_PetAni*)> m_fnTouch;
};
