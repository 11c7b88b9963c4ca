// The guide script read by position from small fixture files, one table per
// rule, and the lookups on the overlay's guide list.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Guide/GuideScene.h"
#include "GuideOverlayFixture.h"
#include "base/Log.h"
#include "support/TestSupport.h"

namespace {

// Reads the file as raw bytes, so white space and line ends reach the parser as they stand and the
// line numbers in its warnings match the file. A missing file is reported by name, but the
// function still returns, with an empty text, because an ASSERT can't be used in a function that
// returns a value.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/script/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GuideScriptTest : public ::testing::Test {
protected:
    // The capture is created after the common set-up and released before the common tear-down, so
    // it lives inside them and each test starts with its own counts.
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        m_log = std::make_unique<eng::LogCapture>();
    }
    void TearDown() override {
        m_log.reset();
        orbis::test::TestSupport::endTest();
    }

    std::vector<Guide> parse(const std::string& fixture) {
        return GuideScene::parseScript(fixtureText(fixture), fixture);
    }
    // Comparing the whole list of ids catches a guide that is missing, extra or out of place at
    // once, and a failure prints both lists.
    static std::vector<int> idsOf(const std::vector<Guide>& guides) {
        std::vector<int> ids;
        for (const Guide& guide : guides) {
            ids.push_back(guide.m_nId);
        }
        return ids;
    }
    int warnings() const { return m_log->count(eng::LogLevel::Warn); }
    eng::LogCapture& log() { return *m_log; }

private:
    std::unique_ptr<eng::LogCapture> m_log;
};

TEST_F(GuideScriptTest, GuidesStartAtTheFirstNewAndThenTakeEveryElementWhateverItsName) {
    const std::vector<Guide> guides = parse("root.xml");
    EXPECT_EQ(idsOf(guides), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_EQ(guides[1].m_nType, 1);
    EXPECT_EQ(guides[1].m_nCheckPoint, 4);
    // What stands before the first New is passed over silently; it is not counted as a refusal.
    EXPECT_EQ(warnings(), 0);
}

TEST_F(GuideScriptTest, GuideAndStepAttributesAreReadByPosition) {
    const std::vector<Guide> guides = parse("attributes.xml");
    struct Row {
        int id, type, checkpoint, done;
        bool shade, wait;
    };
    // 13 (no type) and 15 (its only step lacks the wait flag) are refused.
    const std::vector<Row> expected = {
        {5, 1, 7, 2, true, true},      // names of the attributes are not read
        {6, 0, 0, 0, true, false},     // checkpoint and done-at-start default to 0
        {0, 0, 0, 0, true, false},     // " 12" is not a number: 0
        {14, -1, 0, 0, false, false},  // "+14", "-1"; "x3" reads 0; "yes " is no flag
    };
    // The size has to match before the loop, which indexes both lists with the same i. The message
    // gives the ids that were read, to show which guide was lost or kept by mistake.
    ASSERT_EQ(guides.size(), expected.size()) << ::testing::PrintToString(idsOf(guides));
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        const Guide& guide = guides[i];
        SCOPED_TRACE("guide " + std::to_string(row.id));
        EXPECT_EQ(guide.m_nId, row.id);
        EXPECT_EQ(guide.m_nType, row.type);
        EXPECT_EQ(guide.m_nCheckPoint, row.checkpoint);
        EXPECT_EQ(guide.m_nDoneOnStart, row.done);
        ASSERT_EQ(guide.m_vNodes.size(), 1u);
        EXPECT_EQ(guide.m_vNodes[0].m_nStep, 1);
        EXPECT_EQ(guide.m_vNodes[0].m_bShade, row.shade);
        EXPECT_EQ(guide.m_vNodes[0].m_bWait, row.wait);
    }
    // One line for guide 13, and for guide 15 one for its step and one for
    // the guide left without steps; each names the file and line.
    EXPECT_EQ(warnings(), 3);
    // The number in the text is the line in the fixture, so adding or removing a line above these
    // elements in attributes.xml breaks both checks.
    EXPECT_TRUE(log().contains("attributes.xml line 7: a guide needs an id and a type, skipped"));
    EXPECT_TRUE(log().contains("attributes.xml line 9: a step needs an id, a dim flag and a wait flag, skipped"));
}

