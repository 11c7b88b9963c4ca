// One cell's removal on the board view (covers, grounds, jewels, sweetie,
// step and time pieces, dream goals), its score popup and pet energy, the
// obstacle effects and the announcement of added moves or seconds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/PetData.h"
#include "GameLogic/GameMode/GameModel_Codes.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "RoundPlaybackFixture.h"
#include "object/RefPtr.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/ArmatureDataManager.h"
#include "render/ParticleSystemQuad.h"
#include "render/Sprite.h"
#include "ui/TextBMFont.h"

namespace {

using Order = Abs_ChessGame_Widget_Chessboard;

// Tolerance in seconds for the time at which a notification was posted. With an expected 0.5,
// times from 0.488 to 0.512 pass.
constexpr double kSlack = 0.012;

// The last line is row y = 0 and the first is y = 3, with x counted from the left. So (0, 3) is a
// 1, (2, 3) is a 3 and (1, 1) is a 4, which is what the tests below rely on when they pick a cell
// by its type.
const char* const kPlainBoard = R"(
    1 2 3 4
    2 3 4 5
    3 4 5 6
    4 5 6 1
)";

// Adds to the playback fixture a way to put a cell into the state that runc_removeItem expects,
// and ways to look at the effects that the call leaves on the board view.
class CellEffectsTest : public RoundPlaybackTest {
protected:
    // The cell is being removed with this much score to give.
    void markRemoved(int x, int y, int jewelScore = 0) {
        // Prepares the model alone; nothing is drawn or scored until runc_removeItem is called for
        // the cell. The multiplier of 1 makes the score given equal to jewelScore, so 60 in gives
        // 60 on the board. The score is stored in 16 bits, so values above 65535 would wrap.
        GameModel_ChessCell* cell = m_board.getCellInfo(x, y);
        cell->m_item.m_nRemoveStatus = 1;
        cell->m_score.m_nMultiplier = 1;
        cell->m_score.m_nJewelScore = static_cast<uint16_t>(jewelScore);
    }
    // The board view's own children of a kind (effects added to it).
    template <class T>
    std::vector<T*> effects() const {
        // Looks at direct children and keeps their order, so an effect nested inside a piece is
        // not found. The cast also accepts classes derived from T.
        std::vector<T*> found;
        for (eng::Node* child : m_pView->getChildren()) {
            if (auto* node = dynamic_cast<T*>(child)) found.push_back(node);
        }
        return found;
    }
    std::vector<std::string> effectArmatures() const {
        std::vector<std::string> names;
        for (eng::Armature* armature : effects<eng::Armature>()) {
            // Joins the armature and its movement, as in "play_fx_ex_1:ex_1_1", so that one
            // comparison covers which effect is shown, at which stage and in what order.
            names.push_back(armature->getArmatureName() + ":" + armature->getAnimation()->getCurrentMovementID());
        }
        return names;
    }
    void owns(int petId, bool secondTalent) { usePet(petId, secondTalent); }
};

