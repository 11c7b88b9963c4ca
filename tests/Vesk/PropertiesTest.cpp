/*
 * Checks a key and value store filled from text, from single calls or from a file. Every source
 * adds to the same set, where a later value replaces an earlier one, until clean() empties it.
 */
#include <gtest/gtest.h>

#include "Vesk/Vesk_Properties.h"
#include "WritableFixture.h"

namespace {

TEST(Properties, ParsesPairsCommentsAndLaterValues) {
    Vesk_Properties p;
    // The first '=' splits a line, so c keeps "x=y". A line without a key is skipped, and '#'
    // starts a comment only at the beginning of a line, after any spaces. The output is sorted by
    // key.
    EXPECT_TRUE(p.parseString("a = 1\r\n# b = 2\nc=x=y\n=3\n  # spaced comment\nx=1 # note\na=4\nk=\n"));
    EXPECT_EQ(p.toString(), "a=4\nc=x=y\nk=\nx=1 # note\n");
    EXPECT_EQ(p.getValue("k"), "");
    EXPECT_EQ(p.getValue("b"), "");
    EXPECT_EQ(p.getValue("missing"), "");
    EXPECT_TRUE(p.parseString(""));
    EXPECT_EQ(p.getValue("a"), "4");
    p.clean();
    EXPECT_EQ(p.toString(), "");
}

TEST(Properties, FillsPlaceholders) {
    Vesk_Properties p;
    p.addProperty("greeting", "hello %s, bye %s");
    p.addProperty("empty", "");
    EXPECT_EQ(p.getValue("greeting", "Ann"), "hello Ann, bye Ann");
    // Replaced text is not searched again; otherwise a value of "%s" would be replaced without
    // end.
    EXPECT_EQ(p.getValue("greeting", "%s"), "hello %s, bye %s");
    EXPECT_EQ(p.getValue("empty", "Ann"), "");
    EXPECT_EQ(p.getValue("missing", "Ann"), "");
}

class PropertiesFile : public WritableFixture {};

TEST_F(PropertiesFile, LoadsThroughTheSearchPaths) {
    resources.write("game.properties", "name = Orbisfall\nlevels=300\r\n");
    Vesk_Properties p;
    p.addProperty("kept", "yes");
    EXPECT_FALSE(p.loadFile("missing.properties"));
    EXPECT_EQ(p.getValue("kept"), "yes");
    EXPECT_TRUE(p.loadFile("game.properties"));
    EXPECT_EQ(p.getValue("name"), "Orbisfall");
    EXPECT_EQ(p.getValue("levels"), "300");
    EXPECT_EQ(p.getValue("kept"), "yes");
}

}  // namespace