TEST_F(GuideScriptTest, AStepTakesElementNamesOrABoardThenPanelsThenImagesEachPlaceOnce) {
    const std::vector<Guide> guides = parse("parts.xml");
    ASSERT_EQ(guides.size(), 1u);
    const std::vector<Guide_Node>& steps = guides[0].m_vNodes;
    struct Row {
        const char* what;
        std::vector<std::string> names;
        bool board;
        size_t cells, panels, images;
    };
    // Each row is one step of the single guide, in file order: row i describes the step numbered i
    // + 1. A new row therefore needs a new step at the same place in parts.xml, and steps[3] and
    // steps[9] below are steps 4 and 10.
    const std::vector<Row> expected = {
        {"mengban then board: the board is neither text nor img", {"a", "b"}, false, 0, 0, 0},
        {"text first", {}, false, 0, 1, 0},
        {"img first", {}, false, 0, 0, 1},
        {"board with rectangles, text, img; a second img is ignored", {}, true, 2, 1, 1},
        {"a text after img is ignored", {"a"}, false, 0, 0, 1},
        {"another name first hides everything after it", {}, false, 0, 0, 0},
        {"no children", {}, false, 0, 0, 0},
        {"a second mengban stops the examination", {"a"}, false, 0, 0, 0},
        {"a board of three values is skipped, its text still read", {}, false, 0, 1, 0},
        {"a rectangle of three values is skipped", {}, true, 1, 0, 0},
        {"a mengban after img is ignored", {}, false, 0, 0, 1},
    };
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        const Guide_Node& step = steps[i];
        SCOPED_TRACE(row.what);
        EXPECT_EQ(step.m_nStep, static_cast<int>(i) + 1);
        EXPECT_EQ(step.m_vMaskNames, row.names);
        // Fatal on a mismatch, because the next lines read through the board pointer whenever the
        // row expects one.
        ASSERT_EQ(step.m_pBoard != nullptr, row.board);
        if (row.board) {
            EXPECT_EQ(step.m_pBoard->m_vCells.size(), row.cells);
        }
        EXPECT_EQ(step.m_vTexts.size(), row.panels);
        EXPECT_EQ(step.m_vImages.size(), row.images);
    }
    // The board of step 4, value by value, and its rectangles in order.
    const Guide_Board& board = *steps[3].m_pBoard;
    EXPECT_EQ(board.m_nTarget, 1);
    EXPECT_EQ(board.m_nPropId, 3);
    EXPECT_EQ(board.m_nSteps, 0);
    EXPECT_EQ(board.m_nSelectProp, 1);
    // The four values 2, 3, 4 and 1 all differ, so reading any two of them in the wrong order
    // would show. The second rectangle is told from the first by its height, 2 against 1.
    EXPECT_EQ(board.m_vCells[0].m_nX, 2);
    EXPECT_EQ(board.m_vCells[0].m_nY, 3);
    EXPECT_EQ(board.m_vCells[0].m_nW, 4);
    EXPECT_EQ(board.m_vCells[0].m_nH, 1);
    EXPECT_EQ(board.m_vCells[1].m_nH, 2);
    EXPECT_EQ(steps[3].m_vImages[0].m_sImage, "pic");
    // Step 10 has one good and one short rectangle. The one left starts at column 5, which proves
    // that the right one was dropped while the board itself stayed.
    EXPECT_EQ(steps[9].m_pBoard->m_vCells[0].m_nX, 5);
    // The short board and the short rectangle.
    EXPECT_EQ(warnings(), 2);
}