// Follows one jewel through the removal: what happens in the call itself, then how the effects
// leave one after another. The cell (1, 1) holds a 4.
TEST_F(CellEffectsTest, AJewelBurstsScoresAndReportsItsColour) {
    ASSERT_TRUE(start(kPlainBoard));
    m_board.m_nMapId = 12;
    markRemoved(1, 1, 60);
    GameWidget_ChessPiece* jewel = piece(1, 1);
    // The removal takes the jewel off the view, which could free it. This reference keeps it alive
    // so that its parent and tag can still be read.
    eng::RefPtr<eng::Node> held(jewel);
    m_pView->runc_removeItem(1, 1);
    EXPECT_EQ(nullptr, jewel->getParent());
    EXPECT_EQ(0, jewel->getTag());
    EXPECT_EQ(std::vector<std::string>{"play_fx_ex_1:ex_1_1"}, effectArmatures());
    ASSERT_EQ(1u, effects<eng::ParticleSystemQuad>().size());
    EXPECT_EQ(1u, effectTimes("fx_12").size());
    EXPECT_EQ(60u, m_board.m_nScore);
    // The popup: the score in the bitmap font, rising and fading.
    std::vector<eng::ui::TextBMFont*> popups = effects<eng::ui::TextBMFont>();
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("60", popups[0]->getString());
    EXPECT_EQ(3, popups[0]->getLocalZOrder());
    EXPECT_FLOAT_EQ(0.85f, popups[0]->getScale());
    EXPECT_EQ(m_pView->getItemPos(1, 1), popups[0]->getPosition());
    // The second number is the map id and the last one the removed type, here 12 and 4.
    EXPECT_EQ((std::vector<std::string>{"2_12_1_4"}), taskCodes());
    // The list is indexed by jewel type minus one, so a 4 is counted in the fourth place.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 0, 0}), jewelAchievements());
    // The clock stands at 0.51 s here, then at 0.81 s and 1.01 s. The burst goes first, then the
    // popup, then the particles, and the particles are checked to outlive the burst.
    runFor(0.51);
    EXPECT_TRUE(effectArmatures().empty());
    EXPECT_EQ(1u, effects<eng::ParticleSystemQuad>().size());
    runFor(0.3);
    EXPECT_TRUE(effects<eng::ui::TextBMFont>().empty());
    runFor(0.2);
    EXPECT_TRUE(effects<eng::ParticleSystemQuad>().empty());
}

