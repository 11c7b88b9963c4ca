#pragma once
// The desktop host: sets up files, seeds and the SDL view (a window, or
// offscreen when headless), plays sound through SDL in a window (headless
// runs are silent), starts the game's application delegate and runs its
// frames. Per frame it feeds the input
// script and lets the desktop Java side answer. Headless runs step a fixed
// 1/60 s; window runs go in real time until the window closes (or the
// frame count is reached).
//
// With --view the game loads first and the view opens when loading has
// ended; the frame count and the script's times start when the view is on
// the screen. The title screen in loading mode (--view
// GameView_MainMenu:loading) is a normal start: it opens first and sends
// the logic its message itself.
//
// A headless run is frame-driven end to end. The main-thread queue is in
// lockstep: before every frame the host waits for the work handed to
// workers (pictures decoded for the loading step, HTTP transfers, the
// resource update, the Java side's answers), so each result reaches the
// game on the frame after the one that began it, however busy the machine
// is, and the loading step ends after the same number of frames. The clock
// is fixed (at kSeededEpoch with --seed, else at the time of the start): it
// stands still while the game loads for a view and follows the frames from
// the view's opening on (from the first frame without a view), so every run
// with a seed and a script plays and logs the same. A window keeps real
// time. Every view that comes onto the content layer is logged with its
// parameter ("view opened: [NAME] with [PARAM]").

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"
#include "InputScript.h"

class AppDelegate;
namespace eng {
class SdlView;
}  // namespace eng

namespace orbis {

class DesktopHost {
public:
    explicit DesktopHost(const HostOptions& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // start(), step() until it returns false, then finish(): the process
    // exit code.
    int run();

    // The files, seeds, view, game and desktop Java side set up and the
    // game launched: 0, or the exit code (1 when the game or the view
    // cannot start, 2 for a bad input script or an unknown view), which
    // finish() then returns too.
    int start();
    // One frame (a fixed 1/60 s headless, real time in a window); false
    // once the run is over (the frame count reached, the game ended, the
    // window closed), and before start() or after a failed one.
    bool step();
    // The screenshot asked for, the frame count line, everything torn
    // down: the exit code. Only the first call does anything; the
    // destructor makes it when the owner did not.
    int finish();

    // The per-user data folder: $XDG_DATA_HOME/orbisfall/, else
    // ~/.local/share/orbisfall/, else a folder in the temporary directory.
    static std::string defaultWritablePath();
    // The build's generated Resources folder, else ../Resources beside the
    // executable's folder.
    static std::string defaultResourcePath();

private:
    bool setUpFiles();
    void seedRandom() const;
    // The title screen asked for in loading mode: a normal start.
    bool isTitleLoading() const;
    // Runs once per frame, before the step.
    void onFrame();
    // Headless with a seed: the clock starts at the seeded epoch, so the
    // run repeats exactly.
    bool isSeededHeadless() const { return m_options.headless && m_options.seedGiven; }
    // Logs each view that has come onto the content layer since the last
    // frame, with its parameter.
    void logOpenedViews();

    HostOptions m_options;
    InputScript m_script;
    // True (and the view waited for) until the view asked for is open.
    bool waitingForView();

    std::unique_ptr<AppDelegate> m_app;
    eng::SdlView* m_view = nullptr;
    bool m_started = false;
    bool m_running = false;
    bool m_finished = false;
    int m_result = 0;
    std::chrono::steady_clock::time_point m_lastFrame;

    int m_framesStarted = 0;
    bool m_viewFailed = false;
    // Set when loading has ended and the view asked for is being opened.
    bool m_viewRequested = false;
    int m_framesSinceRequest = 0;
    bool m_viewOpen = false;
    double m_viewOpenedAt = 0.0;            // the director's total time when the view opened
    std::vector<const void*> m_shownViews;  // on the content layer at the last frame
    int m_framesWaited = 0;                 // frames the view asked for has waited for loading
    bool m_clockWasManual = false;          // a headless run leaves a manual clock manual
};

}  // namespace orbis