TEST_F(GuideScriptTest, PanelsTakeTheirSixValuesByPosition) {
    const std::vector<Guide> guides = parse("values.xml");
    ASSERT_EQ(guides.size(), 1u);
    const std::vector<Guide_Text>& panels = guides[0].m_vNodes[0].m_vTexts;
    struct Row {
        const char* what;
        float px, lx, py, ly, p1, p2;
        const char* text;
        const char* button;
        bool hasButton;
    };
    // The third panel (five children) is skipped.
    const std::vector<Row> expected = {
        {"one number each: landscape 0", 40, 0, 70, 0, 1.5f, -2, "key_a", "0", false},
        {"pairs; a button key missing from the strings", 30, 60, 10, 20, 0, 0, "key_b", "key_missing", true},
        {"texts that are no numbers read 0; empty keys", 0, 0, 0, 0, 0, 0, "", "", true},
    };
    ASSERT_EQ(panels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        const Guide_Text& panel = panels[i];
        SCOPED_TRACE(row.what);
        // Places are whole numbers that a float holds exactly, so plain equality will do; the two
        // parameters may have fractions and are compared with a tolerance.
        EXPECT_EQ(panel.m_fPortraitX, row.px);
        EXPECT_EQ(panel.m_fLandscapeX, row.lx);
        EXPECT_EQ(panel.m_fPortraitY, row.py);
        EXPECT_EQ(panel.m_fLandscapeY, row.ly);
        EXPECT_FLOAT_EQ(panel.m_fParam1, row.p1);
        EXPECT_FLOAT_EQ(panel.m_fParam2, row.p2);
        EXPECT_EQ(panel.m_sText, row.text);
        EXPECT_EQ(panel.m_sButton, row.button);
        EXPECT_EQ(panel.hasButton(), row.hasButton);
    }
}

TEST_F(GuideScriptTest, ImagesTakeKindNamePositionsAndACellOrAnElement) {
    const std::vector<Guide> guides = parse("values.xml");
    ASSERT_EQ(guides.size(), 1u);
    const std::vector<Guide_Image>& images = guides[0].m_vNodes[0].m_vImages;
    struct Row {
        const char* name;
        int kind, px, lx, py, ly, cellX, cellY;
        const char* mask;
    };
    // "no_row" (board_x without the row after it), "no_kind" and "no_y"
    // are skipped.
    const std::vector<Row> expected = {
        {"cell", 0, 1, 2, 3, 4, 3, 5, ""},
        {"masked", 1, 7, 0, 8, 0, -1, -1, "btn"},
        {"other", 2, -7, 0, -8, 0, -1, -1, ""},  // an element of another name is ignored
        {"plain", 3, 1, 0, 2, 0, -1, -1, ""},
    };
    ASSERT_EQ(images.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        const Guide_Image& image = images[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(image.m_sImage, row.name);
        EXPECT_EQ(image.m_nKind, row.kind);
        EXPECT_EQ(image.m_nPortraitX, row.px);
        EXPECT_EQ(image.m_nLandscapeX, row.lx);
        EXPECT_EQ(image.m_nPortraitY, row.py);
        EXPECT_EQ(image.m_nLandscapeY, row.ly);
        EXPECT_EQ(image.m_nCellX, row.cellX);
        EXPECT_EQ(image.m_nCellY, row.cellY);
        EXPECT_EQ(image.m_sMaskName, row.mask);
    }
    // The short panel and the three short images.
    EXPECT_EQ(warnings(), 4);
}

TEST_F(GuideScriptTest, AGuideIsKeptOnlyWhenItsStepsAreNumberedOneToTheirCount) {
    const std::vector<Guide> guides = parse("ids.xml");
    // 3 (1, 3), 4 (1, 1), 5 (no steps) and 6 (1, 3 once its bad step is
    // skipped) could never be played to their end.
    EXPECT_EQ(idsOf(guides), (std::vector<int>{1, 2, 7}));
    // The rule is that steps 1 to n each occur once when there are n of them. Steps 1 and 3 make a
    // count of 2 with step 2 missing, and 1 and 1 repeat a number, so both guides go. The order in
    // the file is free: guide 2 stays although it opens with step 2, so a step has to be found by
    // its number and not by its index.
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_EQ(guides[1].m_vNodes[0].m_nStep, 2);  // file order is kept
    EXPECT_EQ(guides[2].m_vNodes.size(), 1u);
    // Guide 6 accounts for two of these lines: one for its bad step and one for the guide itself,
    // which no longer has a full set of steps.
    EXPECT_EQ(warnings(), 6);  // four guides, two steps
}

TEST_F(GuideScriptTest, AFileThatDoesNotParseGivesNoGuidesAndOneLine) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", "<R><New id=\"1\" type=\"0\"><S id=\"1\" shade=\"0\" wait=\"0\">"},
        {"empty", ""},
        {"not xml", "guides: 1, 2, 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the lines of the case before, so that the count of exactly one error holds for
        // this text alone.
        log().clear();
        EXPECT_TRUE(GuideScene::parseScript(c.text, "guide.xml").empty());
        EXPECT_EQ(log().count(eng::LogLevel::Error), 1);
        EXPECT_TRUE(log().contains("load guide.xml failure! xml error id"));
    }
    log().clear();
    // A script that parses but has no New is not an error: the result is just as empty, yet
    // nothing is logged.
    EXPECT_TRUE(GuideScene::parseScript("<R><Old/></R>", "guide.xml").empty());
    EXPECT_EQ(log().lineCount(), 0);
}

