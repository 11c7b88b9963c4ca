// Filling a language text that holds one integer field: "%d" takes the
// number, "%%" gives "%", every other character and "%" sequence stays as
// it is, so a downloaded text can never act as a printf format.

#include <gtest/gtest.h>

#include <string>

#include "UI/IntTemplate.h"

namespace {

TEST(IntTemplateTest, OnlyTheIntegerFieldAndTheEscapedPercentChange) {
    const struct {
        const char* text;
        long long value;
        const char* filled;
    } cases[] = {
        {"Level %d", 7, "Level 7"},
        {"第%d关", 12, "第12关"},
        {"%d%% done", -3, "-3% done"},
        {"%d and %d", 5, "5 and 5"},
        {"%s %n %x %", 1, "%s %n %x %"},
        {"no field", 9, "no field"},
        {"", 4, ""},
        {"100%", 2, "100%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntTemplate::fill(c.text, c.value), c.filled) << c.text;
    }
}

}  // namespace
