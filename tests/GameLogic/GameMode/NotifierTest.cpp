// The board's notifier: the installed notifier receives the posts, the
// application adapter forwards them to the application's bus, and a
// destroyed notifier is no longer used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_AppNotifier.h"
#include "RoundTestSupport.h"

namespace {

// Stands for the framework's application object.
class FakeApp {
public:
    static FakeApp* getInstance() { return s_instance; }
    void postNotify(const std::string& name, const std::string& payload, bool immediate) {
        posts.push_back(name + "|" + payload + "|" + (immediate ? "now" : "tick"));
    }

    static FakeApp* s_instance;
    std::vector<std::string> posts;
};

FakeApp* FakeApp::s_instance = nullptr;

TEST(Notifier, PostsGoToTheInstalledNotifierOnly) {
    GameModel_Notifier::post("dropped", "", true);  // none installed: nothing happens
    {
        round_support::NotifyRecorder recorder;
        EXPECT_EQ(GameModel_Notifier::getCurrent(), &recorder);
        GameModel_Notifier::post("notify_chessboard_score_change", "0", true);
        GameModel_Notifier::post("later", "x", false);
        ASSERT_EQ(recorder.posts.size(), 2u);
        EXPECT_EQ(recorder.posts[1].name, "later");
        EXPECT_EQ(recorder.posts[1].payload, "x");
        EXPECT_FALSE(recorder.posts[1].immediate);
    }
    EXPECT_EQ(GameModel_Notifier::getCurrent(), nullptr);
    {
        // Destroying the current notifier uninstalls it.
        auto* notifier = new GameModel_AppNotifier<FakeApp>();
        GameModel_Notifier::setCurrent(notifier);
        delete notifier;
        EXPECT_EQ(GameModel_Notifier::getCurrent(), nullptr);
    }
}

TEST(Notifier, AppAdapterForwardsToTheApplication) {
    GameModel_AppNotifier<FakeApp> adapter;
    GameModel_Notifier::setCurrent(&adapter);
    GameModel_Notifier::post("before the application exists", "", true);
    FakeApp app;
    FakeApp::s_instance = &app;
    GameModel_Notifier::post(GameModel_Notifier::s_szGoalChange, "", true);
    GameModel_Notifier::post(GameModel_Notifier::s_szScoreChange, "0", false);
    FakeApp::s_instance = nullptr;
    GameModel_Notifier::setCurrent(nullptr);
    EXPECT_EQ(app.posts, (std::vector<std::string>{"notify_chessboard_goal_change||now",
                                                   "notify_chessboard_score_change|0|tick"}));
}

}  // namespace