// The lookups, on an overlay that read its script from the writable
// directory (which the file lookup searches first).
class GuideLookupTest : public GuideOverlayTest {};

TEST_F(GuideLookupTest, LookupsFindTheFirstMatchInFileOrder) {
    // The script has to be in place before makeOverlay, because the overlay reads it while it is
    // being created.
    writeScript(fixtureText("lookups.xml"));
    makeOverlay();
    const std::vector<Guide>& guides = overlay->getGuides();
    ASSERT_EQ(guides.size(), 4u);
    // The lookups are compared by address with the elements of the overlay's list: they must
    // return the stored guide or step itself, so a copy with equal values would fail.
    const Guide* first = &guides[0];
    const Guide* levelGuide = &guides[1];

    EXPECT_EQ(overlay->getGuideById(1), first);
    EXPECT_EQ(overlay->getGuideById(3), &guides[3]);
    EXPECT_EQ(overlay->getGuideById(9), nullptr);
    // Only the first guide with the id is counted: it has two steps, although a later guide shares
    // id 1. An unknown id gives 0.
    EXPECT_EQ(overlay->getGuideStepCount(1), 2);
    EXPECT_EQ(overlay->getGuideStepCount(9), 0);
    // Level guides only: the first guide of checkpoint 4 is of type 1.
    EXPECT_EQ(overlay->getGuideByMapId(4), levelGuide);
    EXPECT_EQ(overlay->getGuideByMapId(3), nullptr);
    // By guide, and by guide id across every guide of that id.
    EXPECT_EQ(overlay->getGuideNode(overlay->getGuideById(1), 2), &first->m_vNodes[1]);
    // Given a guide, the search stays inside it, so step 3 is not found in the first guide, which
    // has two steps. A null guide is accepted and gives null, so the result of a failed lookup can
    // be passed straight on.
    EXPECT_EQ(overlay->getGuideNode(overlay->getGuideById(1), 3), nullptr);
    EXPECT_EQ(overlay->getGuideNode(nullptr, 1), nullptr);
    EXPECT_EQ(overlay->getGuideNode(1, 1), &first->m_vNodes[0]);
    // Given an id, the search goes on to the next guide with that id when the first lacks the
    // step: step 1 comes from the first guide, step 3 from the level guide, and step 4 is in
    // neither.
    EXPECT_EQ(overlay->getGuideNode(1, 3), &levelGuide->m_vNodes[2]);
    EXPECT_EQ(overlay->getGuideNode(1, 4), nullptr);
}

}  // namespace
