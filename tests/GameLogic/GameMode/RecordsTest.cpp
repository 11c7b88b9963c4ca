// Round records: the effect list keeps one effect per cell and kind, at its
// earliest delay, in the order the effects first came.

#include <gtest/gtest.h>

#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace {

struct Effect {
    int x, y, kind, delay;
};

// An effect is matched by cell and kind together. When a match has a later delay, the new one is
// dropped; when it has an earlier one, the delay is changed in place. So kind 3 at (0, 0), added
// with 9 and then with 1, ends at 1 and still stands before the effect that was added in between.
TEST(Records, EffectListOrderAndDeduplication) {
    const struct {
        const char* name;
        std::vector<Effect> added;
        std::vector<Effect> kept;
    } cases[] = {
        {"same kind, other cells",
         {{1, 1, 1, 4}, {2, 1, 1, 3}, {1, 2, 1, 2}},
         {{1, 1, 1, 4}, {2, 1, 1, 3}, {1, 2, 1, 2}}},
        {"an earlier delay keeps the first place",
         {{0, 0, 3, 9}, {4, 4, 5, 0}, {0, 0, 3, 1}},
         {{0, 0, 3, 1}, {4, 4, 5, 0}}},
        {"a later delay changes nothing", {{2, 2, 4, 100}, {2, 2, 4, 2100}}, {{2, 2, 4, 100}}},
        {"all kinds on one cell",
         {{3, 3, 1, 0}, {3, 3, 2, 0}, {3, 3, 3, 0}, {3, 3, 4, 0}, {3, 3, 5, 0}},
         {{3, 3, 1, 0}, {3, 3, 2, 0}, {3, 3, 3, 0}, {3, 3, 4, 0}, {3, 3, 5, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameModel_Chessboard board;
        for (const Effect& e : c.added) {
            board.addAniInfo(GameModel_Chessboard::createAniInfo(e.x, e.y, e.kind, e.delay));
        }
        // Stops here on a wrong length, because the loop below indexes both lists.
        ASSERT_EQ(board.m_vAniInfos.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            const GameModel_AniInfo& info = board.m_vAniInfos[i];
            EXPECT_EQ(info.m_nX, c.kept[i].x) << i;
            EXPECT_EQ(info.m_nY, c.kept[i].y) << i;
            EXPECT_EQ(info.m_nKind, c.kept[i].kind) << i;
            EXPECT_EQ(info.m_nDelay, c.kept[i].delay) << i;
        }
        // Resetting the removal records empties the effect list too.
        board.resetRemoveInfos();
        EXPECT_TRUE(board.m_vAniInfos.empty());
    }
}

// Without steps the delay is 0 for index -1 and for index 0. A step counts its own delay plus one,
// so 255 gives 256, a sum that no longer fits a byte.
TEST(Records, DelayOfADropWithoutSteps) {
    GameModel_ChessItemDropInfo drop;
    EXPECT_EQ(drop.getDelaySteps(-1), 0);
    EXPECT_EQ(drop.getDelaySteps(0), 0);
    drop.m_vSteps.resize(1);
    drop.m_vSteps[0].m_nDelay = 255;
    EXPECT_EQ(drop.getDelaySteps(0), 256);
}

}  // namespace
