#include "HostFlowFixture.h"

#include <unistd.h>

#include <fstream>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "Platform/DeploymentSettings.h"
#include "RoundDriver.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "support/BoardDrag.h"
#include "support/PlatformTestSupport.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace orbis {

void HostFlowFixture::SetUp() {
    // The backend clients made anew, so that they find this test's stand-in.
    orbis::test::PlatformTestSupport::beginTest();
    ASSERT_TRUE(m_backend.start());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = std::filesystem::temp_directory_path() /
            ("orbis_flow_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same test name and process id may have left, so old
    // saved data can't change the run.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "data");
    // The backend this start talks to, found in the writable directory
    // before the packaged settings.
    std::ofstream(m_dir / "data" / DeploymentSettings::kFileName) << deploymentJson(m_backend.host(), m_backend.host());
    m_options.headless = true;
    // 1 << 30 is 1,073,741,824 frames, so the frame count doesn't end the run before the test is
    // through.
    m_options.frames = 1 << 30;
    m_options.framesGiven = true;
    m_options.frameWidth = 720;
    m_options.frameHeight = 1280;
    m_options.seedGiven = true;
    m_options.seed = 11;
    m_options.writable = (m_dir / "data").string();
    m_options.screenshot = (m_dir / "last.png").string();
}

void HostFlowFixture::TearDown() {
    m_backend.stop();
    orbis::test::PlatformTestSupport::endTest();
    std::filesystem::remove_all(m_dir);
}

Abs_Vesk_UI_View* HostFlowFixture::live(const std::string& type) {
    return Vesk_Mgr_DynamicView::getViewWithViewType(type);
}

std::string HostFlowFixture::screenOn() {
    // Ordered from the uppermost screen down, and the first live one wins: with both GameView_Play
    // and MapScene open, the answer is GameView_Play.
    for (const char* type :
         {"NoMoreMoves", "BattleScoreLayer", "GameView_LevelInfo", "GameView_Play", "MapScene", "GameView_MainMenu"}) {
        if (Abs_Vesk_UI_View* view = live(type)) {
            return std::string(type) + " \"" + view->getParameter() + "\"";
        }
    }
    return "no screen of the road";
}

bool HostFlowFixture::stepUntil(DesktopHost& host, const std::function<bool()>& done, const std::string& what,
                                int frames) {
    for (int i = 0; i < frames; ++i) {
        // Asked before the step, so a condition that already holds costs no frame.
        if (done()) {
            return true;
        }
        if (!host.step()) {
            ADD_FAILURE() << "the run ended waiting for " << what << ", on " << screenOn();
            return false;
        }
    }
    ADD_FAILURE() << "still waiting for " << what << " after " << frames << " frames, on " << screenOn();
    return false;
}

bool HostFlowFixture::wait(DesktopHost& host, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!host.step()) {
            ADD_FAILURE() << "the run ended during a wait of " << frames << " frames, on " << screenOn();
            return false;
        }
    }
    return true;
}

bool HostFlowFixture::tap(Abs_Vesk_UI_View* view, const std::string& name) {
    if (view == nullptr) {
        ADD_FAILURE() << "no view to tap " << name << " on, on " << screenOn();
        return false;
    }
    // A missing node gives null, which dynamic_cast passes on, so a wrong name and a node that is
    // no widget end in the same failure.
    auto* widget = dynamic_cast<eng::ui::Widget*>(eng::ui::Helper::seekWidgetByName(view, name));
    if (widget == nullptr) {
        ADD_FAILURE() << "no widget " << name << " on " << view->getViewType();
        return false;
    }
    // isVisible is asked of the parents too, because a widget's own flag can be set while a
    // container above it is hidden.
    for (eng::Node* node = widget; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) {
            ADD_FAILURE() << "the widget " << name << " on " << view->getViewType() << " is hidden";
            return false;
        }
    }
    const eng::Size size = widget->getContentSize();
    const eng::Vec2 centre = widget->convertToWorldSpace(eng::Vec2(size.width / 2.0f, size.height / 2.0f));
    // No frame is stepped here: true means the tap was given to the injector, and the caller steps
    // the host to see its effect.
    eng::Director::getInstance()->getInputInjector()->tap(centre);
    return true;
}

bool HostFlowFixture::toTheTitle(DesktopHost& host) {
    if (!stepUntil(
            host,
            [] {
                Abs_Vesk_UI_View* title = live("GameView_MainMenu");
                auto* play = title != nullptr ? eng::ui::Helper::seekWidgetByName(title, "PlayButton") : nullptr;
                // The title can be live while its menu is still closed, so both the button and the
                // node holding it must be visible.
                return play != nullptr && play->isVisible() && play->getParent() != nullptr &&
                       play->getParent()->isVisible();
            },
            "the title's menu")) {
        return false;
    }
    m_screens.push_back("GameView_MainMenu");
    return true;
}

bool HostFlowFixture::playToTheEnd(DesktopHost& host, GameView_Play* play, const std::function<void()>& afterRound) {
    GameWidget_Chessboard* board = play->getChessboard();
    GameModel_Chessboard* model = play->getChessboardModel();
    RoundDriver chooser(*model, static_cast<uint32_t>(m_options.seed));
    eng::InputInjector* input = eng::Director::getInstance()->getInputInjector();
    // At most 200 swaps. When they run out before the level has ended, the result is false, as for
    // a lost level.
    for (int swaps = 0; swaps < 200 && !model->isEndPlay(); ++swaps) {
        int x = 0;
        int y = 0;
        int dir = 0;
        if (!chooser.chooseSwap(x, y, dir)) {
            ADD_FAILURE() << "no move after " << swaps << " swaps";
            return false;
        }
        orbis::test::dragSwap(input, board, x, y, dir);
        // The swap is taken, then played out.
        for (int i = 0; i < 5; ++i) {
            // The board may still take input just after the drag; without these frames the wait
            // below could end before the swap has begun.
            if (!host.step()) {
                return false;
            }
        }
        // The end of the level counts as well, since the board need not take input again after the
        // last swap.
        if (!stepUntil(
                host, [board, model] { return board->isPlayerOperatingMode() || model->isEndPlay(); },
                "swap " + std::to_string(swaps + 1) + " to play out", 7200)) {
            return false;
        }
        // The default is an empty std::function, and calling that would throw.
        if (afterRound) {
            afterRound();
        }
    }
    return model->isEndPlay() && model->isWin();
}

}  // namespace orbis
