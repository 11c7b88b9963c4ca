// The title's chain in loading mode over whole starts of the game: the host
// check, "getVersion", the forced-update prompt, the unpack of a package
// fetched on an earlier start and the fetch of the next one in the
// background, with the result code the start-up logic receives.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "NetTestSupport.h"
#include "Scenes/Title/GameAssetsManager.h"
#include "Scenes/Title/GameView_MainMenu.h"
#include "TitleStartFixture.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_GameLayer.h"
#include "net/FakeJavaSide.h"
#include "object/PoolManager.h"
#include "net/ResourceUpdateManager.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"

namespace {

using Messages = std::vector<std::pair<int, int>>;

const char* const kVersionPath = "/files/version.txt";
const char* const kPackagePath = "/files/pkg.zip";
const char* const kGetVersionPath = "/2.0/functions/getVersion";
// The tests search the log for this text. It is expected once when the manager is made without
// addresses, and once when the package address ends in something other than ".zip".
const char* const kNoPackageLine = "no version file url, or no package url, or the package is not a zip file";

// Each test drives whole starts through the base fixture, and what a start leaves in the stored
// keys and the writable folder carries over to the next restartGame(). The two lookups below
// search different parents, the game layer for the update prompt and the title for the quit box,
// so one is not mistaken for the other.
class TitleUpdateChainTest : public TitleStartFixture {
protected:
    // The configuration folder of an earlier start (no clean slate).
    void keepConfigFolder() { writeFile("game_cfg/earlier.txt", "from an earlier start"); }

    // Gives the first CustomAlert directly under the game layer with local z order 100, or nullptr
    // when there is none. The z order is part of the match, so an alert at another height there
    // does not count as the update prompt.
    CustomAlert* prompt() const {
        for (eng::Node* child : gameLayer()->getChildren()) {
            if (auto* box = dynamic_cast<CustomAlert*>(child); box != nullptr && child->getLocalZOrder() == 100) {
                return box;
            }
        }
        return nullptr;
    }

