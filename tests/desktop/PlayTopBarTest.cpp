// The play screen's top bar on a portrait phone, in the real host, on every
// board side the levels can have (5 x 5 to 9 x 9) and in every kind of
// level (moves, the timed ladder, dream, boss, hidden): once the level is
// open for the player, every title and number the bar shows is drawn, lies
// on the screen, and no other drawn node lies over its box in the frame's
// draw records. ORBIS_SCREENSHOTS=<folder> keeps each frame as
// topbar_<case>.png.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "DrawnBoxes.h"
#include "InProcessHost.h"
#include "GameData/GameData.h"
#include "GameLogic/PlayScene/GameView_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"
#include "Guide/GuideScene.h"
#include "Vesk/Abs_Vesk_UI_View.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "core/Director.h"
#include "core/InputInjector.h"
#include "core/Renderer.h"
#include "support/GameTestSupport.h"
#include "ui/Helper.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

namespace orbis {
namespace {

// The texts of the bar, by widget name, in both its layouts.
const char* const kLabels[] = {"MovesTitle",        "MovesLabel", "CountDownLabel", "ScoreText",
                               "CurrentScoreLabel", "GoalTitle",  "ScoreGoalLabel", "PieceGoalLabel"};

struct Case {
    const char* name;
    const char* parameter;           // of GameView_Play
    bool table;                      // the level table of tests/desktop/fixtures/hud_levels.levels
    const char* frame;               // WxH
    std::vector<std::string> shown;  // labels that must be drawn
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kMoves = {"MovesTitle", "MovesLabel", "ScoreText", "CurrentScoreLabel", "GoalTitle"};

std::vector<std::string> with(std::vector<std::string> labels, const std::string& more) {
    labels.push_back(more);
    return labels;
}

class PlayTopBarTest : public InProcessHostTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        InProcessHostTest::SetUp();
        std::filesystem::create_directories(m_dir / "game_cfg");
        if (GetParam().table) {
            std::filesystem::copy_file(ORBIS_HUD_LEVELS_DB, m_dir / "game_cfg" / "map.db");
        }
        m_options.seed = 3;
        m_options.viewName = GameView_Play::kViewName;
        m_options.viewParameter = GetParam().parameter;
        m_options.screenshot = (m_dir / "shot.png").string();
        ASSERT_TRUE(HostOptions::parseFrameSize(GetParam().frame, &m_options.frameWidth, &m_options.frameHeight));
    }

    // The level open for the player: the HUD in, the start step done, no
    // tutorial and no goal intro over it.
    static bool open() {
        GameView_Play* play = playScreen();
        return play != nullptr && play->getUIState() == 1 && play->getStartTipsState() == 1 &&
               play->getChessboard() != nullptr && play->getChessboard()->isPlayerOperatingMode() &&
               !GameData::getInstance()->m_bGuideRunning &&
               Vesk_Mgr_DynamicView::getViewWithViewType("DreamTargetLayer") == nullptr;
    }
    // What stands between the player and the open level goes: a tutorial
    // is stepped through to its end, the dream goal intro is continued.
    static void clearTheWay() {
        if (GameData::getInstance()->m_bGuideRunning) {
            GuideScene::changeStepGuide();
        }
        if (Abs_Vesk_UI_View* intro = Vesk_Mgr_DynamicView::getViewWithViewType("DreamTargetLayer")) {
            auto* button = eng::ui::Helper::seekWidgetByName(intro, "ContinueButton");
            if (button != nullptr && button->isVisible()) {
                const eng::Size size = button->getContentSize();
                eng::Director::getInstance()->getInputInjector()->tap(
                    button->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
            }
        }
    }
};

TEST_P(PlayTopBarTest, EveryTitleAndNumberIsDrawnOnScreenWithNothingOverIt) {
    DesktopHost host(m_options);
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(stepUntil(
        host,
        [] {
            clearTheWay();
            return open();
        },
        3600))
        << "the level did not open for the player";
    // The bar's numbers finish their pulses; the dream bar fades in.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(host.step());
    GameWidget_TopBox* bar = playScreen()->getTopBox();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getRoot(), nullptr);
    const std::vector<eng::DrawRecord>& records = eng::Director::getInstance()->getRenderer()->getDrawRecords();
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Size frame = eng::Director::getInstance()->getVisibleSize();
    const eng::Rect screen(origin.x, origin.y, frame.width, frame.height);