// A hit on a covered cell is taken by the cover: the jewel keeps its node and counts for no
// achievement, yet the cell's score is still given. The task report depends on whether the cover
// is gone after the hit.
TEST_F(CellEffectsTest, AJewelUnderALockedCoverStaysAndOnlyTheHitThatClearsTheCoverIsReported) {
    const struct {
        const char* what;
        int coverMax;
        std::vector<std::string> reports;
        bool nodeAfter;  // a cover is still drawn, at its next stage
    } cases[] = {
        {"the last hit clears it", 0, {}, false},
        {"a cover that holds one more hit", 1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a board view of its own. The old one is taken off and the pointer
        // cleared before start builds the next; the progress and recorded task codes are cleared
        // too, so that one case's reports are not counted in the next.
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        GameData::getInstance()->clearProgressState();
        m_vTaskCodes.clear();
        ASSERT_TRUE(start("1+k 2\n3 4"));
        m_board.m_nMapId = 5;
        // This is what the cover can still take: at 0 the hit finishes it and its node goes, at 1
        // a node remains in the sky layer.
        m_board.getCellInfo(0, 1)->m_sky.m_nMax = static_cast<uint8_t>(c.coverMax);
        markRemoved(0, 1, 20);
        GameWidget_ChessPiece* jewel = piece(0, 1);
        m_pView->runc_removeItem(0, 1);
        // Comparing the pointer, not just testing for null, shows that the jewel was neither
        // removed nor replaced by a new node.
        EXPECT_EQ(jewel, piece(0, 1));
        EXPECT_EQ(20u, m_board.m_nScore);
        EXPECT_EQ(std::vector<std::string>{"play_fx_11:fx_11_1"}, effectArmatures());
        EXPECT_EQ(1u, effectTimes("fx_32").size());
        EXPECT_EQ(c.nodeAfter, m_pView->getItem(0, 1, Order::ORDER_SKY) != nullptr);
        const std::vector<std::string> reported = taskCodes();
        // The code ends in 11, the cover's type, and not in 1, the type of the jewel underneath.
        EXPECT_EQ(c.coverMax == 0 ? std::vector<std::string>{"2_5_1_11"} : std::vector<std::string>{}, reported);
        EXPECT_EQ(std::vector<int>(6, 0), jewelAchievements());
        // No pet energy for a piece that stays.
        EXPECT_TRUE(posts(GameWidget_Chessboard::s_szAddPetEnergy).empty());
    }
}

// Without a cover, one hit reaches both layers. The jewel is handled before the ground, and the
// order shows in the task codes (1, then 16) as well as in the effects. The achievement list
// counts the jewel and has no entry for the ground.
TEST_F(CellEffectsTest, AJewelOnAGroundReportsBothAndTheGroundShowsItsNextStage) {
    ASSERT_TRUE(start("1+g 2\n3 4"));
    m_board.m_nMapId = 9;
    m_board.getCellInfo(0, 1)->m_ground.m_nMax = 2;  // two hits
    markRemoved(0, 1);
    m_pView->runc_removeItem(0, 1);
    EXPECT_EQ((std::vector<std::string>{"2_9_1_1", "2_9_1_16"}), taskCodes());
    EXPECT_EQ((std::vector<int>{1, 0, 0, 0, 0, 0}), jewelAchievements());
    // A ground effect has no sound.
    EXPECT_EQ((std::vector<std::string>{"play_fx_ex_1:ex_1_1", "play_fx_16:fx_16_1"}), effectArmatures());
    EXPECT_TRUE(effectTimes("fx_7").empty());
    EXPECT_NE(nullptr, m_pView->getItem(0, 1, Order::ORDER_GROUND));
}

// The removed piece is a 1, so pet 1 has its colour and pet 2 does not. The base is 5 for the
// pet's own colour and 1 for another. The talent and a dream level each double it, but not
// together: 5 becomes 10 with either one and stays 10 with both.
TEST_F(CellEffectsTest, PetEnergyByColourTalentAndDreamLevel) {
    const struct {
        const char* what;
        int petId;
        bool talent;
        bool dream;
        // The pet id and the energy, the latter written with six decimals. The text is compared as
        // it is, so a change of number format fails here too.
        const char* payload;
    } cases[] = {
        {"the pet's colour", 1, false, false, "1,5.000000"},
        {"the pet's colour with its second talent", 1, true, false, "1,10.000000"},
        {"the pet's colour on a dream level", 1, false, true, "1,10.000000"},
        {"talent and dream level", 1, true, true, "1,10.000000"},
        {"another colour", 2, false, false, "2,1.000000"},
        {"another colour with the talent", 2, true, false, "2,2.000000"},
        {"another colour on a dream level", 2, false, true, "2,2.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        owns(c.petId, c.talent);
        ASSERT_TRUE(start(kPlainBoard));
        m_board.m_bDream = c.dream;
        // The jump needs a target, so a mouth point is set in all cases; the number of jumps then
        // depends on the colour alone.
        m_pView->setPetMouthPoint({eng::Vec2(10, 500)});
        markRemoved(0, 3, 10);
        m_pView->runc_removeItem(0, 3);
        EXPECT_EQ(std::vector<std::string>{c.payload}, payloads(GameWidget_Chessboard::s_szAddPetEnergy));
        // The pet's own colour jumps to its mouth.
        const std::vector<eng::Sprite*> jumps = effects<eng::Sprite>();
        EXPECT_EQ(c.petId == 1 ? 1u : 0u, jumps.size());
        // On a dream level nothing is scored here, and no popup shows.
        EXPECT_EQ(c.dream ? 0u : 10u, m_board.m_nScore);
        EXPECT_EQ(c.dream ? 0u : 1u, effects<eng::ui::TextBMFont>().size());
        if (!jumps.empty()) {
            // The jump must be over and its sprite gone within 0.81 s.
            runFor(0.81, kCoarse);
            EXPECT_TRUE(effects<eng::Sprite>().empty());
        }
    }
}

// The mouth point is needed for the drawing alone. Without one the sprite is skipped, but the
// energy of 5 must still be posted, or the pet would charge differently depending on the layout.
TEST_F(CellEffectsTest, APetJumpWithoutAMouthPointIsLeftOutAndTheEnergyStillComes) {
    owns(1, false);
    ASSERT_TRUE(start(kPlainBoard));
    markRemoved(0, 3);
    m_pView->runc_removeItem(0, 3);
    EXPECT_TRUE(effects<eng::Sprite>().empty());
    EXPECT_EQ(std::vector<std::string>{"1,5.000000"}, payloads(GameWidget_Chessboard::s_szAddPetEnergy));
}

// The piece still leaves the board on a trial board. What falls away is everything that counts:
// the score of 30, its notification and popup, and the energy.
TEST_F(CellEffectsTest, ThePetTrialBoardScoresNothingAndChargesNoPet) {
    owns(1, false);
    ASSERT_TRUE(start(kPlainBoard));
    m_board.m_bPetTrial = true;
    markRemoved(0, 3, 30);
    m_pView->runc_removeItem(0, 3);
    EXPECT_EQ(nullptr, piece(0, 3));
    EXPECT_EQ(0u, m_board.m_nScore);
    EXPECT_TRUE(posts("notify_chessboard_score_change").empty());
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szAddPetEnergy).empty());
    EXPECT_TRUE(effects<eng::ui::TextBMFont>().empty());
}