    bool titleHasQuitBox() const {
        for (eng::Node* child : title()->getChildren()) {
            if (dynamic_cast<CustomAlert*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// The three starts share one backend whose request list is not cleared in between, so the counts
// add up: the package is requested 0 times after the first start, once after the second and still
// once after the third.
TEST_F(TitleUpdateChainTest, APackageFoundOnOneStartIsFetchedThenUnpackedOnTheNext) {
    const std::string versionUrl = serveVersion("1.5");
    const std::string zipUrl = servePackage({{"tool.txt", "from the package"},
                                             {"package_only.txt", "only in the package"},
                                             {"userData.txt", "a same-named file the package brings"}});
    replyVersion(replyWith(zipUrl, versionUrl));

    // First start after installation: a clean slate, and a manager made
    // with the addresses the title held then (none).
    ASSERT_TRUE(runToHandOver());
    // The second number of the pair is the result the start-up logic receives. In these tests 0
    // means the check went through with nothing unpacked, -1 that a waiting package was unpacked,
    // and 2 that the check or its reply failed.
    EXPECT_EQ(messages(), (Messages{{1, 0}}));
    EXPECT_TRUE(std::filesystem::is_directory(writable("game_cfg")));
    EXPECT_EQ(stored(recordedKey("")), "");
    EXPECT_EQ(logLines(kNoPackageLine).size(), 1u);
    EXPECT_EQ(requestsTo(kVersionPath), 0u);
    EXPECT_EQ(requestsTo(kPackagePath), 0u);
    const std::vector<BackendStandIn::Request> requests = backend().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kGetVersionPath);
    EXPECT_EQ(requests[0].body, "{\"platform\":\"test-channel\"}");
    ASSERT_TRUE(runUntilMenu());
    // The player record the game keeps.
    GameData::getInstance()->loadLocalUserData();
    // The record has to be on disk before its bytes are read. They are compared on the third
    // start, after a package that brings its own userData.txt has been unpacked.
    ASSERT_TRUE(GameData::getInstance()->flushUserData());
    const std::string save = nettest::readFile(writable("userData.txt"));
    ASSERT_FALSE(save.empty());

    // Second start: the manager has the real addresses, the installed
    // resources count as the model's version, and 1.5 is fetched in the
    // background after the hand-over.
    restartGame();
    ASSERT_TRUE(runToHandOver());
    EXPECT_EQ(messages(), (Messages{{1, 0}}));
    // Two stored keys, both built from the package address, track the update: the recorded one
    // holds the version in use, the waiting one a version fetched but not unpacked. Here they are
    // 0.011 and 1.5; the next start moves 1.5 to the recorded key and empties the other.
    EXPECT_EQ(stored(recordedKey(zipUrl)), "0.011");
    EXPECT_EQ(stored(waitingKey(zipUrl)), "1.5");
    EXPECT_EQ(requestsTo(kVersionPath), 1u);
    EXPECT_EQ(requestsTo(kPackagePath), 1u);
    // The zip lies on disk but is not opened during this run: its own file is absent and
    // "tool.txt" still resolves to another place. A running game therefore keeps the resources it
    // started with.
    EXPECT_TRUE(nettest::fileExists(writable("game_cfg/update_package.zip")));
    EXPECT_FALSE(nettest::fileExists(writable("game_cfg/package_only.txt")));
    EXPECT_NE(eng::FileUtils::getInstance()->fullPathForFilename("tool.txt"), writable("game_cfg/tool.txt"));
    ASSERT_TRUE(runUntilMenu());

    // Third start: the waiting package is unpacked before loading, its files
    // come first, and the player record is still the game's own.
    restartGame();
    ASSERT_TRUE(runToHandOver());
    EXPECT_EQ(messages(), (Messages{{1, -1}}));
    EXPECT_EQ(stored(recordedKey(zipUrl)), "1.5");
    EXPECT_EQ(stored(waitingKey(zipUrl)), "");
    EXPECT_FALSE(nettest::fileExists(writable("game_cfg/update_package.zip")));
    EXPECT_EQ(nettest::readFile(writable("game_cfg/package_only.txt")), "only in the package");
    // The folder must be at the front of the search paths, because the first path that has a file
    // wins. That is what makes the package's "tool.txt" hide the installed one of the same name.
    EXPECT_EQ(eng::FileUtils::getInstance()->getSearchPaths().front(), writable("game_cfg/"));
    EXPECT_EQ(eng::FileUtils::getInstance()->fullPathForFilename("tool.txt"), writable("game_cfg/tool.txt"));
    // The offered version is the recorded one now: nothing more is fetched.
    EXPECT_EQ(requestsTo(kPackagePath), 1u);
    ASSERT_TRUE(runUntilMenu());
    EXPECT_EQ(nettest::readFile(writable("userData.txt")), save);
    // Emptied so that the search for "kept aside" covers just the load that follows and not the
    // start before it.
    log().clear();
    GameData::getInstance()->loadLocalUserData();
    EXPECT_TRUE(logLines("kept aside").empty()) << log().text();
    EXPECT_EQ(nettest::readFile(writable("userData.txt")), save);
    // The package's copy ends up inside game_cfg, while the player record is read from the
    // writable root. Both files exist side by side with different contents, which shows that
    // unpacking did not replace the save.
    EXPECT_EQ(nettest::readFile(writable("game_cfg/userData.txt")), "a same-named file the package brings");
}

TEST_F(TitleUpdateChainTest, AnOlderWaitingPackageIsUnpackedFirstAndTheNewerOneFetchedAfterIt) {
    // With the folder already there the start is no clean slate, so the manager gets the real
    // addresses at once and fetches on this very start. The previous test needed a second start
    // for that.
    keepConfigFolder();
    const std::string zipUrl = servePackage({{"package_only.txt", "1.2"}});
    const std::string versionUrl = serveVersion("1.4");
    replyVersion(replyWith(zipUrl, versionUrl));
    // A package of 1.2 waits from an earlier start; the server offers 1.4.
    restartGame();
    ASSERT_TRUE(runToHandOver());
    EXPECT_EQ(stored(waitingKey(zipUrl)), "1.4");
    // That start fetched 1.4 right away (nothing waited)...
    ASSERT_EQ(requestsTo(kPackagePath), 1u);
    // ...so wind back to a 1.2 package waiting with 1.4 offered.
    eng::UserDefault::getInstance()->setStringForKey(waitingKey(zipUrl), "1.2");
    // Just the stored version is wound back; the zip on disk remains the one fetched before. The
    // flush writes the value out before the restart, so the next start finds 1.2 waiting.
    eng::UserDefault::getInstance()->flush();
    ASSERT_TRUE(runUntilMenu());

    restartGame();
    ASSERT_TRUE(runToHandOver());
    EXPECT_EQ(messages(), (Messages{{1, -1}}));
    // The order shows in the two keys. Unpacking records 1.2 and empties the waiting key, then the
    // offered 1.4 is compared with 1.2 and fetched, which fills the waiting key again and makes
    // the second package request.
    EXPECT_EQ(stored(recordedKey(zipUrl)), "1.2");
    // 1.4 is offered, nothing waits any more: it is fetched for the next start.
    EXPECT_EQ(stored(waitingKey(zipUrl)), "1.4");
    EXPECT_EQ(requestsTo(kPackagePath), 2u);
}

TEST_F(TitleUpdateChainTest, AForcedUpdateStopsTheStartOnAPromptThatOpensTheDownloadPage) {
    struct Case {
        const char* gameConfig;  // the reply's "gameConfig", or "" for none
        const char* appVersion;
        bool prompt;
    };
    // The prompt needs all three: the switch at 1, a gameVersion in the reply and an app version
    // below it. Against 1.3, app 1.2 is stopped while 1.3 and 1.4 go on; without a gameVersion, or
    // with the switch at 0, even 1.2 goes on.
    const Case cases[] = {
        {"{\"gameVersion\":\"1.3\",\"forceUpdate\":1}", "1.2", true},
        {"{\"gameVersion\":\"1.3\",\"forceUpdate\":1}", "1.3", false},
        {"{\"gameVersion\":\"1.3\",\"forceUpdate\":1}", "1.4", false},
        {"{\"forceUpdate\":1}", "1.2", false},
        {"{\"gameVersion\":\"1.3\",\"forceUpdate\":0}", "1.2", false},
    };
    const std::string reply = replyWith(servePackage({{"a.txt", "a"}}), serveVersion("0.011"), ",\"gameConfig\":%s");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameConfig) + " app " + c.appVersion);
        std::string body = reply;
        // The shared reply holds "%s" where the gameConfig object belongs. The 2 is the length of
        // that marker, so exactly the marker is swapped for the object of this case.
        body.replace(body.find("%s"), 2, c.gameConfig);
        replyVersion(body);
        restartGame();
        // Set after the restart and before the start is run on, so the comparison with the reply's
        // gameVersion uses the value of this case.
        app()->m_appInfo.m_sVersion = c.appVersion;
        const bool forced = std::string(c.gameConfig).find("\"forceUpdate\":1") != std::string::npos;

        if (!c.prompt) {
            ASSERT_TRUE(runToHandOver());
            EXPECT_EQ(messages().size(), 1u);
            EXPECT_EQ(prompt(), nullptr);
            // The switch alone keeps the back key off for the run.
            pressBack();
            // The quit box depends on the switch and not on the prompt. App 1.3 with forceUpdate 1
            // starts normally, yet back opens nothing; in the last case, with forceUpdate 0, back
            // opens the box.
            EXPECT_EQ(titleHasQuitBox(), !forced);
            continue;
        }
        ASSERT_TRUE(runUntil([this] { return prompt() != nullptr; }));
        EXPECT_EQ(GameData::getInstance()->m_sGameVersion, "1.3");
        EXPECT_EQ(GameData::getInstance()->m_nForceUpdate, 1);
        EXPECT_FALSE(title()->getProgressPanel()->isVisible());
        // The percentage is taken once the prompt is up and compared after 120 more frames. An
        // equal value, with no message sent, shows that loading has stopped and is not merely
        // slow.
        const float frozen = title()->getLoadingBar()->getPercent();
        frames(120);
        EXPECT_TRUE(messages().empty());
        EXPECT_FLOAT_EQ(title()->getLoadingBar()->getPercent(), frozen);
        // The manager is made at the hand-over, which a forced update does not reach, so there
        // must be no instance yet.
        EXPECT_EQ(eng::ResourceUpdateManager::getInstance(), nullptr) << "nothing is unpacked";
        pressBack();
        EXPECT_FALSE(titleHasQuitBox());

        // Earlier messages to the Java side are dropped first, so the single entry expected below
        // can come from nothing but the tap on the button.
        eng::FakeJavaSide::instance().clearSent();
        ASSERT_TRUE(tapWidget(prompt(), "ActionButton_1"));
        frames(30);
        const auto opened = eng::FakeJavaSide::instance().sent(2);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].payload, kDownloadUrl);
        EXPECT_NE(prompt(), nullptr) << "the prompt stays";
        EXPECT_EQ(textOf(prompt(), "ContentLayer/Message"),
                  "A new version of the game is out. Please update it to go on playing.");
        EXPECT_EQ(textOf(prompt(), "ContentLayer/Retry"), "Update");
    }
}

