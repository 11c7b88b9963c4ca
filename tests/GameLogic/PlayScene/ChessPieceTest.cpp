/*
 * Checks a single piece on its own: which armature and movement a type and status give, and what
 * is laid over it (the status effect, number label, selection, hint and shine). The fixture first
 * builds a small board view, then puts each piece straight on the scene so that its animations run
 * as time advances. Most tests go through changeStatus, which sets the look, and then read the
 * result back from the piece's children and getters. The limit on known types, m_nAniItemCount in
 * the shared model, and the logic object's table of shine points also steer the outcome, so some
 * tests alter them before making or using a piece.
 */
#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "BoardViewFixture.h"
#include "GameLogic/PlayScene/GameWidget_ChessPiece.h"
#include "Vesk/Vesk_RandomStream.h"
#include "render/Armature.h"
#include "render/ArmatureAnimation.h"
#include "render/Label.h"

namespace {

class ChessPieceTest : public BoardViewTest {
protected:
    // Pieces live beside a board, which registers the shine's armature.
    void SetUp() override {
        BoardViewTest::SetUp();
        ASSERT_TRUE(loadGrid("1 2\n3 4"));
        ASSERT_NE(makeBoardView(), nullptr);
    }
    // Gives null when the creation fails. Otherwise the scene holds the piece, and tests that
    // build several take each one off again with removeFromParent.
    GameWidget_ChessPiece* makePiece() {
        GameWidget_ChessPiece* piece = GameWidget_ChessPiece::create();
        if (piece) {
            piece->setPosition(400, 400);
            scene()->addChild(piece);
        }
        return piece;
    }
    // The status-change effects on the piece.
    static int statusEffects(const GameWidget_ChessPiece* piece) {
        // Counts by armature name among direct children, since the piece's own armature and its
        // overlays are children too.
        int count = 0;
        for (const eng::Node* child : piece->getChildren()) count += armatureNameOf(child) == "play_fx_ex_6" ? 1 : 0;
        return count;
    }
    // Starts are told apart from the other logged calls, so the result is how many times a
    // movement was begun on this armature.
    static int plays(const eng::Armature* armature) {
        int count = 0;
        for (const auto& call : armature->getAnimation()->getCallLog()) count += call.op == "play" ? 1 : 0;
        return count;
    }
};

// The calls of a case run in order on one new piece. An effect is expected when a jewel gains a
// special status or turns into the colour piece, but not for the first look, a return to plain or
// an obstacle that turns into the colour piece.
TEST_F(ChessPieceTest, StatusChangesSwitchTheMovementAndMarkNewSpecials) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> calls;
        const char* armature;  // "" none
        const char* movement;
        int type, status;
        int effects;
    };
    // The armature is named after the type and the movement after type and status, so (3, 1) gives
    // "play_ani_3" and "3_1_0". A status without a movement, such as 9 for type 14, is stored
    // while "14_0_0" is shown. Type 0 clears the look and sets the status to -1, and a type past
    // the count changes nothing at all.
    const Case cases[] = {
        {"a new jewel", {{3, 0}}, "play_ani_3", "3_0_0", 3, 0, 0},
        {"the same again", {{3, 0}, {3, 0}}, "play_ani_3", "3_0_0", 3, 0, 0},
        {"becomes special", {{3, 0}, {3, 1}}, "play_ani_3", "3_1_0", 3, 1, 1},
        {"changes during the effect", {{3, 0}, {3, 1}, {3, 2}}, "play_ani_3", "3_2_0", 3, 2, 1},
        {"a jewel turns colour piece", {{2, 0}, {7, 0}}, "play_ani_7", "7_0_0", 7, 0, 1},
        {"an obstacle turns colour piece", {{8, 0}, {7, 0}}, "play_ani_7", "7_0_0", 7, 0, 0},
        {"a special back to plain", {{4, 2}, {4, 0}}, "play_ani_4", "4_0_0", 4, 0, 0},
        {"an empty cell", {{0, 0}}, "", "", 0, -1, 0},
        {"a type past the count keeps the look", {{5, 1}, {27, 0}}, "play_ani_5", "5_1_0", 5, 1, 0},
        {"a counter past its movements", {{14, 9}}, "play_ani_14", "14_0_0", 14, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWidget_ChessPiece* piece = makePiece();
        ASSERT_NE(piece, nullptr);
        for (const auto& [type, status] : c.calls) piece->changeStatus(type, status);
        EXPECT_EQ(armatureNameOf(piece->getArmature()), c.armature);
        EXPECT_EQ(movementOf(piece->getArmature()), c.movement);
        EXPECT_EQ(piece->getType(), c.type);
        EXPECT_EQ(piece->getStatus(), c.status);
        // A change during a running effect does not stack a second one: (3, 1) and then (3, 2)
        // still leave one.
        EXPECT_EQ(statusEffects(piece), c.effects);
        if (piece->getArmature()) {
            EXPECT_EQ(piece->getContentSize(), eng::Size(78, 78));
            // Half of 78 is 39, so the armature sits in the middle of the piece.
            EXPECT_EQ(piece->getArmature()->getPosition(), eng::Vec2(39, 39));
            EXPECT_FLOAT_EQ(piece->getArmature()->getScale(), 0.92f);
        }
        piece->removeFromParent();
    }
}

