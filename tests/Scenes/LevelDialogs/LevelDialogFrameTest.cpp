// The parameter reading the level dialogs share.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Scenes/LevelDialogs/LevelDialogFrame.h"

namespace {

// Runs a table of strings through LevelDialogFrame::readSigned: leading blanks and one sign are
// accepted, reading stops at the first other character, text without a leading number gives 0, and
// numbers out of range clamp to INT_MAX or INT_MIN.
TEST(LevelDialogFrameTest, AParameterReadsAsASignedNumberUpToTheFirstOtherCharacter) {
    struct Row {
        const char* text;
        int value;
    };
    const Row rows[] = {
        {"", 0},
        {"0", 0},
        {"12", 12},
        {"-1", -1},
        {"  7", 7},
        {"\t-3", -3},
        {"+5", 5},
        {"12x", 12},
        {"x12", 0},
        {"-", 0},
        {"3 4", 3},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LevelDialogFrame::readSigned(row.text), row.value) << '"' << row.text << '"';
    }
}

}  // namespace