    std::set<std::string> drawn;
    for (const char* name : kLabels) {
        eng::ui::Widget* label = eng::ui::Helper::seekWidgetByName(bar->getRoot(), name);
        if (label == nullptr || !drawn::shows(label)) {
            continue;
        }
        std::set<const void*> own;
        drawn::subtree(label, own);
        for (size_t i = 0; i < records.size(); ++i) {
            const eng::DrawRecord& mine = records[i];
            if (own.count(mine.source) == 0 || mine.opacity == 0) {
                continue;
            }
            drawn.insert(name);
            const eng::Rect box = drawn::box(mine);
            EXPECT_TRUE(box.equals(mine.worldRect) && screen.containsPoint(box.origin) &&
                        screen.containsPoint(eng::Vec2(box.getMaxX(), box.getMaxY())))
                << name << " is cut: " << drawn::describe(mine);
            for (size_t j = i + 1; j < records.size(); ++j) {
                const eng::DrawRecord& other = records[j];
                if (drawn::drawsNothing(other) || own.count(other.source) > 0) {
                    continue;
                }
                EXPECT_FALSE(drawn::overlaps(box, drawn::box(other)))
                    << name << " " << drawn::describe(mine) << " lies under " << drawn::describe(other);
            }
        }
    }
    for (const std::string& name : GetParam().shown) {
        EXPECT_EQ(drawn.count(name), 1u) << name << " is not drawn";
    }
    EXPECT_EQ(host.finish(), 0);
    if (const char* keep = std::getenv("ORBIS_SCREENSHOTS")) {
        std::filesystem::copy_file(m_options.screenshot,
                                   std::filesystem::path(keep) / ("topbar_" + std::string(GetParam().name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BoardsAndModes, PlayTopBarTest,
    ::testing::Values(
        // The sample levels: 7 x 7 with a score goal under its tutorial
        // and with item goals, 8 x 8 with a score goal, 9 x 9 with an item
        // goal, a boss level, a hidden level, the ladder and a dream level.
        Case{"level1_7x7", "1", false, "720x1280", with(kMoves, "ScoreGoalLabel")},
        Case{"level2_7x7", "2", false, "720x1280", with(kMoves, "PieceGoalLabel")},
        Case{"level3_8x8", "3", false, "720x1280", with(kMoves, "ScoreGoalLabel")},
        Case{"level4_9x9", "4", false, "720x1280", with(kMoves, "PieceGoalLabel")},
        Case{"boss_9x9", "21", false, "720x1280", with(kMoves, "ScoreGoalLabel")},
        Case{"hidden_9x9",
             "5_1",
             false,
             "720x1280",
             {"CountDownLabel", "ScoreText", "CurrentScoreLabel", "GoalTitle", "ScoreGoalLabel"}},
        Case{"ladder_9x9", "-1", false, "720x1280", {"CountDownLabel", "ScoreText", "CurrentScoreLabel"}},
        Case{"dream", "dream", false, "720x1280", {"MovesTitle", "MovesLabel", "PieceGoalLabel"}},
        // The sides no sample level has, from a resource update's table.
        Case{"table_5x5_score", "1", true, "720x1280", with(kMoves, "ScoreGoalLabel")},
        Case{"table_6x6_items", "2", true, "720x1280", with(kMoves, "PieceGoalLabel")},
        Case{"table_5x5_items", "3", true, "720x1280", with(kMoves, "PieceGoalLabel")},
        Case{"table_6x6_score", "4", true, "720x1280", with(kMoves, "ScoreGoalLabel")},
        // A wider and a narrower portrait frame.
        Case{"level2_7x7_3to4", "2", false, "768x1024", with(kMoves, "PieceGoalLabel")},
        Case{"table_5x5_tall", "1", true, "720x1560", with(kMoves, "ScoreGoalLabel")}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orbis