TEST_F(CellEffectsTest, NothingHappensForAKeptPivotOrACellWithoutAPiece) {
    ASSERT_TRUE(start(kPlainBoard));
    markRemoved(1, 1, 10);
    // The delete mode outranks the remove status: the cell is marked as removed and has a score to
    // give, but its piece stays and nothing is scored.
    m_board.getCellInfo(1, 1)->m_item.m_nDeleteMode = DELETE_KEPT;
    m_pView->runc_removeItem(1, 1);
    EXPECT_NE(nullptr, piece(1, 1));
    markRemoved(2, 2, 10);
    // Takes away the drawn piece while the model cell stays marked. The removal must then stop
    // before scoring, since it finds no node to work on.
    m_pView->removeItem(2, 2, Order::ORDER_PIECE);
    m_pView->runc_removeItem(2, 2);
    EXPECT_EQ(0u, m_board.m_nScore);
    EXPECT_TRUE(taskCodes().empty());
    EXPECT_TRUE(effectArmatures().empty());
}

// A sweetie piece (12) over its target box, on a ground it never hits.
const char* const kSweetieBoard = R"(
    12+g 2
    3    4
)";

// Both nodes fly for 1.8 s, and the goal change is posted on arrival, not on removal. Without a
// goal point the same timing applies, but the nodes end where they started and no burst is shown.
TEST_F(CellEffectsTest, ASweetiePieceAndItsBoxFlyToTheFirstGoalAndTheGoalChangesOnArrival) {
    for (const bool withGoal : {true, false}) {
        SCOPED_TRACE(withGoal ? "with a goal icon" : "without a goal icon: they stay in place");
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        GameData::getInstance()->clearProgressState();
        m_vTaskCodes.clear();
        ASSERT_TRUE(start(kSweetieBoard));
        m_board.m_vSweetieTargetCells = {0, 1};
        // The box is built from the target cells, so these must be set first, and the view must
        // already exist from start.
        m_pView->add_SweetieTargetBox();
        m_board.m_nMapId = 4;
        const eng::Vec2 goal(400, 600);
        if (withGoal) m_pView->setChessGoalPoint({goal});
        eng::Node* sweetie = piece(0, 1);
        eng::Node* box = m_pView->getItem(0, 1, Order::ORDER_SWEETIE_TARGET);
        ASSERT_NE(nullptr, box);
        // Both nodes are removed from the view on arrival. The references keep them alive so that
        // their parent and final position can be read afterwards.
        eng::RefPtr<eng::Node> heldPiece(sweetie);
        eng::RefPtr<eng::Node> heldBox(box);
        const eng::Vec2 start = sweetie->getPosition();
        markRemoved(0, 1);
        m_pView->runc_removeItem(0, 1);
        EXPECT_EQ(1u, effectTimes("fx_33").size());
        // The flying nodes are lifted above the board, the piece one step over its box.
        EXPECT_EQ(101, sweetie->getLocalZOrder());
        EXPECT_EQ(100, box->getLocalZOrder());
        // The cell counts as empty from the start of the flight, although the node is still on the
        // view until it arrives.
        EXPECT_EQ(nullptr, piece(0, 1));
        EXPECT_EQ((std::vector<std::string>{"2_4_1_12"}), taskCodes());
        // The ground stays as it was.
        EXPECT_TRUE(m_board.getCellInfo(0, 1)->m_ground.isLock());
        EXPECT_NE(nullptr, m_pView->getItem(0, 1, Order::ORDER_GROUND));
        // Brackets the second sound: silent at 0.89 s and heard by 0.91 s, half way through the
        // flight.
        runFor(0.89);
        EXPECT_TRUE(effectTimes("fx_34").empty());
        runFor(0.02);
        // Once per flying node: the piece, the box and the trail.
        EXPECT_EQ(3u, effectTimes("fx_34").size());
        // Runs to 1.78 s by the clock rather than by adding up the earlier runs, so that frame
        // rounding does not build up. The next 0.04 s then spans the arrival at 1.8 s.
        runFor(1.8 - now() - 0.02);
        EXPECT_TRUE(posts(GameWidget_Chessboard::s_szGoalChange).empty());
        EXPECT_NE(nullptr, sweetie->getParent());
        runFor(0.04);
        ASSERT_EQ(1u, posts(GameWidget_Chessboard::s_szGoalChange).size());
        EXPECT_NEAR(1.8, posts(GameWidget_Chessboard::s_szGoalChange)[0].time, kSlack);
        EXPECT_EQ(nullptr, sweetie->getParent());
        EXPECT_EQ(nullptr, box->getParent());
        EXPECT_EQ(withGoal ? goal : start, sweetie->getPosition());
        // The burst at the goal icon, when there is one.
        EXPECT_EQ(withGoal ? 1u : 0u, effects<eng::ParticleSystemQuad>().size());
    }
}

