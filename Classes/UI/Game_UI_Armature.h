#pragma once
// A skeletal armature with a queue of movements played one after another,
// and begin/end events for subclasses (the boss and role figures). The
// head of the queue is the movement playing; it leaves the queue when its
// completion is reported, unless its event mode is negative.

#include <deque>
#include <string>

#include "Vesk/Vesk_UI_Ani_ArmatureInfo.h"
#include "render/Armature.h"
#include "render/ArmatureTimeline.h"

class Game_UI_Armature : public eng::Armature {
public:
    static Game_UI_Armature* create(const std::string& name);

    bool init(const std::string& name) override;
    bool init(const std::string& name, eng::Bone* parentBone) override;
    using eng::Armature::init;

    // Queues the movement by its play mode, then playAni().
    void play(const Vesk_UI_Ani_ArmatureInfo& movement);
    // Starts the head movement when a start is pending.
    void playAni();

    virtual void onEvent_beginEachAni(const std::string& movement);
    virtual void onEvent_endEachAni(const std::string& movement);
    virtual void onEvent_endLastAni(const std::string& movement);
    virtual void movementCallback(eng::Armature* armature, eng::MovementEventType type, const std::string& movementId);
    virtual void frameCallback(eng::Bone* bone, const std::string& event, int originFrame, int currentFrame);

    const std::deque<Vesk_UI_Ani_ArmatureInfo>& getQueue() const { return m_vQueue; }
    bool isStartPending() const { return m_bStartPending; }

protected:
    Game_UI_Armature() = default;
    ~Game_UI_Armature() override = default;
    // Makes movementCallback and frameCallback the animation's event
    // handlers.
    void installEventCallbacks();

private:
    bool m_bStartPending = false;
    std::string m_sArmatureName;
    std::deque<Vesk_UI_Ani_ArmatureInfo> m_vQueue;
};
