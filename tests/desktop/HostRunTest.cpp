// Runs the orbisfall executable as a user would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostProcess.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

// Runs the executable as a separate process, so a test sees just its exit code, its printed output
// and the files it leaves. A new run overwrites the output file, so output() tells of the latest
// host() call.
class HostRunTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    int host(const std::string& args) { return m_host.run(args); }
    std::string output() const { return m_host.output(); }
    std::string path(const std::string& name) const { return m_host.path(name); }

    // GoogleTest sets the current test before it constructs the fixture, so the name can be read
    // in this initializer.
    HostProcess m_host{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(HostRunTest, AHeadlessRunWritesAScreenshotOfTheFrameSize) {
    struct Case {
        std::string args;
        int width, height;
    } cases[] = {
        {"--headless --frames 3", 720, 1280},
        {"--headless --frames 2 --frame-size 320x200", 320, 200},
        // The title in loading mode is a normal start; the menu opens once
        // the game has loaded.
        {"--headless --frames 3 --view GameView_MainMenu:loading", 720, 1280},
        {"--headless --frames 3 --view GameView_MainMenu", 720, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string shot = path("shot.png");
        // The cases share one file name; a picture left by the case before would otherwise hide a
        // run that wrote nothing.
        std::filesystem::remove(shot);
        ASSERT_EQ(host(c.args + " --screenshot '" + shot + "'"), 0) << output();
        EXPECT_NE(output().find("screenshot written to " + shot), std::string::npos) << output();
        auto* image = new eng::Image();
        ASSERT_TRUE(image->initWithImageFile(shot));
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        image->release();
    }
}

TEST_F(HostRunTest, AScriptedRunPlaysItsInputAndCountsItsFrames) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host reads it. The drag starts at 0.05 and lasts 0.05, so the back event at 0.1 falls due as
    // it ends.
    std::ofstream(path("walk.txt")) << "0 tap 360 640\n0.05 drag 100 100 200 200 0.05\n0.1 back\n";
    ASSERT_EQ(host("--headless --frames 12 --seed 7 --input '" + path("walk.txt") + "'"), 0) << output();
    // The exact count shows that the scripted back event didn't end the run early.
    EXPECT_NE(output().find("ran 12 frames"), std::string::npos) << output();
}

TEST_F(HostRunTest, HelpPrintsTheOptionsAndExitsWithoutStartingTheGame) {
    for (const char* args : {"--help", "--headless --frames 5 -h"}) {
        EXPECT_EQ(host(args), 0) << args << "\n" << output();
        // rfind from position 0 matches at the very start or not at all. Errors go to the same
        // output, so a log line printed before the usage would fail this too.
        EXPECT_EQ(output().rfind("usage: orbisfall", 0), 0u) << args << "\n" << output();
        EXPECT_NE(output().find("--view NAME[:PARAM]"), std::string::npos) << output();
        // A played run reports "ran N frames", so its absence shows that help ended the process
        // first.
        EXPECT_EQ(output().find("ran "), std::string::npos) << "the game ran:\n" << output();
        EXPECT_EQ(output().find("ignoring unknown option"), std::string::npos) << output();
    }
}

TEST_F(HostRunTest, BadStartsFailWithTheirExitCode) {
    std::ofstream(path("bad.txt")) << "0 tap 1\n";
    // Code 2 goes with an input script, view name or option value that can't be used, code 1 with
    // a missing resource folder. none.txt and nowhere are never created, and bad.txt has a tap
    // without its y.
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--headless --frames 2 --input '" + path("bad.txt") + "'", 2, "line 1: tap needs x y"},
        {"--headless --frames 2 --input '" + path("none.txt") + "'", 2, "not found"},
        {"--headless --frames 2 --view NoSuchView", 2, "no view named [NoSuchView]"},
        {"--headless --frames 2 --resources '" + path("nowhere") + "'", 1, "no resource folder"},
        {"--headless --frame-size 0x0", 2, "--frame-size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host(c.args), c.code) << c.args << "\n" << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << c.args << "\n" << output();
    }
}

}  // namespace