// The moves are added to the model at removal, while the label changes when the pieces arrive.
// Removals close together are gathered into one announcement.
TEST_F(CellEffectsTest, TwoStepPiecesAddTheirMovesAtOnceAndAreAnnouncedOnce) {
    // Pieces of 3 moves each at (0, 1) and (1, 1).
    ASSERT_TRUE(start("23 23\n1 2"));
    // For this piece the special value is the number of moves it gives.
    m_board.getCellInfo(0, 1)->m_item.m_nSpecial = 3;
    m_board.getCellInfo(1, 1)->m_item.m_nSpecial = 3;
    const eng::Vec2 label(100, 700);
    m_pView->setMoveStepLabelPoint(label);
    const int before = m_board.getPlaySteps();
    eng::Node* first = piece(0, 1);
    eng::Node* second = piece(1, 1);
    eng::RefPtr<eng::Node> heldFirst(first);
    eng::RefPtr<eng::Node> heldSecond(second);
    markRemoved(0, 1);
    m_pView->runc_removeItem(0, 1);
    EXPECT_EQ(before + 3, m_board.getPlaySteps());
    EXPECT_EQ(0, first->getTag());
    // The second piece is removed 0.2 s after the first, which is before the announcement at 0.5
    // s, so its moves still join the same sum.
    runFor(0.2);
    EXPECT_EQ(11, first->getLocalZOrder());
    markRemoved(1, 1);
    m_pView->runc_removeItem(1, 1);
    EXPECT_EQ(before + 6, m_board.getPlaySteps());
    EXPECT_EQ(6, m_pView->getAddedSteps());
    // The clock reaches 0.8 s, past the announcement at 0.5 s and both arrivals: 0 + 0.5 for the
    // first piece and 0.2 + 0.5 = 0.7 s for the second.
    runFor(0.6);
    const std::vector<Post> shown = posts(GameWidget_Chessboard::s_szShowStepChange);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("+6", shown[0].payload);
    EXPECT_NEAR(0.5, shown[0].time, kSlack);
    // The sum starts again from zero once it has been announced, so a later piece would not repeat
    // these 6 moves.
    EXPECT_EQ(0, m_pView->getAddedSteps());
    // Each piece redraws the moves when it reaches the label.
    const std::vector<Post> steps = posts(GameWidget_Chessboard::s_szStepChange);
    ASSERT_EQ(2u, steps.size());
    EXPECT_NEAR(0.5, steps[0].time, kSlack);
    EXPECT_NEAR(0.7, steps[1].time, kSlack);
    EXPECT_EQ(nullptr, first->getParent());
    EXPECT_EQ(label, first->getPosition());
    runFor(0.2);
    EXPECT_EQ(nullptr, second->getParent());
}

