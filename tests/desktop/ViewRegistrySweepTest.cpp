// Every view the game registers, opened by name in the desktop host with a
// sample parameter: each writes a screenshot of the frame size, or fails
// its initialisation with the host's line for it; none crashes or trips a
// sanitizer. Also the three list screens of the map's feature buttons, as
// a developer looks at them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "BoardPreview.h"
#include "HostProcess.h"
#include "RegisteredViews.h"
#include "Vesk/Vesk_Mgr_DynamicView.h"
#include "render/Image.h"
#include "support/TestSupport.h"

namespace {

// The sample parameter of each view that reads one; every other view gets
// the empty parameter.
const std::map<std::string, std::string>& sampleParameters() {
    // Built on the first call and only read afterwards. The sweep's worker threads call this at
    // the same time, which works because initialising a function-local static is thread-safe and
    // the map is const.
    static const std::map<std::string, std::string> table = {
        {"AlertPanel", "3"},
        {"BattleScoreLayer", "0"},
        {"BoardPreview", "1"},
        {"GameView_BuyLifes", "0"},
        {"GameView_BuySuccess", "-2_3150"},
        {"GameView_BuyTools", "2,2"},
        {"GameView_LevelInfo", "12"},
        {"GameView_Market", "1_0"},
        {"GameView_Play", "12"},
        {"GiftLayer", "2"},
        {"ShopSystem", "1"},
    };
    return table;
}

// Stays 0 x 0 when there is no readable picture, so a size check fails without a separate flag.
struct Shot {
    int width = 0;
    int height = 0;
};

Shot shotSize(const std::string& file) {
    Shot shot;
    if (!std::filesystem::exists(file)) {
        return shot;
    }
    // The image is reference-counted, so it is given back with release() rather than delete,
    // whether or not the file decoded.
    auto* image = new eng::Image();
    if (image->initWithImageFile(file)) {
        shot.width = image->getWidth();
        shot.height = image->getHeight();
    }
    image->release();
    return shot;
}

// "Sanitizer" matches report headings such as AddressSanitizer; "runtime error" is the wording of
// undefined-behaviour reports, which need not contain the first word.
bool sanitizerSpoke(const std::string& output) {
    return output.find("Sanitizer") != std::string::npos || output.find("runtime error") != std::string::npos;
}

class ViewRegistrySweepTest : public ::testing::Test {
protected:
    void SetUp() override { orbis::test::TestSupport::beginTest(); }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
};

// The workers only collect results; the checks on them run afterwards on the test's own thread,
// where SCOPED_TRACE, which is kept per thread, names the view in each failure.
TEST_F(ViewRegistrySweepTest, EveryRegisteredViewOpensWithItsScreenshotOrFailsWithItsLine) {
    const std::vector<std::string> names = registeredViewNames();
    ASSERT_GT(names.size(), 30u);
    for (const char* expected : {"InviteFriendsLayer", "AchievementLayer", "TaskLayer", "GameView_Play"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }

    struct Result {
        std::string view;
        int exitCode = 0;
        Shot shot;
        std::string output;
    };
    // Sized before the threads start and never resized, so each worker can write its own element
    // without a lock.
    std::vector<Result> results(names.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker: three workers may start
        // with 0, 1 and 2, and whichever finishes first takes 3. A slow view therefore holds up
        // one worker only.
        for (size_t i = next++; i < names.size(); i = next++) {
            const auto found = sampleParameters().find(names[i]);
            // Gives "GameView_BuyTools:2,2" for a view in the table and "TaskLayer:" for one
            // without an entry; the colon is there in both cases.
            const std::string view = names[i] + ":" + (found != sampleParameters().end() ? found->second : "");
            HostProcess host("sweep_" + names[i]);
            const std::string shot = host.path("shot.png");
            Result& r = results[i];
            r.view = view;
            r.exitCode = host.run("--headless --frames 8 --frame-size 720x1280 --seed 7 --view '" + view +
                                  "' --screenshot '" + shot + "'");
            r.shot = shotSize(shot);
            r.output = host.output();
        }
    };
    // A few hosts at a time: each is a whole game under the sanitizers.
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back(work);
    }
    // The joins must come before the results are read, and before the locals that the lambda
    // captures by reference go out of scope.
    for (std::thread& worker : workers) {
        worker.join();
    }

    int opened = 0;
    for (const Result& r : results) {
        SCOPED_TRACE(r.view);
        EXPECT_FALSE(sanitizerSpoke(r.output)) << r.output;
        if (r.exitCode == 0) {
            ++opened;
            EXPECT_EQ(r.shot.width, 720);
            EXPECT_EQ(r.shot.height, 1280);
            continue;
        }
        // A view may refuse to open, but only with exit code 1; any other code fails here.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // The parameter is cut off at the first colon, so "GameView_Market:1_0" is looked up as
        // "[GameView_Market]".
        const std::string line = "the view [" + r.view.substr(0, r.view.find(':')) + "] failed to open";
        EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    }
    // Integer arithmetic rounds the bound down: with 31 names, 93 / 4 gives 23, so at least 24
    // views must open.
    EXPECT_GT(opened, static_cast<int>(names.size()) * 3 / 4) << "most views open with their sample parameter";
}

TEST_F(ViewRegistrySweepTest, TheListScreensOfTheMapsFeatureButtonsOpenByNameOverTheDimmedScreen) {
    for (const char* view : {"InviteFriendsLayer", "AchievementLayer", "TaskLayer"}) {
        for (const char* size : {"720x1280", "1280x720"}) {
            SCOPED_TRACE(std::string(view) + " " + size);
            HostProcess host(std::string("lists_") + view + "_" + size);
            const std::string shot = host.path(std::string(view) + "_" + size + ".png");
            ASSERT_EQ(host.run(std::string("--headless --frames 60 --seed 3 --frame-size ") + size + " --view " + view +
                               " --screenshot '" + shot + "'"),
                      0)
                << host.output();
            EXPECT_EQ(host.output().find("layout ["), std::string::npos) << host.output();
            EXPECT_EQ(host.output().find("Invalid spriteFrameName"), std::string::npos) << host.output();
            const Shot made = shotSize(shot);
            EXPECT_EQ(std::to_string(made.width) + "x" + std::to_string(made.height), size);
            // Copies are kept only when the variable is set. It must name an existing directory,
            // since copy_file creates none and throws on failure. View and size in the file name
            // keep the six pictures apart.
            if (const char* keep = std::getenv("ORBIS_SCREENSHOTS")) {
                std::filesystem::copy_file(shot, std::filesystem::path(keep) / std::filesystem::path(shot).filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
}

}  // namespace
