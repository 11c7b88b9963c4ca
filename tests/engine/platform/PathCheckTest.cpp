/*
 * Checks which relative names PathCheck::isSafeRelativePath accepts and which it refuses, with one
 * table of names per answer.
 */
#include "platform/PathCheck.h"

#include <gtest/gtest.h>

namespace {

using eng::PathCheck;

TEST(PathCheckTest, RefusesEveryWayOutOfTheFolder) {
    // A ".." part is refused even where the path stays inside, as in "a/../b". The explicit
    // lengths 3 and 1 keep the zero bytes.
    const std::string refused[] = {
        "..",
        "../x",
        "a/..",
        "a/../b",
        "a/../../x",
        "/etc/passwd",
        "/",
        "a\\b",
        "..\\x",
        std::string("a\0b", 3),
        std::string("\0", 1),
        "a//../b",
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(PathCheck::isSafeRelativePath(name)) << testing::PrintToString(name);
    }
}

TEST(PathCheckTest, AcceptsNamesThatOnlyLookAlike) {
    const std::string accepted[] = {
        "", "pic.jpg", "a..b.jpg", "...", "..a", "a..", "./x", "a/./b", "sub/dir/", "a//b", ".hidden",
    };
    for (const std::string& name : accepted) {
        EXPECT_TRUE(PathCheck::isSafeRelativePath(name)) << testing::PrintToString(name);
    }
}

}  // namespace
