// The login at start-up and the upload of the level records, against the
// backend stand-in: the request bodies, the reply cases, malformed replies,
// the one extra login, and a first start without a network.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameData/TaskComponent.h"
#include "PlayerStateFixture.h"
#include "StandInLink.h"
#include "platform/UserDefault.h"

namespace {

// The offline test expects the task with id 1 first in the day's list and three entries in all, so
// a change to these rows changes its numbers.
const char* const kTasks =
    "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
    "1,0,t1,1,0,2,j_coin,5,0,0\n"
    "2,0,t2,3,2,2,y_coin,150,0,0\n"
    "3,0,t3,8,0,1,y_coin,150,0,0\n";

// The base fixture has to be set up before the link, whose callback writes resources through it,
// and the link goes first in TearDown because that callback holds this fixture's pointer. The
// value of reachable is read once, while SetUp builds the link, so setting it inside a test body
// comes too late.
class LoginTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        m_link = std::make_unique<StandInLink>(
            [this](const std::string& name, const std::string& text) { writeResource(name, text); }, reachable);
    }
    void TearDown() override {
        m_link.reset();
        TaskComponent::getInstance()->disposeTaskData();
        PlayerStateFixture::TearDown();
    }

    // The user name the record file holds.
    std::string savedUserName() {
        // Flushing first puts a pending save on disk, otherwise the reload would read an older
        // record. The reload overwrites the name in memory, so that name is kept aside and put
        // back before returning; the other loaded fields stay as the file has them.
        state()->flushUserData();
        const std::string inMemory = state()->getUserName();
        state()->loadLocalUserData();
        std::string saved = state()->getUserName();
        state()->setUserName(inMemory);
        return saved;
    }
    static std::string loginBody(const std::string& name) {
        return R"({"userName":")" + name + R"(","deviceNumber":"device-7"})";
    }
    // A player whose record is saved with this user name.
    void namedPlayer(const std::string& name) {
        // Saving and then flushing leaves nothing pending, so a later check for unsaved data sees
        // only what the login itself caused.
        state()->setUserName(name);
        state()->saveUserDataLocal();
        state()->flushUserData();
    }

    StandInLink& link() { return *m_link; }
    bool reachable = true;

private:
    std::unique_ptr<StandInLink> m_link;
};

TEST_F(LoginTest, TheFirstReplyNamesANewPlayerAndTheRecordIsSavedWithTheName) {
    // The body is 28 characters long, counting braces, quotes and the uid field, and the success
    // line checked below carries that number. Changing this text means changing the expected
    // length too.
    link().backend().script("userLogin", {200, R"({"userName":"u-123","uid":9})"});
    state()->userLogin();
    ASSERT_TRUE(link().waitForReplies(1));
    EXPECT_EQ(link().bodiesOf("userLogin"), std::vector<std::string>{loginBody("")});
    EXPECT_EQ(state()->getUserName(), "u-123");
    EXPECT_EQ(savedUserName(), "u-123");
    // The success line gives the reply's length, never the name in it.
    EXPECT_EQ(logLines("==============================连接到服务器成功:28 bytes"), 1u);
    EXPECT_FALSE(log().contains("u-123"));
}

TEST_F(LoginTest, ALaterStartKeepsItsStoredNameAgainstTheReply) {
    namedPlayer("stored-7");
    link().backend().script("userLogin", {200, R"({"userName":"other"})"});
    state()->userLogin();
    ASSERT_TRUE(link().waitForReplies(1));
    EXPECT_EQ(link().bodiesOf("userLogin"), std::vector<std::string>{loginBody("stored-7")});
    EXPECT_EQ(state()->getUserName(), "stored-7");
    EXPECT_EQ(savedUserName(), "stored-7");
}