TEST_F(TitleUpdateChainTest, EachFailedCheckOrIncompleteReplyGivesItsResultAndKeepsWhatItLacks) {
    const std::string zipUrl = servePackage({{"a.txt", "a"}});
    const std::string versionUrl = serveVersion("9.9");
    // Cutting five characters removes "https" and leaves "://" and the rest, so the address
    // differs from the good one in its scheme alone.
    const std::string plainZip = "http" + zipUrl.substr(5);
    struct Case {
        const char* name;
        std::string hostAnswer;  // "" for the lookup as the Java side makes it
        std::string reply;
        int status;
        int result;
        const char* logLine;  // a line the start logs, or ""
        bool getVersionSent;
        bool versionFileRead;
    };
    // The answer the host check accepts: func names the lookup and code is the number 0. The first
    // three cases each break one part of it, with code 1, another func, or the text "0" in place
    // of the number.
    const std::string found = "{\"func\":\"getIpByHostname\",\"info\":{\"code\":0}}";
    // The cases follow the chain. A failed lookup sends no getVersion. A 500 status, a broken
    // reply or an unusable address gives 2 after getVersion but before the version file is read. A
    // ".tar" package passes the title's check and is turned down later, hence 0 with a log line.
    // With both addresses good, the version file is read.
    const Case cases[] = {
        {"host not found", "{\"func\":\"getIpByHostname\",\"info\":{\"code\":1}}", replyWith(zipUrl, versionUrl), 200,
         2, "", false, false},
        {"answer for another function", "{\"func\":\"getNetwork\",\"info\":{\"code\":0}}",
         replyWith(zipUrl, versionUrl), 200, 2, "", false, false},
        {"code of another type", "{\"func\":\"getIpByHostname\",\"info\":{\"code\":\"0\"}}",
         replyWith(zipUrl, versionUrl), 200, 2, "", false, false},
        {"backend error", found, replyWith(zipUrl, versionUrl), 500, 2, "", true, false},
        {"reply that does not parse", found, "{\"zipPath\":", 200, 2, "GetParseError", true, false},
        {"plain http address", found, replyWith(plainZip, versionUrl), 200, 2, "zipPath.url is not an https address",
         true, false},
        {"address member of another type", found,
         "{\"configPath\":\"" + versionUrl + "\",\"zipPath\":{\"url\":\"" + zipUrl + "\"}}", 200, 2, "", true, false},
        {"package that is no zip", found, replyWith(zipUrl.substr(0, zipUrl.size() - 4) + ".tar", versionUrl), 200, 0,
         kNoPackageLine, true, false},
        {"both addresses", found, replyWith(zipUrl, versionUrl), 200, 0, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepConfigFolder();
        BackendStandIn::Step step;
        step.status = c.status;
        step.body = c.reply;
        backend().script("getVersion", step);
        // Clears the requests of the case before, so the counts below are those of this start and
        // can be compared with exactly 0 or 1.
        backend().forget();
        answerHostLookupWith(c.hostAnswer);
        restartGame();
        // Any value the reply does not contain would do. It is set after the restart, so finding 7
        // again at the end shows that this start did not overwrite it.
        GameData::getInstance()->m_nRateOpen = 7;

        ASSERT_TRUE(runToHandOver());
        EXPECT_EQ(messages(), (Messages{{1, c.result}}));
        EXPECT_EQ(requestsTo(kGetVersionPath), c.getVersionSent ? 1u : 0u);
        EXPECT_EQ(requestsTo("/files/version.txt"), c.versionFileRead ? 1u : 0u);
        if (*c.logLine != '\0') {
            EXPECT_EQ(logLines(c.logLine).size(), 1u) << log().text();
        }
        // None of these replies carries the switches: they keep their values.
        EXPECT_EQ(GameData::getInstance()->m_nRateOpen, 7);
        if (c.result == 2) {
            // The hand-over made the manager with the addresses the title held.
            EXPECT_EQ(stored(recordedKey(title()->getZipUrl())), "0.011");
            EXPECT_EQ(requestsTo(kPackagePath), 0u);
        }
    }
}

TEST_F(TitleUpdateChainTest, TheVersionRequestCarriesTheChannelAsAJsonText) {
    keepConfigFolder();
    // The channel is store "beta"\east, with two quotes and a backslash. Put into the body
    // unescaped, they would end the JSON text early or form a wrong escape; the raw string below
    // shows each with a backslash in front.
    useChannel("store \"beta\"\\east");
    restartGame();
    ASSERT_TRUE(runToHandOver());
    const std::vector<BackendStandIn::Request> requests = backend().requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, kGetVersionPath);
    EXPECT_EQ(requests[0].body, R"({"platform":"store \"beta\"\\east"})");
}

