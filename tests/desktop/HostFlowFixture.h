#pragma once
// The game played in the real desktop host, driven frame by frame through
// its start, step and finish, against the backend stand-in over HTTPS: a
// scratch folder of the test's own whose "data" folder is the writable
// directory (with the stand-in's deployment settings in it), a seeded
// headless run of 720 x 1280 frames, and the steps a player takes: frames
// until a screen is there, taps on widgets, swaps dragged at the cells.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "DesktopHost.h"

class Abs_Vesk_UI_View;
class GameView_Play;

namespace orbis {

class HostFlowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The newest live view of that type, or null.
    static Abs_Vesk_UI_View* live(const std::string& type);
    // The uppermost of the road's screens that is open, for failures.
    static std::string screenOn();
    // Steps until `done` holds; false, with a failure naming what it waited
    // for, after `frames` frames or when the run ends.
    static bool stepUntil(DesktopHost& host, const std::function<bool()>& done, const std::string& what,
                          int frames = 3600);
    // Frames without a condition: an entrance or an animation runs out.
    static bool wait(DesktopHost& host, int frames);
    // A tap on the centre of the named widget of the view.
    static bool tap(Abs_Vesk_UI_View* view, const std::string& name);

    // Steps until the title's menu takes a tap on Play.
    bool toTheTitle(DesktopHost& host);
    // Swaps chosen from the model's possible moves (by a player seeded with
    // the run's seed), dragged at the cells' world positions whenever the
    // board takes input, until the level ends; `afterRound`, when given,
    // runs once each swap has played out. True when the level was won.
    bool playToTheEnd(DesktopHost& host, GameView_Play* play, const std::function<void()>& afterRound = {});

    BackendStandIn m_backend;
    std::filesystem::path m_dir;
    HostOptions m_options;
    // The screens the road passed, in order.
    std::vector<std::string> m_screens;
};

}  // namespace orbis