TEST_F(LoginTest, FailedAndMalformedRepliesLeaveTheLocalRecord) {
    // Two of the expected lines are shared by two cases each, so the line alone does not tell
    // which case wrote it. The closed connection sets the fourth value of its step and expects the
    // same line as status 500.
    const struct {
        const char* what;
        BackendStandIn::Step reply;
        const char* line;
    } cases[] = {
        {"status 500", {500, R"({"userName":"x"})"}, "==============================连接到服务器失败"},
        {"a closed connection", {200, "", 0, true}, "==============================连接到服务器失败"},
        {"not JSON", {200, "garbage"}, "the login reply is not a JSON object"},
        {"a list", {200, R"(["userName"])"}, "the login reply is not a JSON object"},
        {"a name that is not a text", {200, R"({"userName":5})"}, "the login reply's user name is not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        namedPlayer("ann");
        // Without clearing, the second case would pass on the failure line left by the first.
        log().clear();
        // Forgetting the earlier requests lets the check for exactly one login body hold in every
        // round of the loop.
        link().backend().forget();
        link().backend().script("userLogin", c.reply);
        // The reply count runs on across the cases, so each waits for one more than it found: the
        // third case starts at 2 and waits for 3.
        const size_t before = link().replies();
        state()->loginToServer();
        ASSERT_TRUE(link().waitForReplies(before + 1));
        EXPECT_TRUE(log().contains(c.line)) << log().text();
        EXPECT_EQ(state()->getUserName(), "ann");
        EXPECT_FALSE(state()->hasUnsavedUserData()) << "nothing to save";
        EXPECT_EQ(link().bodiesOf("userLogin").size(), 1u) << "no retry";
    }
}

TEST_F(LoginTest, AReplyWithoutANameStartsOneMoreLoginWithAnEmptyName) {
    namedPlayer("ann");
    link().backend().script("userLogin", {200, R"({"ok":true})"});
    state()->InitGameData();
    ASSERT_TRUE(link().waitForReplies(2));
    // A while for a third request that must not come.
    nettest::pumpUntil([] { return false; }, 300);
    EXPECT_EQ(link().bodiesOf("userLogin"), (std::vector<std::string>{loginBody("ann"), loginBody("")}));
    // Only the name in memory was emptied. The record still holds "ann", which is why the next
    // start sends "ann" first again.
    EXPECT_EQ(state()->getUserName(), "");
    EXPECT_TRUE(log().contains("the login reply names no user again"));
    // The next start may log in once more again; it starts from the name
    // the record holds.
    state()->InitGameData();
    // Replies are counted from the start of the test: two from the first start and two from this
    // one. The limit of one extra login therefore applies to each start, not to the whole run.
    ASSERT_TRUE(link().waitForReplies(4));
    nettest::pumpUntil([] { return false; }, 300);
    EXPECT_EQ(link().bodiesOf("userLogin"),
              (std::vector<std::string>{loginBody("ann"), loginBody(""), loginBody("ann"), loginBody("")}));
}

TEST_F(LoginTest, TheUploadAfterAResultCarriesTheWholeListAndOnlyLogsItsReply) {
    namedPlayer("ann");
    openLevels(3, 2);
    link().backend().script("updateCheckpointData", {200, "{}"});
    Reward reward;
    // Level 3 is finished with 777 and 1, which become its entry "3|777|1|0". Levels 1 and 2 keep
    // their 1000 and 2, and level 4 joins the list with zeros.
    ASSERT_TRUE(state()->cleanCheckPoint(3, 777, 1, reward));
    ASSERT_TRUE(link().waitForReplies(1));
    EXPECT_EQ(link().bodiesOf("updateCheckpointData"),
              std::vector<std::string>{R"({"userName":"ann","checkpointList":["1|1000|2|0","2|1000|2|0",)"
                                       R"("3|777|1|0","4|0|0|0"]})"});
    EXPECT_EQ(logLines("关卡数据同步成功"), 1u);
    link().backend().script("updateCheckpointData", {503, "{}"});
    ASSERT_TRUE(state()->cleanCheckPoint(1, 5, 1, reward));
    ASSERT_TRUE(link().waitForReplies(2));
    EXPECT_EQ(logLines("关卡数据同步失败"), 1u);
    EXPECT_EQ(link().bodiesOf("updateCheckpointData").size(), 2u) << "nothing is retried";
}

class OfflineLoginTest : public LoginTest {
protected:
    // Set in the constructor because the test framework constructs the fixture before it calls
    // SetUp, where the link takes the value.
    OfflineLoginTest() { reachable = false; }
};

TEST_F(OfflineLoginTest, AFirstStartWithoutNetworkSavesANewPlayerAndMakesTheDaysTasks) {
    // With the record file gone, InitGameData takes the path of a first play and writes a new one.
    std::filesystem::remove(writable() / GameData::kUserDataFile);
    writeConfig("task.txt", kTasks);
    // No wait for replies follows: with the backend out of reach, the failure is already logged
    // when this call returns.
    state()->InitGameData();
    EXPECT_EQ(logLines("==============================连接到服务器失败"), 1u);
    EXPECT_EQ(logLines("init new userData,first play!!"), 1u);
    EXPECT_TRUE(std::filesystem::exists(writable() / GameData::kUserDataFile));
    EXPECT_EQ(savedUserName(), "");
    std::vector<TaskData*> tasks;
    state()->getCurrentTaskList(tasks);
    ASSERT_EQ(tasks.size(), 3u) << "the header and both tasks";
    EXPECT_EQ(tasks[0]->m_nId, 1);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("taskTime", 0), now());
    EXPECT_TRUE(link().backend().requests().empty());
}

}  // namespace
