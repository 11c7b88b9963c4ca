/*
 * Checks how HostOptions::parse turns a command line into fields: the defaults, given values,
 * refused values, help and unknown options. The tests name just the arguments after the program,
 * and the local parse helper puts the program name in front. Results are read from the struct
 * handed in, made fresh for each parse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"
#include "base/Log.h"

namespace orbis {
namespace {

// `args` is a copy, so the insert leaves the caller's list alone; the const rows of the bad-value
// table depend on that. An empty list still gives an argument count of 1.
bool parse(std::vector<const char*> args, HostOptions* out) {
    args.insert(args.begin(), "orbisfall");
    return HostOptions::parse(static_cast<int>(args.size()), args.data(), out);
}

TEST(HostOptionsTest, DefaultsAreAPhoneFrameAndAHeadlessRunOf180Frames) {
    HostOptions o;
    ASSERT_TRUE(parse({}, &o));
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, 180);
    // Stays false though `frames` holds 180, which keeps the default apart from a count the user
    // gave.
    EXPECT_FALSE(o.framesGiven);
    EXPECT_EQ(o.frameWidth, 720);
    EXPECT_EQ(o.frameHeight, 1280);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_FALSE(o.seedGiven);
}

TEST(HostOptionsTest, EveryOptionTakesItsValue) {
    HostOptions o;
    ASSERT_TRUE(
        parse({"--headless", "--frames", "12", "--screenshot", "/tmp/a.png", "--frame-size", "1280x720", "--writable",
               "/tmp/w", "--resources", "/tmp/r", "--seed", "-42", "--view", "LevelInfo:7:hard", "--input", "walk.txt"},
              &o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_TRUE(o.framesGiven);
    EXPECT_EQ(o.screenshot, "/tmp/a.png");
    EXPECT_EQ(o.frameWidth, 1280);
    EXPECT_EQ(o.frameHeight, 720);
    EXPECT_EQ(o.writable, "/tmp/w");
    EXPECT_EQ(o.resources, "/tmp/r");
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, -42);
    // The parameter is everything after the first colon.
    EXPECT_EQ(o.viewName, "LevelInfo");
    EXPECT_EQ(o.viewParameter, "7:hard");
    EXPECT_EQ(o.inputFile, "walk.txt");
}

TEST(HostOptionsTest, BadOrMissingValuesFailWithALogLine) {
    // Covers values that are missing, negative, followed by stray text (2x), lacking a part (720
    // without a height), zero, too large (10x9000) or empty, and a view parameter with no name
    // before the colon.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "2x"},
        {"--frame-size", "720"},
        {"--frame-size", "0x10"},
        {"--frame-size", "10x9000"},
        {"--frame-size", "axb"},
        {"--seed", "soon"},
        {"--screenshot"},
        {"--view", ":param"},
        {"--input", ""},
        {"--writable"},
    };
    for (const auto& args : bad) {
        // Made anew for each row, so the count of one line belongs to that row alone.
        eng::LogCapture log;
        HostOptions o;
        // Rows such as {"--screenshot"} have no second element, hence the size check before
        // args[1].
        EXPECT_FALSE(parse(args, &o)) << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
        EXPECT_EQ(log.lineCount(), 1) << args[0];
    }
}

TEST(HostOptionsTest, HelpIsAskedForByEitherSpellingAndListsEveryOption) {
    for (const char* spelling : {"--help", "-h"}) {
        HostOptions o;
        ASSERT_TRUE(parse({"--frames", "3", spelling}, &o)) << spelling;
        EXPECT_TRUE(o.help) << spelling;
        EXPECT_TRUE(o.ignored.empty()) << spelling;
    }
    HostOptions plain;
    ASSERT_TRUE(parse({"--headless"}, &plain));
    EXPECT_FALSE(plain.help);
    const std::string usage = HostOptions::usage();
    for (const char* option : {"--headless", "--frames N", "--screenshot FILE", "--frame-size WxH", "--writable DIR",
                               "--resources DIR", "--seed N", "--view NAME[:PARAM]", "--input FILE", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option << " is not in\n" << usage;
    }
}

TEST(HostOptionsTest, UnknownOptionsAreKeptAsIgnored) {
    HostOptions o;
    ASSERT_TRUE(parse({"--fullscreen", "--frames", "3"}, &o));
    // The unknown option doesn't fail the parse or swallow what follows: --frames 3 is still read.
    ASSERT_EQ(o.ignored.size(), 1u);
    EXPECT_EQ(o.ignored[0], "--fullscreen");
    EXPECT_EQ(o.frames, 3);
}

}  // namespace
}  // namespace orbis
