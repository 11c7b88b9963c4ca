#pragma once
// A sprite that plays a registered frame-animation set: it advances its
// playback state every frame and can remove itself when a non-looping
// status has ended.

#include <functional>

#include "Vesk/Vesk_UI_AniInfo.h"
#include "render/Sprite.h"

class Vesk_UI_SpriteFrameSet;

class Vesk_UI_FrameAni : public eng::Sprite {
public:
    using FillFunc = bool (*)(Vesk_UI_SpriteFrameSet* set);
    using FillFunction = std::function<void(Vesk_UI_SpriteFrameSet* set)>;

    static Vesk_UI_FrameAni* create();

    bool init() override;
    // Plays set `id`; when the registry has none, a new set with that id is
    // filled by `fill` and registered. Starts the set's status 0.
    virtual void setType(int id, FillFunc fill);
    virtual void setTypeEx(int id, const FillFunction& fill);
    virtual void setAutoReleaseAfterPlayEnd(bool on) { m_bAutoRelease = on; }
    void changeStatus(int status);

    int getType() const { return m_nType; }
    const Vesk_UI_AniInfo& getAniInfo() const { return m_aniInfo; }
    void update(float dt) override;

protected:
    Vesk_UI_FrameAni() = default;
    ~Vesk_UI_FrameAni() override = default;

private:
    void start(int id, const FillFunction& fill);

    Vesk_UI_AniInfo m_aniInfo;
    int m_nType = -1;
    bool m_bAutoRelease = false;
};