// The piece's kind decides what grows, not the board's limit: 10 goes to the seconds and the moves
// stay. The announcement uses the same notification as added moves, with the payload "+10".
TEST_F(CellEffectsTest, ATimePieceAddsItsSecondsEvenOnAMoveLimitedBoard) {
    ASSERT_TRUE(start("24 1\n2 3"));
    m_board.getCellInfo(0, 1)->m_item.m_nSpecial = 10;
    const int seconds = m_board.m_nSecondsLeft;
    const int moves = m_board.getPlaySteps();
    markRemoved(0, 1);
    m_pView->runc_removeItem(0, 1);
    EXPECT_EQ(seconds + 10, m_board.m_nSecondsLeft);
    EXPECT_EQ(moves, m_board.getPlaySteps());
    runFor(0.51);
    EXPECT_EQ(std::vector<std::string>{"+10"}, payloads(GameWidget_Chessboard::s_szShowStepChange));
}

TEST_F(CellEffectsTest, ADreamGoalPieceFliesToTheScoreBar) {
    // The manager is shared between tests, so the file registered here is taken out again in the
    // last line.
    eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("play_ani.bundle/dream_fly_ani.ExportJson");
    ASSERT_TRUE(start(kPlainBoard));
    m_board.m_bDream = true;
    m_board.m_goalInfo.m_nKind = GOAL_ITEMS;
    GameModel_ItemGoal goal;
    // The goal asks for type 3, which is why the 3 at (2, 3) flies and the 1 at (0, 3) further
    // down does not.
    goal.m_nType = 3;
    goal.m_nTarget = 5;
    m_board.m_goalInfo.m_vItemGoals = {goal};
    const eng::Vec2 bar(300, 900);
    m_pView->setProgressLightPoint(bar);
    markRemoved(2, 3);  // a 3
    m_pView->runc_removeItem(2, 3);
    EXPECT_EQ(1u, posts(GameWidget_Chessboard::s_szItemPointChange).size());
    std::vector<eng::Armature*> flyers;
    for (eng::Armature* armature : effects<eng::Armature>()) {
        // The burst of the jewel is an armature as well, so the flyer has to be picked out by
        // name.
        if (armature->getArmatureName() == "dream_fly_ani") flyers.push_back(armature);
    }
    ASSERT_EQ(1u, flyers.size());
    EXPECT_EQ(4, flyers[0]->getLocalZOrder());
    eng::RefPtr<eng::Armature> flyer(flyers[0]);
    // The flight takes 1 second: no goal change at 0.99 s, and exactly one at 1.01 s. The item
    // point change, in contrast, is posted in the removal call itself.
    runFor(0.99);
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szGoalChange).empty());
    runFor(0.02);
    EXPECT_EQ(1u, posts(GameWidget_Chessboard::s_szGoalChange).size());
    EXPECT_EQ(bar, flyer->getPosition());
    EXPECT_EQ(nullptr, flyer->getParent());
    // Another colour does not fly.
    clearRecords();
    markRemoved(0, 3);
    m_pView->runc_removeItem(0, 3);
    EXPECT_TRUE(posts(GameWidget_Chessboard::s_szItemPointChange).empty());
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo("play_ani.bundle/dream_fly_ani.ExportJson");
}

