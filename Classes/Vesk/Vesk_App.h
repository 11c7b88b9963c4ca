#pragma once
// The application object: owns the model and the logic object, carries the
// message queue, the notification bus and the logic tick, changes screens
// through the root layer, adapts to the screen and controls the audio.
// Everything reaches it through Vesk_App::getInstance().

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/Vesk_AppInfo.h"
#include "Vesk/Vesk_DeviceInfo.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "Vesk/Vesk_Singleton.h"
#include "object/Ref.h"
#include "object/RefPtr.h"
#include "object/ScopedHandle.h"
#include "object/Vector.h"

namespace eng {
class PhysicsWorld;
class Scene;
}  // namespace eng

class Abs_Vesk_GameModel;
class I_Vesk_GameLogic;
class Vesk_GameLayer;
class Vesk_Message;
class Vesk_NotificationMessage_Request;

// The side of the square design resolution, in design units.
extern float g_fMaxDesignedDimension;

// low when value is below low, otherwise high when value is above high,
// otherwise value.
template <class T>
T vesk_between(T value, T low, T high) {
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

class Vesk_App : public Vesk_Singleton<Vesk_App, eng::Ref> {
public:
    Vesk_App();
    ~Vesk_App() override;

    bool onInit() override;
    virtual void onPause();
    virtual void onResume();
    // Ends the engine's frame loop and with it the application.
    virtual void doExit();
    // A null scene means the running scene.
    virtual void onChangeScreenSize(int width, int height, bool landscape, eng::Scene* scene);

    // Takes ownership; the current model is deleted when it is replaced.
    bool setModel(Abs_Vesk_GameModel* model);
    Abs_Vesk_GameModel* getModel() const { return m_pModel.get(); }
    // Installs the logic (owned) and, the first time, builds the scene and
    // the root layer, opens the first view and schedules the logic tick.
    bool startWithLogic(I_Vesk_GameLogic* logic);
    // A view to open at the start instead of the logic's first view (the
    // desktop host's way to look at one screen); an empty name gives the
    // logic's first view again.
    void setFirstViewOverride(const std::string& name, const std::string& parameter);
    I_Vesk_GameLogic* getLogic() const { return m_pLogic; }
    Vesk_GameLayer* getGameLayer() const { return m_pGameLayer; }
    bool isRunning() const { return m_bRunning; }

    // Replaces the content by the named view after delay seconds.
    void jumpView(const std::string& name, const std::string& parameter, float delay);

    // Logic tick and bus.
    void run(float dt);
    void postMsg(Vesk_Message* message);
    void postNotify(const std::string& name, const std::string& payload, bool immediate);
    void postNotify(Vesk_NotificationMessage_Request* request, bool immediate);
    // The listener keeps the target alive until it is removed.
    void addNotifyListener(const std::string& name, eng::Ref* target, Vesk_NotifyHandler handler);
    // The same listener, removed (it alone) when the handle goes; an empty
    // handle when nothing was added. The handle holds no reference.
    eng::ScopedHandle addScopedNotifyListener(const std::string& name, eng::Ref* target, Vesk_NotifyHandler handler);
    void removeNotifyListener(eng::Ref* target);
    void removeNotifyListener(const std::string& name);
    // Hears every post as it is made (name, payload, whether it is
    // delivered at once), before any delivery; a deferred post is heard
    // once, when it is posted. One observer; an empty one removes it. For
    // tools that record the bus; the bus works the same without it.
    using PostObserver = std::function<void(const std::string& name, const std::string& payload, bool immediate)>;
    void setPostObserver(PostObserver observer) { m_postObserver = std::move(observer); }
    // Hears every message queued for the logic (its id and sub-id) as it is
    // posted; the same kind of tool as the post observer.
    using MsgObserver = std::function<void(int id, int subId)>;
    void setMsgObserver(MsgObserver observer) { m_msgObserver = std::move(observer); }

    // Audio paths: audio folder + name + extension; "" for an empty name.
    std::string getAudioPath_sound(const std::string& name) const;
    std::string getAudioPath_effect(const std::string& name) const;

    // Background music.
    void sound_preload(const std::string& name);
    // loops -1 plays in a loop, anything else once. The current piece is
    // never restarted. Always true.
    bool sound_play(const std::string& name, int loops);
    void sound_stop();
    void sound_pause();
    void sound_resume();
    void sound_setOn(bool on);
    bool sound_isOn() const { return m_bSoundOn; }
    void sound_setVolume(float volume);
    float sound_getVolume() const;

    // Sound effects. A handle is the engine's effect id + 1; 0 is no effect
    // and, for effect_stop, every effect.
    void effect_preload(const std::string& name);
    void effect_unload(const std::string& name);
    unsigned effect_play(const std::string& name, bool loop);
    void effect_play_click();
    void effect_stop(unsigned handle);
    void effect_pause();
    void effect_resume();
    void effect_setOn(bool on);
    bool effect_isOn() const { return m_bEffectOn; }
    void effect_setVolume(float volume);
    float effect_getVolume() const;

    const std::string& getCurrentSoundPath() const { return m_sCurSoundPath; }
    eng::PhysicsWorld* getPhysicsWorld() const { return m_pPhysicsWorld; }

    Vesk_AppInfo m_appInfo;
    Vesk_DeviceInfo m_deviceInfo;

private:
    friend class Vesk_Singleton<Vesk_App, eng::Ref>;

    void deliverNow(const std::string& name, const std::string& payload);
    Vesk_NotificationMessage_Response* addListener(const std::string& name, eng::Ref* target,
                                                   Vesk_NotifyHandler handler);
    void dropAbandonedListeners();
    void removeListenersIf(const std::function<bool(const Vesk_NotificationMessage_Response&)>& matches);

    eng::Vector<Vesk_Message*>* m_vMsgQueue = nullptr;
    eng::Vector<Vesk_NotificationMessage_Response*>* m_vNotifyListeners = nullptr;
    eng::Vector<Vesk_NotificationMessage_Request*>* m_vNotifyQueue = nullptr;
    PostObserver m_postObserver;
    MsgObserver m_msgObserver;
    eng::RefPtr<Abs_Vesk_GameModel> m_pModel;
    I_Vesk_GameLogic* m_pLogic = nullptr;
    Vesk_GameLayer* m_pGameLayer = nullptr;
    std::string m_sCurSoundPath;
    std::vector<std::string> m_vPreloadSound;
    bool m_bCurSoundLoop = false;
    bool m_bSoundOn = true;
    bool m_bEffectOn = true;
    bool m_bRunning = false;
    std::string m_sFirstViewOverride;
    std::string m_sFirstViewOverrideParameter;
    eng::PhysicsWorld* m_pPhysicsWorld = nullptr;
    // The logic tick's timer, unscheduled when the application goes.
    eng::ScopedHandle m_tick;
};
