// Every registered view fits every frame: opened by name with a sample
// parameter of its own, in a phone's and a tablet's portrait frames and in
// two landscape frames, after its enter animation has ended, each shown
// label, button and picture lies inside the visible area and no label lies
// over another label or a button of the same view (tests/support/
// ScreenFit.h), except what the view places so on purpose, listed below
// with the reason. The play screen is also laid out on boards of 5 x 5 to
// 9 x 9 and in each kind of level.
//
// With ORBIS_SCREENSHOTS set, each case also leaves its picture there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AppDelegate.h"
#include "BoardPreview.h"
#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "object/AffineTransform.h"
#include "platform/FileUtils.h"
#include "support/ScreenFit.h"
#include "support/ScreenTest.h"

namespace orbis::test {
namespace {

struct Frame {
    int width;
    int height;
};

// Phones and a tablet upright, phones on their side.
const Frame kFrames[] = {{720, 1280}, {1080, 2340}, {768, 1024}, {1280, 720}, {2340, 1080}};

std::string frameName(const Frame& frame) { return std::to_string(frame.width) + "x" + std::to_string(frame.height); }

// A view opened by name, and what it places outside the visible area or
// over its own labels on purpose.
struct ViewCase {
    std::string view;
    std::string parameter;
    ScreenFit::Allowances allowed;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.view << ":" << c.parameter; }
void PrintTo(const Frame& frame, std::ostream* out) { *out << frameName(frame); }

// The board's outline edges are centred on the grid's vertices and draw
// only their inner half: at the board's outer corners the empty half lies
// past a screen edge the board reaches.
const ScreenFit::Allowance kOutlineEdges{"Sprite chessboard_4.png", "",
                                          "outline edges draw their inner half; the outer half may pass the edge"};

// The play screen on every board and level kind.
const ScreenFit::Allowances kPlayAllowances{
    {kOutlineEdges,
     {"bg_dream_", "", "the dream scene's picture rises from below the dream bar past the top edge"}},
    {{"GoalPanel/GoalTitle", "btn_zdzhanting1.png",
      "upright, the pause button stands over the top bar's goal title until the upright bar's own rework"}}};

const std::vector<ViewCase>& viewCases() {
    static const std::vector<ViewCase> cases = {
        {"AchievementLayer", "", {}},
        {"AlertPanel", "3", {}},
        {"AwardLayer", "0", {}},
        {"BattleGoalsLayer", "0", {}},
        {"BattleScoreLayer", "0", {}},
        {"BoardPreview", "1", {{kOutlineEdges}, {}}},
        {"BuyTalentLayer", "1_1", {}},
        {"CountdownEndLayer", "0", {}},
        {"CustomAlert", "", {}},
        {"DreamClearingLayer", "", {}},
        {"DreamEntranceLayer", "", {}},
        {"DreamLoseLayer", "", {}},
        {"DreamOneLevelLoseLayer", "", {}},
        {"DreamQuitLayer", "", {}},
        {"DreamTargetLayer", "", {}},
        {"DreamWinLayer", "", {}},
        {"FunctionOffTipsBox", "", {}},
        {"GameSettingLayer", "0", {}},
        {"GameView_BuyLifes", "0", {}},
        {"GameView_BuySuccess", "-2_3150", {}},
        {"GameView_BuyTools", "2,2", {}},
        {"GameView_ConnectFB", "", {}},
        {"GameView_FirstBuy", "", {}},
        {"GameView_LevelInfo", "12", {}},
        {"GameView_MainMenu",
         "",
         {{{"Sprite shouye_03.png", "", "the decoration stands at a fixed distance right of the middle and peeks in"},
           {"Sprite shouye_06.png", "", "on a wide screen the decoration sinks 50 below the bottom edge"}},
          {}}},
        {"GameView_Market", "1_0", {}},
        {"GameView_Play", "12", kPlayAllowances},
        {"GetAwardView", "", {}},
        {"GiftLayer", "2", {}},
        {"GoldBuyPetLayer", "2_0", {}},
        {"HideDirectlyByAniLayer", "buyHide_12_1_3", {}},
        {"HideGameFinishLayer", "buyHide_12_1_3", {}},
        {"HideLevelEntranceBoxLayer", "12_3", {}},
        {"HideLevelEntranceLayer",
         "12_3",
         {{{"play_bg_4.jpg", "", "the background covers the screen from 200 above the middle: it passes the top and sides"}},
          {}}},
        {"InviteFriendsLayer", "", {}},
        {"LadderClearingLayer", "120", {}},
        {"MapScene", "", {}},
        {"NoMoreMoves", "0", {}},
        {"PauseLayer", "", {}},
        {"PetFeedLayer", "1", {}},
        {"PetScene", "", {{{"PetScene/ShelfPage1", "", "the shelf's second page stands beside the screen"}}, {}}},
        {"PetShowLayer", "2", {}},
        {"PetTrialLayer", "1_petSelect", {}},
        {"QuitLevelDialog", "1", {}},
        {"RankingListScene", "", {}},
        {"RatePanel", "", {}},
        {"SelectPetLayer", "1", {}},
        {"ShopSystem", "1", {}},
        {"TaskLayer", "", {}},
    };
    return cases;
}

std::string caseName(const std::string& view, const std::string& parameter, const Frame& frame) {
    std::string name = view + (parameter.empty() ? "" : "_" + parameter) + "_" + frameName(frame);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The game loaded in one frame; a view opened by name once loading has
// ended, as the desktop host opens it, and run past its enter animation.
class FitFixture : public ScreenTest {
protected:
    explicit FitFixture(const Frame& frame) : ScreenTest(frame.width, frame.height), m_frame(frame) {}

    // The host's own view is there as in the host.
    void beforeLaunch() override { BoardPreview::registerView(); }

    // The view on the content, its enter animation over: at least a second,
    // then until what it shows stands still (a quarter second apart), at
    // most eight seconds. The play screen is ready once its start sequence
    // has handed the board to the player (a dream level's goal intro is
    // tapped away as a player does) and a second has passed.
    Abs_Vesk_UI_View* open(const std::string& view, const std::string& parameter) {
        app()->jumpView(view, parameter, 0.0f);
        if (!runUntil([&view] { return Vesk_Mgr_DynamicView::getViewWithViewType(view) != nullptr; }, 30.0)) {
            ADD_FAILURE() << "the view [" << view << ":" << parameter << "] did not open";
            return nullptr;
        }
        if (auto* play = dynamic_cast<GameView_Play*>(Vesk_Mgr_DynamicView::getViewWithViewType(view))) {
            bool introTapped = false;
            for (int i = 0; i < 60 * 30 && !(play->getUIState() == 1 && !play->isUIBusy()); ++i) {
                frames(1);
                Abs_Vesk_UI_View* intro = Vesk_Mgr_DynamicView::getViewWithViewType("DreamTargetLayer");
                if (intro != nullptr && !introTapped && i > 60) {
                    introTapped = tapWidget(intro, "ContinueButton");
                }
            }
            EXPECT_EQ(play->getUIState(), 1) << "the play screen's start sequence never ended";
            advance(1.0);
            return play;
        }
        advance(1.0);
        std::vector<ScreenFit::Item> before = shown();
        for (double waited = 1.0; waited < 8.0; waited += 0.25) {
            advance(0.25);
            std::vector<ScreenFit::Item> now = shown();
            if (standsStill(before, now)) {
                break;
            }
            before = std::move(now);
        }
        return Vesk_Mgr_DynamicView::getViewWithViewType(view);
    }

    std::vector<ScreenFit::Item> shown() const { return ScreenFit::collect(gameLayer(), gameLayer()); }

    static bool standsStill(const std::vector<ScreenFit::Item>& a, const std::vector<ScreenFit::Item>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            const eng::Rect& p = a[i].box;
            const eng::Rect& q = b[i].box;
            if (std::abs(p.getMinX() - q.getMinX()) > 2 || std::abs(p.getMinY() - q.getMinY()) > 2 ||
                std::abs(p.getMaxX() - q.getMaxX()) > 2 || std::abs(p.getMaxY() - q.getMaxY()) > 2) {
                return false;
            }
        }
        return true;
    }

    // The visible part of the frame in the root layer's units.
    eng::Rect visibleArea() const {
        const eng::Rect world(director()->getVisibleOrigin(), director()->getVisibleSize());
        return eng::RectApplyAffineTransform(world, gameLayer()->getWorldToNodeAffineTransform());
    }

    // Every fault of the screen now on display, with the case's name.
    void expectFits(const std::string& what, const ScreenFit::Allowances& allowed) {
        const eng::Rect area = visibleArea();
        // The adaptation's own visible area, in whole units.
        EXPECT_NEAR(area.size.width, Abs_Vesk_UI_View::m_csVisibleArea.width, 1.0f);
        EXPECT_NEAR(area.size.height, Abs_Vesk_UI_View::m_csVisibleArea.height, 1.0f);
        const std::vector<ScreenFit::Item> items = shown();
        EXPECT_FALSE(items.empty()) << what << " shows nothing";
        if (std::getenv("FIT_DUMP") != nullptr) {
            for (const ScreenFit::Item& item : items) {
                std::printf("  %d %s %s\n", static_cast<int>(item.kind), item.path.c_str(), ScreenFit::describe(item.box).c_str());
            }
        }
        const std::vector<std::string> faults = ScreenFit::check(items, area, allowed);
        std::string text;
        for (const std::string& fault : faults) {
            text += "\n  " + fault;
        }
        EXPECT_TRUE(faults.empty()) << what << " at " << frameName(m_frame) << " (visible "
                                    << Abs_Vesk_UI_View::m_csVisibleArea.width << " x "
                                    << Abs_Vesk_UI_View::m_csVisibleArea.height << "):" << text;
        if (const char* keep = std::getenv("ORBIS_SCREENSHOTS"); keep != nullptr && *keep != '\0') {
            screenshot(what);
        }
    }

    Frame m_frame;
};

class ViewFitTest : public FitFixture, public ::testing::WithParamInterface<std::tuple<ViewCase, Frame>> {
protected:
    ViewFitTest() : FitFixture(std::get<1>(GetParam())) {}
};

TEST_P(ViewFitTest, TheViewLaysItselfOutInsideTheVisibleArea) {
    const ViewCase& c = std::get<0>(GetParam());
    ASSERT_NE(open(c.view, c.parameter), nullptr);
    expectFits(caseName(c.view, c.parameter, m_frame), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(EveryView, ViewFitTest,
                         ::testing::Combine(::testing::ValuesIn(viewCases()), ::testing::ValuesIn(kFrames)),
                         [](const ::testing::TestParamInfo<std::tuple<ViewCase, Frame>>& param) {
                             const ViewCase& c = std::get<0>(param.param);
                             return caseName(c.view, c.parameter, std::get<1>(param.param));
                         });

// The play screen on each board size and each kind of level: boards of 5
// x 5 to 9 x 9 (levels 5 to 9 of the test's level table, played with
// moves), a timed ladder match, a dream level, a boss level, a hidden level
// and the tutorial's first level.
struct PlayCase {
    std::string name;
    std::string parameter;
    int side;  // the board's cells a side; 0: the level's own
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name << " (" << c.parameter << ")"; }

const std::vector<PlayCase>& playCases() {
    static const std::vector<PlayCase> cases = {
        {"board5", "5", 5},  {"board6", "6", 6}, {"board7", "7", 7},        {"board8", "8", 8},
        {"board9", "9", 9},  {"time", "-1", 0},  {"dream", "dream", 0},     {"boss", "21", 0},
        {"hidden", "12_1", 0}, {"tutorial", "1", 0},
    };
    return cases;
}

class PlayFitTest : public FitFixture, public ::testing::WithParamInterface<std::tuple<PlayCase, Frame>> {
protected:
    PlayFitTest() : FitFixture(std::get<1>(GetParam())) {}

    // The boards of every size come with the test's level table, installed
    // as a resource update is.
    void beforeLaunch() override {
        FitFixture::beforeLaunch();
        if (std::get<0>(GetParam()).side == 0) {
            return;
        }
        const std::filesystem::path folder =
            std::filesystem::path(eng::FileUtils::getInstance()->getWritablePath()) / "game_cfg";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ORBIS_FIT_LEVELS_DB, folder / "map.db",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_P(PlayFitTest, TheBoardAndTheHudLayThemselvesOutInsideTheVisibleArea) {
    const PlayCase& c = std::get<0>(GetParam());
    if (c.parameter == "dream") {
        DreamComponent::getInstance()->startDreamBattle();
    }
    auto* play = dynamic_cast<GameView_Play*>(open("GameView_Play", c.parameter));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->getChessboardModel(), nullptr);
    if (c.side != 0) {
        EXPECT_EQ(play->getChessboardModel()->getCols(), c.side) << "the test's level table was not read";
        EXPECT_EQ(play->getChessboardModel()->getRows(), c.side);
    }
    expectFits("GameView_Play_" + c.name + "_" + frameName(m_frame), kPlayAllowances);
}

INSTANTIATE_TEST_SUITE_P(EveryBoardAndKind, PlayFitTest,
                         ::testing::Combine(::testing::ValuesIn(playCases()), ::testing::ValuesIn(kFrames)),
                         [](const ::testing::TestParamInfo<std::tuple<PlayCase, Frame>>& param) {
                             return std::get<0>(param.param).name + "_" + frameName(std::get<1>(param.param));
                         });

// The table holds every view the game and the host register, and only
// those: a new screen cannot be left out.
TEST(ViewFitTableTest, EveryRegisteredViewHasItsCase) {
    AppDelegate::registerViews();
    BoardPreview::registerView();
    std::set<std::string> registered;
    for (const auto& entry : *Vesk_Mgr_DynamicView::m_map_ViewCreateFunc) {
        registered.insert(entry.first);
    }
    Vesk_Mgr_DynamicView::release();
    std::set<std::string> listed;
    for (const ViewCase& c : viewCases()) {
        listed.insert(c.view);
    }
    EXPECT_EQ(listed, registered);
}

}  // namespace
}  // namespace orbis::test
