// The friend list rebuilt from the platform's lists with one "getFriend"
// per friend (against the backend stand-in), the replies' handling, the
// lookups and the friends' results of a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/LevelComponent.h"
#include "SocialFixture.h"

namespace {

class FriendsTest : public SocialFixture {
protected:
    void scriptFriend(const std::string& fbId, const std::string& reply) {
        BackendStandIn::Step step;
        step.body = reply;
        backend().scriptWhen("getFriend", R"("fbId":")" + fbId + "\"", step);
    }
    static Texts rowTexts(const std::vector<CheckpointResult>& rows) {
        Texts texts;
        for (const CheckpointResult& row : rows) {
            texts.push_back(row.m_sName + "|" + row.m_sPicture + "|" + std::to_string(row.m_nLevelId) + "|" +
                            std::to_string(row.m_nScore) + "|" + row.m_sId);
        }
        return texts;
    }
    static Texts sorted(Texts texts) {
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    static std::vector<Friend*> friendList() {
        std::vector<Friend*> list;
        friends()->getGameFriendList(list);
        return list;
    }
    // Every friend in the friend list, playing or not.
    static Texts allFriends(const std::vector<std::string>& fbIds) {
        std::vector<Friend*> list;
        for (const std::string& id : fbIds) {
            if (Friend* f = friends()->getFriendByFBID(id)) {
                list.push_back(f);
            }
        }
        return friendTexts(list);
    }
};

TEST_F(FriendsTest, AFriendInTwoListsStaysOneRecordWithTheNewerTextsAndRecords) {
    scriptFriend("f1", friendReply("f1", "p1", R"("1|100|3","2|50|1")"));
    scriptFriend("f2", friendReply("f2", "", "[]"));
    PlatformList first{{"f1", "Ann", "https://p/a1"}, {"f2", "Bee", "https://p/b"}};
    friends()->initFriendList(first.list, true);
    EXPECT_TRUE(state()->hasUnsavedUserData());
    ASSERT_TRUE(waitForFriendReplies(2));
    EXPECT_EQ(sorted(bodiesOf("getFriend")), (Texts{R"({"fbId":"f1"})", R"({"fbId":"f2"})"}));
    EXPECT_EQ(allFriends({"f1", "f2"}), (Texts{"p1|f1|Ann|2", "|f2|Bee|0"}));
    EXPECT_EQ(postsOf("notify_get_friend"), (Texts{"", ""}));

    // The second list leaves f2 out and renames f1; its newer reply has one
    // record.
    scriptFriend("f1", friendReply("f1", "p1", R"("3|70|2")"));
    scriptFriend("f3", friendReply("f3", "p3", R"("1|10|1")"));
    PlatformList second{{"f1", "Ann B", "https://p/a2"}, {"f3", "Cy", "https://p/c"}};
    friends()->initFriendList(second.list, true);
    ASSERT_TRUE(waitForFriendReplies(4));
    EXPECT_EQ(bodiesOf("getFriend").size(), 4u);
    EXPECT_EQ(allFriends({"f1", "f2", "f3"}), (Texts{"p1|f1|Ann B|1", "|f2|Bee|0", "p3|f3|Cy|1"}));
    EXPECT_EQ(friends()->getFriendByFBID("f1")->m_sPicture, "https://p/a2");
    EXPECT_EQ(friends()->getFriendByFBID("f1")->m_pFriendData->m_vCheckpoints.front().m_nId, 3);

    // Only those who play are listed for the map, appended to what the list
    // held; an empty game name is left out.
    std::vector<Friend*> list{friends()->getFriendByFBID("f2")};
    friends()->getGameFriendList(list);
    EXPECT_EQ(friendTexts(list), (Texts{"|f2|Bee|0", "p1|f1|Ann B|1", "p3|f3|Cy|1"}));
    EXPECT_EQ(friends()->getFriendByUUID("p3"), friends()->getFriendByFBID("f3"));
    EXPECT_EQ(friends()->getFriendByUserName("p3"), friends()->getFriendByFBID("f3"));
    EXPECT_EQ(friends()->getFriendByUUID("nobody"), nullptr);
}

TEST_F(FriendsTest, AnEmptyOrFailedPlatformListSendsNothing) {
    ASSERT_TRUE(state()->flushUserData());
    friends()->initFriendList({}, true);
    EXPECT_TRUE(state()->hasUnsavedUserData()) << "an empty list is still saved";
    ASSERT_TRUE(state()->flushUserData());
    PlatformList list{{"f1", "Ann", ""}};
    friends()->initFriendList(list.list, false);
    EXPECT_FALSE(state()->hasUnsavedUserData());
    EXPECT_EQ(logLines("-----获取FB好友失败"), 1u);
    settle();
    EXPECT_TRUE(bodiesOf("getFriend").empty());
    EXPECT_EQ(friends()->getFriendByFBID("f1"), nullptr);
}

// What a reply changes of friend f1 (user name "p1", records of levels 1
// and 2); the player record is saved after every reply that came back.
TEST_F(FriendsTest, RepliesAreCheckedBeforeUse) {
    struct Case {
        const char* what;
        bool ok;
        std::string reply;
        const char* after;  // f1's texts afterwards
        bool notified;
    };
    const Case cases[] = {
        {"failed", false, "", "p1|f1|Ann|2", false},
        {"not JSON", true, "{oops", "p1|f1|Ann|2", false},
        {"no social id", true, R"({"friendName":"x","checkpointData":[]})", "p1|f1|Ann|2", false},
        {"a name that is no text", true, R"({"friendName":3,"friendFBId":"f1","checkpointData":[]})", "p1|f1|Ann|2",
         false},
        {"another friend", true, friendReply("f9", "x", ""), "p1|f1|Ann|2", false},
        {"records not a list", true, R"({"friendName":"p2","friendFBId":"f1","checkpointData":"1|2|3"})", "p2|f1|Ann|2",
         true},
        {"bad records skipped", true, friendReply("f1", "p1", R"("1|x|3",5,"1|2","4|40|2","5|50|1|1","6|60|3")"),
         "p1|f1|Ann|2", true},
        {"an empty list", true, friendReply("f1", "p1", ""), "p1|f1|Ann|0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        knownFriends({{"f1", "Ann", "p1", R"("1|100|3","2|50|1")"}});
        ASSERT_TRUE(state()->flushUserData());
        bus().clear();
        friends()->NET_getFriendData(c.ok, c.reply);
        EXPECT_EQ(allFriends({"f1"}), Texts{c.after});
        EXPECT_EQ(state()->hasUnsavedUserData(), c.ok);
        EXPECT_EQ(postsOf("notify_get_friend").size(), c.notified ? 1u : 0u);
    }
    // Of the bad records only the two well-formed ones were kept.
    knownFriends({{"f1", "Ann", "p1", ""}});
    friends()->NET_getFriendData(true, friendReply("f1", "p1", R"("1|x|3",5,"1|2","4|40|2","6|60|3")"));
    const std::vector<CheckPoint>& records = friends()->getFriendByFBID("f1")->m_pFriendData->m_vCheckpoints;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].m_nId, 4);
    EXPECT_EQ(records[1].m_nScore, 60);
}