TEST_F(ChessPieceTest, TheArmatureIsReplacedOnlyForANewType) {
    GameWidget_ChessPiece* piece = makePiece();
    ASSERT_NE(piece, nullptr);
    piece->changeStatus(3, 0);
    eng::Armature* first = piece->getArmature();
    piece->changeStatus(3, 0);
    piece->changeStatus(3, 1);
    EXPECT_EQ(piece->getArmature(), first);
    // Three calls, two plays: the first look, then status 1. The repeated (3, 0) between them
    // starts nothing.
    EXPECT_EQ(plays(first), 2);
    piece->changeStatus(6, 1);
    EXPECT_NE(piece->getArmature(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    // The new armature has to be the first child, so that it takes the old one's place beneath the
    // overlays.
    EXPECT_EQ(piece->getChildren().front(), piece->getArmature());
}

TEST_F(ChessPieceTest, TheStatusEffectEndsAndCanPlayAgain) {
    GameWidget_ChessPiece* piece = makePiece();
    ASSERT_NE(piece, nullptr);
    piece->changeStatus(1, 0);
    piece->changeStatus(1, 3);
    ASSERT_TRUE(piece->isStatusFxPlaying());
    eng::Node* fx = nullptr;
    for (eng::Node* child : piece->getChildren()) {
        if (armatureNameOf(child) == "play_fx_ex_6") fx = child;
    }
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(fx->getScale(), 0.8f);
    EXPECT_EQ(fx->getPosition(), eng::Vec2(39, 39));
    // The effect lasts 18 / 30 = 0.6 s, so it has ended and removed itself well before this second
    // is over. That also clears the way for the next status change to show one.
    advance(1.0);  // its movement is 18 frames at 30 fps
    EXPECT_FALSE(piece->isStatusFxPlaying());
    EXPECT_EQ(statusEffects(piece), 0);
    piece->changeStatus(1, 4);
    EXPECT_EQ(statusEffects(piece), 1);
    // Forced, it plays on any piece.
    GameWidget_ChessPiece* obstacle = makePiece();
    obstacle->changeStatus(8, 0);
    // The last argument forces the effect. Without it an obstacle, type 8 here, gets none.
    obstacle->playStatusChangingFx(8, 1, false);
    EXPECT_EQ(statusEffects(obstacle), 0);
    obstacle->playStatusChangingFx(8, 1, true);
    EXPECT_EQ(statusEffects(obstacle), 1);
}

TEST_F(ChessPieceTest, CountingPiecesShowTheirNumberWhenTheirArmaturesAreCounted) {
    struct Case {
        int count, type, status;
        const char* text;  // nullptr: nothing drawn
        float size;
        eng::Vec2 position;
    };
    // With a count of 24, types 14, 23 and 24 each have their own font size and position, and type
    // 24 adds an "s" to its number. With a count of 12 the same types are past the limit, so the
    // piece stays as it was created: no armature, no label, type 0.
    const Case cases[] = {
        {24, 14, 5, "5", 18, eng::Vec2(39, 49)},    {24, 23, 3, "3", 28, eng::Vec2(39, 52)},
        {24, 24, 12, "12s", 30, eng::Vec2(39, 39)}, {24, 14, -2, "-2", 18, eng::Vec2(39, 49)},
        {12, 14, 5, nullptr, 0, eng::Vec2()},       {12, 24, 12, nullptr, 0, eng::Vec2()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " type " << c.type);
        // The count must be set before changeStatus, which compares the type with it.
        model->m_nAniItemCount = c.count;
        GameWidget_ChessPiece* piece = makePiece();
        ASSERT_NE(piece, nullptr);
        piece->changeStatus(c.type, c.status);
        if (!c.text) {
            EXPECT_EQ(piece->getArmature(), nullptr);
            EXPECT_EQ(piece->getCountLabel(), nullptr);
            EXPECT_EQ(piece->getType(), 0);
        } else {
            ASSERT_NE(piece->getCountLabel(), nullptr);
            EXPECT_EQ(piece->getCountLabel()->getString(), c.text);
            EXPECT_FLOAT_EQ(piece->getCountLabel()->getSystemFontSize(), c.size);
            EXPECT_EQ(piece->getCountLabel()->getPosition(), c.position);
            EXPECT_EQ(piece->getCountLabel()->getLocalZOrder(), 2);
        }
        piece->removeFromParent();
    }
    // The label is made once and stays when the type changes.
    model->m_nAniItemCount = 24;
    GameWidget_ChessPiece* piece = makePiece();
    piece->changeStatus(14, 4);
    eng::Label* label = piece->getCountLabel();
    piece->changeStatus(24, 7);
    // The same label object serves the next counting type and gets a new text. A type without a
    // number leaves the label and its old text in place, so its presence does not show that the
    // current type counts.
    EXPECT_EQ(piece->getCountLabel(), label);
    EXPECT_EQ(label->getString(), "7s");
    piece->changeStatus(3, 0);
    EXPECT_EQ(label->getParent(), piece);
    EXPECT_EQ(label->getString(), "7s");
}

TEST_F(ChessPieceTest, ATypeWithoutArmatureIsStoredAndTriedOnce) {
    // Raises the limit above 27, so the type is accepted although no armature can be loaded for
    // it. This differs from a type past the count, which is not stored.
    model->m_nAniItemCount = 30;
    GameWidget_ChessPiece* piece = makePiece();
    ASSERT_NE(piece, nullptr);
    piece->changeStatus(27, 0);
    EXPECT_EQ(piece->getArmature(), nullptr);
    EXPECT_EQ(piece->getType(), 27);
    EXPECT_EQ(piece->getStatus(), 0);
    EXPECT_EQ(occurrences(log().text(), "load failure: play_ani_27"), 1);
    piece->changeStatus(27, 0);
    // The type is already stored, so the second call does not try to load again, and the log still
    // holds a single failure.
    EXPECT_EQ(occurrences(log().text(), "load failure: play_ani_27"), 1);
    piece->change(nullptr);  // ignored
    GameModel_ChessCell cell;
    // The cell's type and special value take the roles of type and status: 2 and 4 give "2_4_0".
    cell.m_item.m_nType = 2;
    cell.m_item.m_nSpecial = 4;
    piece->change(&cell);
    EXPECT_EQ(movementOf(piece->getArmature()), "2_4_0");
}

// The looks are applied in order to one piece. Looks 1 and 2 each add their own overlay and leave
// the other, and 0 removes both. The number is stored even when no overlay follows, as for an
// obstacle or the unknown look 5.
TEST_F(ChessPieceTest, LooksAddAndDropTheirOverlays) {
    struct Case {
        const char* what;
        int type;
        std::vector<int> modes;
        int status;
        bool select, hint;
    };
    const Case cases[] = {
        {"selected", 4, {1}, 1, true, false},
        {"hint", 4, {2}, 2, false, true},
        {"hint then selected keeps both", 4, {2, 1}, 1, true, true},
        {"plain drops both", 4, {2, 1, 0}, 0, false, false},
        {"no hint on an obstacle", 8, {2}, 2, false, false},
        {"an unknown look is only stored", 4, {5}, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWidget_ChessPiece* piece = makePiece();
        ASSERT_NE(piece, nullptr);
        piece->changeStatus(c.type, 0);
        for (int mode : c.modes) piece->updateItemAniMode(mode);
        EXPECT_EQ(piece->getAniStatus(), c.status);
        EXPECT_EQ(piece->getSelectAni() != nullptr, c.select);
        EXPECT_EQ(piece->getHintAni() != nullptr, c.hint);
        if (c.hint) {
            EXPECT_EQ(armatureNameOf(piece->getHintAni()), "play_fx_4");
            // The hint sits one unit lower than the middle, where the selection overlay lies.
            EXPECT_EQ(piece->getHintAni()->getPosition(), eng::Vec2(39, 38));
            EXPECT_FLOAT_EQ(piece->getHintAni()->getScale(), 0.92f);
        }
        if (c.select) {
            EXPECT_EQ(armatureNameOf(piece->getSelectAni()), "play_fx_ex_3");
            EXPECT_EQ(piece->getSelectAni()->getPosition(), eng::Vec2(39, 39));
        }
        piece->removeFromParent();
    }
}

// Type and look must both allow it: a jewel or the colour piece, with look 0. The return value and
// the presence of the shine node have to agree.
TEST_F(ChessPieceTest, OnlyAPlainLookingJewelShines) {
    struct Case {
        const char* what;
        int type;
        int look;
        bool shines;
    };
    const Case cases[] = {
        {"a jewel", 3, 0, true},         {"the colour piece", 7, 0, true},  {"an obstacle", 8, 0, false},
        {"an empty piece", 0, 0, false}, {"a selected jewel", 3, 1, false}, {"a hinted jewel", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWidget_ChessPiece* piece = makePiece();
        ASSERT_NE(piece, nullptr);
        piece->changeStatus(c.type, 0);
        piece->updateItemAniMode(c.look);
        EXPECT_EQ(piece->playRndJewelFx(), c.shines);
        EXPECT_EQ(piece->getShine() != nullptr, c.shines);
        piece->removeFromParent();
    }
}

TEST_F(ChessPieceTest, TheShineWaitsAtOneOfTheTypesPointsAndRefusesWhilePlaying) {
    // Fixes the random stream, so the chosen point and waiting time are the same in each run.
    Vesk_RandomStream::screens().seed(7);
    GameWidget_ChessPiece* piece = makePiece();
    ASSERT_NE(piece, nullptr);
    piece->changeStatus(3, 0);
    ASSERT_TRUE(piece->playRndJewelFx());
    eng::Armature* shine = piece->getShine();
    ASSERT_NE(shine, nullptr);
    // The shine hangs in a box of the piece's size and the armature's scale. The points from the
    // table are therefore positions in the unscaled 78 by 78 area.
    eng::Node* box = shine->getParent();
    EXPECT_EQ(box->getParent(), piece);
    EXPECT_EQ(box->getLocalZOrder(), 2);
    EXPECT_EQ(box->getContentSize(), eng::Size(78, 78));
    EXPECT_EQ(box->getPosition(), eng::Vec2(39, 39));
    EXPECT_FLOAT_EQ(box->getScale(), 0.92f);
    EXPECT_FLOAT_EQ(shine->getScale(), 1.5f);
    EXPECT_EQ(armatureNameOf(shine), "jewel_fx");
    // Row 3 of "jewel_fx.txt": (24, 58), (52, 48), (36, 26).
    EXPECT_THAT(std::vector<eng::Vec2>{shine->getPosition()},
                testing::ElementsAre(testing::AnyOf(eng::Vec2(24, 58), eng::Vec2(52, 48), eng::Vec2(36, 26))));
    EXPECT_TRUE(shine->isVisible());
    // The shine is already visible during the wait, but its movement has not begun. That is the
    // state in which a further call is still accepted.
    EXPECT_FALSE(shine->getAnimation()->isPlaying());

    // During the wait a new call restarts it.
    EXPECT_TRUE(piece->playRndJewelFx());
    EXPECT_EQ(piece->getShine(), shine);
    // The repeated call reuses the shine and its box; a second shine would show up as a second
    // child.
    EXPECT_EQ(box->getChildrenCount(), 1u);

    // The movement starts within 1.8 s; while it plays the piece refuses.
    double waited = 0.0;
    // Goes frame by frame to catch the start of the movement. The limit of 2 s ends the loop if it
    // never starts, and the assertion after it then fails.
    while (!shine->getAnimation()->isPlaying() && waited < 2.0) {
        advance(1.0 / 60.0);
        waited += 1.0 / 60.0;
    }
    ASSERT_TRUE(shine->getAnimation()->isPlaying());
    // Allows two frames of 1/60 s on top of the longest wait, since the start is noticed on a
    // frame boundary.
    EXPECT_LE(waited, 1.8 + 1.0 / 30.0);
    EXPECT_FALSE(piece->playRndJewelFx());
    // The movement has ended by now. The shine is hidden rather than removed, and the piece
    // accepts a new call.
    advance(0.9);
    EXPECT_FALSE(shine->isVisible());
    EXPECT_TRUE(piece->playRndJewelFx());
}

TEST_F(ChessPieceTest, ATypeWithoutItsTableRowGetsNoShine) {
    // A logic object whose table was not read.
    GameLogic* bare = new GameLogic();
    GameWidget_ChessPiece* piece = makePiece();
    ASSERT_NE(piece, nullptr);
    piece->changeStatus(3, 0);
    EXPECT_FALSE(piece->playRndJewelFx());
    bare->release();
    // No logic object at all.
    m_pLogic->release();
    // The fixture's object was given up in the line above, so the pointer is cleared and nothing
    // uses it afterwards. The piece must then decline without a logic object to ask.
    m_pLogic = nullptr;
    EXPECT_FALSE(piece->playRndJewelFx());
}

}  // namespace
