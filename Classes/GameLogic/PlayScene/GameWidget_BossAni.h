#pragma once
// The boss figure of boss and hidden levels (the top bar, the hidden-level
// entrance): the armature "witch_%02d" in its normal look or
// "witch_%02d_damage" in its damaged look, each look in a configuration
// file of its own. Movement 0 stands in a loop, movement 1 attacks once and
// goes back to standing; every frame event reports the world point of the
// boss's hand. The figure unregisters its look's file when it goes (the
// shared picture sheet stays).

#include <functional>
#include <string>

#include "UI/Game_UI_Armature.h"
#include "object/Vec2.h"

class GameWidget_BossAni : public Game_UI_Armature {
public:
    // The figure's animation numbers.
    static constexpr int ANI_NONE = 0;
    static constexpr int ANI_STAND = 1;   // movement 0, looping
    static constexpr int ANI_ATTACK = 2;  // movement 1, once
    // Seconds from a boss skill's start to its landing, by look.
    static constexpr float kSkillTimeNormal = 1.25f;
    static constexpr float kSkillTimeDamaged = 0.5f;

    // Null for a negative id and when the look's armature cannot be made
    // (its file then stays registered).
    static GameWidget_BossAni* createWithBossID(int id, bool damaged, int start);
    // "play_ani.bundle/witch_%02d.ExportJson" or the damaged look's
    // "play_ani.bundle/witch_%02d_damage.ExportJson".
    static std::string configFile(int id, bool damaged);
    // "witch_%02d" or "witch_%02d_damage".
    static std::string armatureName(int id, bool damaged);

    void setBossId(int id) { m_nBossId = id; }
    int getBossId() const { return m_nBossId; }
    // Plays ANI_STAND or ANI_ATTACK when it is not the current one; other
    // numbers are ignored.
    void playBossAni(int n);
    int getCurrentAni() const { return m_nCurAni; }
    // The hand's world point at the last frame event ((0, 0) before one).
    eng::Vec2 getBossHandPoint() const { return m_handPoint; }
    float getBossDoSkillTime() const { return m_bDamage ? kSkillTimeDamaged : kSkillTimeNormal; }
    bool isDamage() const { return m_bDamage; }

    void movementCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& movementId) override;
    void frameCallback(eng::Bone* bone, const std::string& event, int originFrame, int currentFrame) override;

    // Set by the owner: called with the hand point at every frame event.
    std::function<void(const eng::Vec2&)> m_fnHandPoint;

protected:
    GameWidget_BossAni() = default;
    ~GameWidget_BossAni() override;

private:
    int m_nBossId = 0;
    int m_nCurAni = ANI_NONE;
    bool m_bDamage = false;
    eng::Vec2 m_handPoint;
    std::string m_sConfigFile;  // unregistered at destruction; empty until made
};
