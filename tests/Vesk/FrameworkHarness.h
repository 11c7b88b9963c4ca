#pragma once
// A fresh, headless framework per test: resources and the writable
// directory in temporary folders, the engine's director with a headless
// view, and the application object started with a recording logic.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/I_Vesk_GameLogic.h"
#include "object/Ref.h"

namespace eng {
class Application;
}

class Vesk_Message;

// Appends to the journal of TestViews.h.
void journal(const std::string& line);

class FrameworkHarness {
public:
    // Records what the logic tick hands it.
    class Logic : public I_Vesk_GameLogic, public eng::Ref {
    public:
        void onPause() override { journal("logic pause"); }
        void onResume() override { journal("logic resume"); }
        void onMsg(Vesk_Message* message) override;
        void doRun(float dt) override;
        void doPayResult(Vesk_Message* /*message*/) override {}
        std::string getFristViewName() const override { return "GameView_MainMenu"; }
        std::string getFristViewParameters() const override { return "loading"; }

        std::vector<std::pair<int, int>> messages;
        int runs = 0;
        std::function<void(Vesk_Message*)> onMessage;
        std::function<void()> onRun;
    };

    // withDevice: a plain engine application that reports the device (tests
    // that build the game's own application delegate pass false).
    explicit FrameworkHarness(bool withDevice = true);
    ~FrameworkHarness();
    FrameworkHarness(const FrameworkHarness&) = delete;
    FrameworkHarness& operator=(const FrameworkHarness&) = delete;

    // A packaged resource (found through the search paths).
    void writeResource(const std::string& name, const std::string& text);
    std::string writablePath() const;

    // The device the engine reports.
    void setDevice(const std::string& language, const std::string& country);
    int deviceLanguageValue() const;

    // A director with a headless view of that frame size, a model that read
    // "vesk.cfg" (and the language), and Vesk_App started with a new Logic.
    // "GameView_MainMenu" is registered as a test view.
    Logic& startApp(float frameWidth = 720.0f, float frameHeight = 1280.0f);
    // Releases the application object and the director.
    void stopApp();
    Logic& restartApp();
    Logic& logic();

    void stepFrames(int frames, float dt);
    void pressBack();
    void pressKey(int code);

private:
    std::string m_root;
    std::unique_ptr<eng::Application> m_device;
    Logic* m_logic = nullptr;
};
