// Every registered view fits every frame: opened by name with a sample
// parameter of its own, in a phone's and a tablet's portrait frames and in
// two landscape frames, after its enter animation has ended, each shown
// label, button and picture lies inside the visible area and no label lies
// over another label or a button of the same view (tests/support/
// ScreenFit.h), except what the view places so on purpose, listed below
// with the reason. The play screen is also laid out on boards of 5 x 5 to
// 9 x 9 and in each kind of level.
//
// With ORBIS_SCREENSHOTS set, each case also leaves its picture there; with
// ORBIS_FIT_ITEMS set, it prints every shown item with its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AppDelegate.h"
#include "BoardPreview.h"
#include "GameData/DreamComponent.h"
#include "RegisteredViews.h"
#include "Scenes/Dream/DreamLoseLayer.h"
#include "Scenes/Dream/DreamPopup.h"
#include "Scenes/Pet/PetFeedLayer.h"
#include "Scenes/Pet/PetNode.h"
#include "Scenes/Pet/PetScene.h"
#include "Scenes/Pet/PetTalentPanel.h"
#include "Scenes/Social/AwardLayer.h"
#include "Scenes/Social/LadderClearingLayer.h"
#include "Scenes/Social/RankingListScene.h"
#include "UI/PopupFrame.h"
#include "UI/UpMenuLayer.h"
#include "Vesk/Vesk_UI_Helper.h"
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
#include "ui/Layout.h"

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
    {kOutlineEdges, {"bg_dream_", "", "the dream scene's picture rises from below the dream bar past the top edge"}},
    {}};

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
         {{{"play_bg_4.jpg", "",
            "the background covers the screen from 200 above the middle: it passes the top and sides"}},
          {}}},
        {"InviteFriendsLayer", "", {}},
        {"LadderClearingLayer", "120", {}},
        {"MapScene",
         "",
         {{}, {{"MapScene/Label \"", "", "the map scrolls its level numbers under the bars fixed over it"}}}},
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
    void beforeLaunch() override { Vesk_Mgr_DynamicView::registerType<BoardPreview>(); }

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
        if (std::getenv("ORBIS_FIT_ITEMS") != nullptr) {
            for (const ScreenFit::Item& item : items) {
                std::printf("  %s %s\n", item.path.c_str(), ScreenFit::describe(item.box).c_str());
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
        {"board5", "5", 5}, {"board6", "6", 6},    {"board7", "7", 7}, {"board8", "8", 8},    {"board9", "9", 9},
        {"time", "-1", 0},  {"dream", "dream", 0}, {"boss", "21", 0},  {"hidden", "12_1", 0}, {"tutorial", "1", 0},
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

// The wide-screen rules of the ladder screens, the pet house and feeding
// dialog and the dream popups, on two wide frames: a panel taller than its
// share of the height is scaled to exactly that share, a lower one keeps
// scale 1, and it stands that far below the middle. Below a currency bar
// the panel is also kept under the bar's bottom edge, which a wide screen
// leaves too little room for at the share: there only its scale's upper
// bound and the bar's edge are pinned.
struct WideRule {
    std::string view;
    std::string parameter;
    float share;  // of the height
    float drop;   // below the middle
    std::function<eng::Node*(Abs_Vesk_UI_View*)> content;
    std::function<const eng::Node*(Abs_Vesk_UI_View*)> bar;
};

void PrintTo(const WideRule& rule, std::ostream* out) { *out << rule.view << ":" << rule.parameter; }

template <class View>
std::function<eng::Node*(Abs_Vesk_UI_View*)> contentOf() {
    return [](Abs_Vesk_UI_View* view) -> eng::Node* {
        auto* typed = dynamic_cast<View*>(view);
        return typed != nullptr ? typed->getContentLayer() : nullptr;
    };
}

template <class View>
std::function<const eng::Node*(Abs_Vesk_UI_View*)> barOf() {
    return [](Abs_Vesk_UI_View* view) -> const eng::Node* {
        auto* typed = dynamic_cast<View*>(view);
        return typed != nullptr ? typed->getTopBar() : nullptr;
    };
}

const std::vector<WideRule>& wideRules() {
    static const std::vector<WideRule> rules = {
        {"RankingListScene", "", 0.92f, 10.0f, contentOf<RankingListScene>(), nullptr},
        {"LadderClearingLayer", "120", 0.9f, 0.0f, contentOf<LadderClearingLayer>(), nullptr},
        {"AwardLayer", "0", 0.9f, 0.0f, contentOf<AwardLayer>(), barOf<AwardLayer>()},
        {"PetFeedLayer", "1", 0.75f, 20.0f, contentOf<PetFeedLayer>(), nullptr},
        {"DreamEntranceLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
        {"DreamTargetLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
        {"DreamWinLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
        {"DreamOneLevelLoseLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
        {"DreamLoseLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), barOf<DreamLoseLayer>()},
        {"DreamQuitLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
        {"DreamClearingLayer", "", 0.85f, 0.0f, contentOf<DreamPopup>(), nullptr},
    };
    return rules;
}

const Frame kWideFrames[] = {{1280, 720}, {1024, 768}};

class WideRuleTest : public FitFixture, public ::testing::WithParamInterface<std::tuple<WideRule, Frame>> {
protected:
    WideRuleTest() : FitFixture(std::get<1>(GetParam())) {}
};

TEST_P(WideRuleTest, ThePanelTakesItsShareOfTheHeightBelowTheMiddle) {
    const WideRule& rule = std::get<0>(GetParam());
    Abs_Vesk_UI_View* view = open(rule.view, rule.parameter);
    ASSERT_NE(view, nullptr);
    eng::Node* content = rule.content(view);
    ASSERT_NE(content, nullptr);
    const eng::Size area = view->getContentSize();
    ASSERT_GT(area.width, area.height);
    const float panel = content->getContentSize().height;
    const float share = panel > rule.share * area.height ? rule.share * area.height / panel : 1.0f;
    const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(content));
    const eng::Node* bar = rule.bar ? rule.bar(view) : nullptr;
    if (bar == nullptr) {
        EXPECT_NEAR(content->getScaleY(), share, 1e-3f);
        EXPECT_NEAR(box.getMidX(), area.width / 2.0f, 0.5f);
        EXPECT_NEAR(box.getMidY(), area.height / 2.0f - rule.drop, 0.5f);
        return;
    }
    const eng::Rect barBox = Vesk_UI_Helper::getWorldToNodeBox(view, Vesk_UI_Helper::getNodeToWorldBox(bar));
    EXPECT_LE(content->getScaleY(), share + 1e-3f);
    EXPECT_NEAR(box.getMidX(), area.width / 2.0f, 0.5f);
    EXPECT_LE(box.getMaxY(), barBox.getMinY());
    EXPECT_GE(box.getMinY(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryWideRule, WideRuleTest,
                         ::testing::Combine(::testing::ValuesIn(wideRules()), ::testing::ValuesIn(kWideFrames)),
                         [](const ::testing::TestParamInfo<std::tuple<WideRule, Frame>>& param) {
                             return std::get<0>(param.param).view + "_" + frameName(std::get<1>(param.param));
                         });

// The feeding dialog's talent panel and the pet house's shelf on a wide
// screen: the panel in its column form against the right edge at scale
// 0.75 (less where 0.75 of its 650 length is taller than the screen),
// centred in height and 20 lower as far as the bottom lets it; the shelf
// across the middle, its first page of pets all on the screen below the
// currency bar.
class WidePetTest : public FitFixture, public ::testing::WithParamInterface<Frame> {
protected:
    WidePetTest() : FitFixture(GetParam()) {}
};

TEST_P(WidePetTest, TheTalentPanelStandsAgainstTheRightEdgeAndTheShelfUnderTheBar) {
    auto* feed = dynamic_cast<PetFeedLayer*>(open("PetFeedLayer", "1"));
    ASSERT_NE(feed, nullptr);
    PetTalentPanel* talents = feed->getTalentPanel();
    ASSERT_NE(talents, nullptr);
    const eng::Size area = feed->getContentSize();
    EXPECT_EQ(talents->getContentSize(), eng::Size(330.0f, 650.0f)) << "the column form";
    const float s = std::min(PetTalentPanel::kWideScale, area.height / 650.0f);
    EXPECT_NEAR(talents->getScale(), s, 1e-4f);
    const eng::Rect panel = Vesk_UI_Helper::getWorldToNodeBox(feed, Vesk_UI_Helper::getNodeToWorldBox(talents));
    EXPECT_NEAR(panel.getMaxX(), area.width, 0.5f);
    EXPECT_NEAR(panel.getMinY(), std::max(0.0f, (area.height - 650.0f * s) / 2.0f - 20.0f), 0.5f);

    auto* house = dynamic_cast<PetScene*>(open("PetScene", ""));
    ASSERT_NE(house, nullptr);
    eng::Layer* shelf = house->getShelf();
    ASSERT_NE(shelf, nullptr);
    const eng::Rect bar =
        Vesk_UI_Helper::getWorldToNodeBox(house, Vesk_UI_Helper::getNodeToWorldBox(house->getTopBar()));
    EXPECT_NEAR(shelf->getPositionX(), area.width / 2.0f, 0.5f);
    for (int tag = 1; tag <= PetScene::kPetsPerPage; ++tag) {
        SCOPED_TRACE(tag);
        PetNode* pet = house->getPetNode(tag);
        ASSERT_NE(pet, nullptr);
        const eng::Rect box = Vesk_UI_Helper::getWorldToNodeBox(house, PopupFrame::drawnWorldBox(pet));
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), area.width);
        EXPECT_GE(box.getMinY(), 0.0f);
        EXPECT_LE(box.getMaxY(), bar.getMinY() + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWideFrame, WidePetTest, ::testing::ValuesIn(kWideFrames),
                         [](const ::testing::TestParamInfo<Frame>& param) { return frameName(param.param); });

// The table holds every view the game and the host register, and only
// those: a new screen cannot be left out.
TEST(ViewFitTableTest, EveryRegisteredViewHasItsCase) {
    const std::vector<std::string> names = registeredViewNames();
    const std::set<std::string> registered(names.begin(), names.end());
    std::set<std::string> listed;
    for (const ViewCase& c : viewCases()) {
        listed.insert(c.view);
    }
    EXPECT_EQ(listed, registered);
}

}  // namespace
}  // namespace orbis::test