TEST_F(FriendsTest, ALevelsResultsAreEveryFriendsRecordAndThePlayersRowByScore) {
    LevelComponent::getInstance()->setCheckpointList(
        {CheckPoint(1, 300, 3, false, false), CheckPoint(2, 80, 1, false, false), CheckPoint(3, 0, 0, false, false)});
    knownFriends({{"f1", "Ann", "p1", R"("1|500|3","2|80|2")"},
                  {"f2", "Bee", "p2", R"("1|200|1","1|250|2")"},
                  {"f3", "Cy", "", ""}});
    struct Case {
        int level;
        Texts rows;
    };
    // Before any social login of the run the player's row has no texts.
    const Case cases[] = {
        {9, {}},          // nobody played it
        {3, {"||3|0|"}},  // only the player
        {1,               // a friend with the level twice gives two rows
         {"Ann|https://p/f1|1|500|p1", "||1|300|", "Bee|https://p/f2|1|250|p2", "Bee|https://p/f2|1|200|p2"}},
    };
    std::vector<CheckpointResult> rows{CheckpointResult{"old", "", 1, 1, "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        state()->getFriendCheckpointData(c.level, rows);
        EXPECT_EQ(rowTexts(rows), c.rows);
    }
    // Equal scores: both rows, in no given order; the player's row takes
    // the social texts of this moment.
    plat_setUserData(SocialUserData("me", "Me", "https://p/me"));
    plat_setAuthorized(true);
    script("FaceBook_Login", "{}");
    fb()->getFBServerData();
    state()->getFriendCheckpointData(2, rows);
    EXPECT_EQ(sorted(rowTexts(rows)), (Texts{"Ann|https://p/f1|2|80|p1", "Me|https://p/me|2|80|me"}));
}

}  // namespace