// Calls the effect directly, without removing a cell, so the layer and the cell's values alone
// decide the armature, movement and sound. A case with no effect must leave nothing behind,
// neither picture nor sound.
TEST_F(CellEffectsTest, ObstacleEffectsByTypeAndStage) {
    const struct {
        const char* what;
        const char* grid;  // the cell hit is (0, 1)
        int layer;
        int special;
        const char* shown;  // null: nothing
        const char* sound;  // null: none
    } cases[] = {
        {"a three-hit block, first hit", "10 1\n2 3", Order::ORDER_PIECE, 1, "play_fx_10:fx_10_1", "fx_29"},
        {"second hit", "10 1\n2 3", Order::ORDER_PIECE, 2, "play_fx_10:fx_10_2", "fx_30"},
        {"removed", "10 1\n2 3", Order::ORDER_PIECE, 3, "play_fx_10:fx_10_3", "fx_31"},
        {"a stage the armature lacks", "10 1\n2 3", Order::ORDER_PIECE, 4, nullptr, nullptr},
        {"a two-hit block", "8 1\n2 3", Order::ORDER_PIECE, 0, "play_fx_8:fx_8_1", "fx_26"},
        {"a spreader", "9 1\n2 3", Order::ORDER_PIECE, 0, "play_fx_9:fx_9_1", "fx_28"},
        {"a cover", "1+k 1\n2 3", Order::ORDER_SKY, 0, "play_fx_11:fx_11_1", "fx_32"},
        {"a lock", "1+L 1\n2 3", Order::ORDER_SKY, 0, "play_fx_13:fx_13_1", "fx_35"},
        {"a ground, silent", "1+g 1\n2 3", Order::ORDER_GROUND, 0, "play_fx_16:fx_16_1", nullptr},
        {"a jewel, silent", "4 1\n2 3", Order::ORDER_PIECE, 0, "play_fx_4:fx_4_1", nullptr},
        {"a type without an effect", "23 1\n2 3", Order::ORDER_PIECE, 0, nullptr, nullptr},
        {"a layer that has none", "1 1\n2 3", Order::ORDER_PORTAL, 0, nullptr, nullptr},
    };
    // All of these are counted in every case, so an effect that plays a wrong sound from the list,
    // or a second one, raises the total above the expected 0 or 1. The list also holds sounds that
    // no case expects.
    const char* const sounds[] = {"fx_26", "fx_28", "fx_29", "fx_30", "fx_31", "fx_32", "fx_35", "fx_36", "fx_7"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (m_pView) {
            m_pView->removeFromParent();
            m_pView = nullptr;
        }
        ASSERT_TRUE(start(c.grid));
        // For the three-hit block the special value picks the stage: 1 gives "fx_10_1" with
        // "fx_29", 3 gives "fx_10_3" with "fx_31". A value of 4 has no movement, and then the
        // sound is left out too.
        m_board.getCellInfo(0, 1)->m_item.m_nSpecial = static_cast<uint8_t>(c.special);
        m_pView->playObstacleFxAnimation(0, 1, c.layer);
        const std::vector<std::string> shown = effectArmatures();
        EXPECT_EQ(c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}, shown);
        int heard = 0;
        for (const char* sound : sounds) {
            const size_t plays = effectTimes(sound).size();
            heard += static_cast<int>(plays);
            if (c.sound && std::string(c.sound) == sound) {
                EXPECT_EQ(1u, plays);
            }
        }
        EXPECT_EQ(c.sound ? 1 : 0, heard);
        if (c.shown) {
            eng::Armature* effect = effects<eng::Armature>().front();
            EXPECT_FLOAT_EQ(1.2f, effect->getScale());
            EXPECT_EQ(1, effect->getLocalZOrder());
            // It leaves when its movement completes (15 frames at 30 fps).
            runFor(0.6, kCoarse);
            EXPECT_TRUE(effectArmatures().empty());
        }
    }
}

}  // namespace
