#pragma once
// The desktop host run inside the test program: headless, seeded, with a
// writable folder of its own (named after the test) that goes with the
// test, a loop that steps frames until a condition holds, and the play
// screen when it is open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DesktopHost.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "support/GameTestSupport.h"

namespace orbis {

class InProcessHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::GameTestSupport::beginTest();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        m_dir = std::filesystem::temp_directory_path() / ("orbis_inprocess_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_options.headless = true;
        m_options.frames = 1 << 30;
        m_options.framesGiven = true;
        m_options.seedGiven = true;
        m_options.seed = 1;
        m_options.writable = m_dir.string();
    }
    void TearDown() override {
        orbis::test::GameTestSupport::endTest();
        std::filesystem::remove_all(m_dir);
    }

    // Steps until `done` holds, at most `frames` frames; false when it
    // does not hold by then or the run ends first.
    static bool stepUntil(DesktopHost& host, const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            if (!host.step()) {
                return false;
            }
        }
        return done();
    }

    // The play screen, when one is open.
    static GameView_Play* playScreen() {
        return dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType(GameView_Play::kViewName));
    }

    std::filesystem::path m_dir;
    HostOptions m_options;
};

}  // namespace orbis
