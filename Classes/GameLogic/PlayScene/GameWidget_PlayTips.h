#pragma once
// A modal banner over the whole play screen for a short while: a framed
// strip with a picture and one line of text drops in, stays at least the
// minimum display time, closes by itself at the auto-close time or on a
// tap after the minimum, slides out upwards and then runs its close
// callback and removes itself. It swallows every touch while it shows.
//
//   GameWidget_PlayTips* tips = GameWidget_PlayTips::create();
//   tips->setRefObj(&m_pPlayTips);          // cleared when the panel goes
//   tips->setContentSize(screenSize);       // before setTips
//   tips->setTimeInfo(0.8f, 1.8f);
//   tips->setTips(text);
//   parent->addChild(tips, 132);
//   tips->setFunc(onClosed);
//
// States: 0 created, 1 entering, 2 minimum display, 3 waiting for a tap or
// the auto-close time, 4 leaving requested, 5 leaving, 6 closing. A panel
// that enters the tree without content runs the same times and closes the
// same way, so its callback still comes.

#include <functional>
#include <string>

#include "core/CreateFunc.h"
#include "core/LayerColor.h"

namespace eng {
class Event;
class Touch;
}  // namespace eng

class GameWidget_PlayTips : public eng::LayerColor {
public:
    static constexpr float kLeaveTime = 0.5f;
    static constexpr float kStripHeight = 200.0f;
    static constexpr float kFrameWidth = 500.0f;
    static constexpr const char* kFrame = "panel_tishimianban.png";
    static constexpr const char* kPicture = "panel_mubiaochahua.png";
    static constexpr const char* kFont = "黑体";
    static constexpr float kFontSize = 40.0f;

    // Null when initialisation fails.
    ENG_CREATE_FUNC(GameWidget_PlayTips)

    ~GameWidget_PlayTips() override;

    void setContentSize(const eng::Size& size) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    using eng::LayerColor::initWithColor;
    // The colour layer in that colour with the touch listener, without the
    // per-frame update.
    virtual bool initWithColor(const eng::Color4B& color);
    // Claims every touch; a touch in state 3 starts the slide-out.
    virtual bool doTouchDown(eng::Touch* touch, eng::Event* event);
    virtual void doTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void doTouchUp(eng::Touch* touch, eng::Event* event);
    virtual void doTouchCancelled(eng::Touch* touch, eng::Event* event);

    // Where the owner keeps its pointer to this panel; set to null when
    // the panel closes, before the callback runs.
    void setRefObj(GameWidget_PlayTips** owner) { m_ppOwner = owner; }
    void setTimeInfo(float minimum, float autoClose);
    void setFunc(std::function<void()> callback) { m_fnClose = std::move(callback); }
    // Builds the strip for the panel's current width and starts over.
    void setTips(const std::string& text);
    // Runs the close callback when one is set.
    void exec();

    int getState() const { return m_nState; }
    float getTimer() const { return m_fTimer; }
    float getMinimumTime() const { return m_fMinTime; }
    float getAutoCloseTime() const { return m_fAutoCloseTime; }
    eng::Node* getContent() const { return m_pContent; }

protected:
    GameWidget_PlayTips() = default;

private:
    void regTouchEvent();

    float m_fTimer = 0.0f;
    float m_fMinTime = 0.0f;
    float m_fAutoCloseTime = 0.0f;
    int m_nState = 0;
    std::function<void()> m_fnClose;
    eng::Node* m_pContent = nullptr;
    GameWidget_PlayTips** m_ppOwner = nullptr;
};