TEST_F(TitleUpdateChainTest, TheReplyFillsTheGameStateOnlyFromMembersOfTheirType) {
    keepConfigFolder();
    struct Case {
        std::string members;
        int rateOpen, shopOpen, forceUpdate;
        const char* gameVersion;
    };
    // A member of the wrong type leaves its field at the starting value, which is 0 for rateOpen,
    // 1 for shopOpen, 0 for forceUpdate and an empty gameVersion. Thus the text "1", the fraction
    // 2.5, the number 1.3 and the value true all change nothing, while the whole number 3 is taken
    // as it is.
    const Case cases[] = {
        {"\"funSwitch\":{\"rateOpen\":1,\"shopOpen\":0},\"gameConfig\":{\"gameVersion\":\"1.0\",\"forceUpdate\":0}", 1,
         0, 0, "1.0"},
        {"\"funSwitch\":{\"rateOpen\":\"1\",\"shopOpen\":2.5},\"gameConfig\":{\"gameVersion\":1.3,\"forceUpdate\":"
         "true}",
         0, 1, 0, ""},
        {"\"funSwitch\":[1,0],\"gameConfig\":\"1.3\"", 0, 1, 0, ""},
        {"\"funSwitch\":{\"shopOpen\":3}", 0, 3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        replyVersion("{" + c.members + "}");
        // The restart also brings the fields back to their starting values. Without that, the
        // rateOpen of 1 from the first case would still be there in the second, which expects 0.
        restartGame();
        ASSERT_TRUE(runToHandOver());
        const GameData* data = GameData::getInstance();
        EXPECT_EQ(data->m_nRateOpen, c.rateOpen);
        EXPECT_EQ(data->m_nShopOpen, c.shopOpen);
        EXPECT_EQ(data->m_nForceUpdate, c.forceUpdate);
        EXPECT_EQ(data->m_sGameVersion, c.gameVersion);
    }
}

TEST_F(TitleUpdateChainTest, ATitleDestroyedMidChainIsNeverCalledBack) {
    keepConfigFolder();
    const std::string good = replyWith(servePackage({{"a.txt", "a"}}), serveVersion("0.011"));
    struct Case {
        const char* moment;
        std::function<bool()> reached;
    };
    const std::string lookup = "{\"func\":\"getIpByHostname\",\"info\":{\"code\":0}}";
    // Each predicate turns true at a point where the title is waiting for somebody else: the Java
    // side, the backend, or the manager that has the title as its delegate.
    const Case cases[] = {
        {"host lookup pending", [] { return !eng::FakeJavaSide::instance().sent(90).empty(); }},
        {"getVersion in flight", [this] { return requestsTo(kGetVersionPath) == 1; }},
        {"phase 1 report pending",
         [this] {
             GameAssetsManager* manager = GameAssetsManager::getInstance();
             return manager != nullptr && manager->getDelegate() == title();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        backend().forget();
        const bool slowReply = std::string(c.moment) == "getVersion in flight";
        // Just the answer this case waits for is delayed, so it is still outstanding when the
        // title goes. The other steps answer without a delay and let the chain reach that point.
        replyVersion(good, slowReply ? 400 : 0);
        const bool lateLookup = std::string(c.moment) == "host lookup pending";
        answerHostLookupWith(lateLookup ? lookup : "", lateLookup ? 10 : 0);
        restartGame();
        // Only what the workers hand over runs, no frame: the next step of
        // the chain is still to come when the title goes.
        ASSERT_TRUE(nettest::pumpUntil(c.reached, 10000)) << log().text();
        // A weak pointer does not keep its object alive, so it can tell whether the title is
        // really gone. Removal drops the parent's hold and the drain releases what the pool still
        // holds; a reference left anywhere else would keep the token from expiring.
        std::weak_ptr<const void> alive = title()->getLifeToken();
        title()->removeFromParent();
        eng::PoolManager::getInstance()->drain();
        ASSERT_TRUE(alive.expired()) << "the title is destroyed";
        // The answers and reports the chain was waiting for arrive.
        runUntil([] { return false; }, 1.0);
        EXPECT_TRUE(messages().empty());
        // Whether a manager exists depends on how far the chain got. Where there is one, its
        // delegate must be cleared, because a report sent through the old pointer would reach a
        // destroyed title.
        if (eng::ResourceUpdateManager* manager = eng::ResourceUpdateManager::getInstance()) {
            EXPECT_EQ(manager->getDelegate(), nullptr);
        }
    }
}

TEST_F(TitleUpdateChainTest, AFreshStartShowsTheLoadingTitleThenTheMenuAndPlayOpensTheFirstLevel) {
    // The first frame: the title in loading mode, the bar at 5 %.
    frames(1);
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(title()->isLoading());
    EXPECT_TRUE(title()->getProgressPanel()->isVisible());
    EXPECT_NEAR(title()->getLoadingBar()->getPercent(), 5.0f, 0.2f);
    EXPECT_EQ(title()->getButtonLayer(), nullptr);

    // No address in the reply: the start-up logic starts with result 2.
    ASSERT_TRUE(runToHandOver());
    EXPECT_EQ(messages(), (Messages{{1, 2}}));
    EXPECT_EQ(bus().count("notify_fb_connect"), 0u);
    ASSERT_TRUE(runUntil([this] { return !title()->isLoading(); }));
    EXPECT_FLOAT_EQ(title()->getLoadingBar()->getPercent(), 100.0f);
    EXPECT_EQ(title()->getButtonLayer(), nullptr) << "the menu comes 0.3 s after the full bar";
    advance(0.35);
    ASSERT_NE(title()->getButtonLayer(), nullptr);
    EXPECT_TRUE(title()->getButtonLayer()->isVisible());
    EXPECT_FALSE(title()->getProgressPanel()->isVisible());

    // A new player has the first level open.
    GameData::getInstance()->loadLocalUserData();
    ASSERT_TRUE(tapWidget(title(), "PlayButton"));
    frames(2);
    const auto& content = gameLayer()->getContentLayer()->getChildren();
    ASSERT_FALSE(content.empty());
    // The view opened last is the last child of the content layer. Its parameter is the level id
    // as text, here "1", and must agree with the level under way in the game data.
    const auto* played = dynamic_cast<const Abs_Vesk_UI_View*>(content.back());
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->getViewType(), "GameView_Play");
    EXPECT_EQ(played->getParameter(), "1");
    EXPECT_EQ(GameData::getInstance()->getCurUnderwayLevelId(), 1);

    // A player who has reached level 3 goes to the map on the next start.
    LevelComponent::getInstance()->setCheckpointList(
        {CheckPoint(1, 100, 3, false, false), CheckPoint(2, 100, 2, false, false), CheckPoint(3, 0, 0, false, false)});
    GameData::getInstance()->saveUserDataLocal();
    // The restart reads the record from disk, so the list has to be written out first. Level 3 is
    // the furthest entry, and the menu then opens the map where a new player goes straight into
    // level 1.
    ASSERT_TRUE(GameData::getInstance()->flushUserData());
    restartGame();
    ASSERT_TRUE(runUntilMenu());
    EXPECT_EQ(messages(), (Messages{{1, 2}}));
    // Play is checked only by what it opens.
    orbis::test::RecordingView::registerAs("MapScene");
    // The journal is emptied just before the tap, so the one "MapScene" entry expected below was
    // created by the Play button.
    orbis::test::RecordingView::clearJournal();
    ASSERT_TRUE(tapWidget(title(), "PlayButton"));
    frames(2);
    EXPECT_EQ(GameData::getInstance()->getCurrentCheckpointId(), 3);
    const auto mapped = orbis::test::RecordingView::created("MapScene");
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].parameter, "mainmenu");
    EXPECT_EQ(GameData::getInstance()->getCurUnderwayLevelId(), 3);
}

}  // namespace
