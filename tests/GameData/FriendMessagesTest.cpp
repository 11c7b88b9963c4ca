// Visits, messages, recommended players, friends added from outside the
// social list and the invitable friends, against the backend stand-in.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameData/ResComponent.h"
#include "SocialFixture.h"

namespace {

// Exercises the friend component in two ways: reply texts handed straight to its NET_ methods, and
// requests made through state() that the scripted backend answers. A request's reply has to be
// awaited before its effects are checked, and waitForReplies takes the total since the test began,
// not the number of new ones. The results are read back as short texts of friends and messages,
// next to the posts on the bus, the dialog calls and the log. SetUp clears the bus and the dialog
// calls after making its friends, so the checks see only what the test itself caused.
class FriendMessagesTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // p1 and p2 play; f3 does not yet.
        knownFriends({{"f1", "Ann", "p1", R"("1|10|1")"}, {"f2", "Bee", "p2", ""}, {"f3", "Cy", "", ""}});
        bus().clear();
        m_dialog.clear();
    }
    static Friend* byFb(const std::string& id) { return friends()->getFriendByFBID(id); }
    // Gives "game name|type=value" for each message. It follows m_pFriend without a check, so it
    // relies on the lists holding only messages whose sender is a known friend.
    static Texts messageTexts(const std::vector<FriendMessage*>& list) {
        Texts texts;
        for (const FriendMessage* m : list) {
            texts.push_back(m->m_pFriend->m_sUserName + "|" + std::to_string(m->m_nType) + "=" +
                            std::to_string(m->m_nValue));
        }
        return texts;
    }
    static Texts sent() {
        std::vector<FriendMessage*> list;
        friends()->getSendedMessageList(list);
        return messageTexts(list);
    }
    static Texts pushed() {
        std::vector<Friend*> list;
        friends()->getPushFriend(list);
        return friendTexts(list);
    }
    static Texts playing() {
        std::vector<Friend*> list;
        friends()->getGameFriendList(list);
        return friendTexts(list);
    }
    static std::string pushReply() {
        return R"({"pushFriend":{"p1":{"level":4},"q1":{"level":4,"fb":"fq1"},"q2":{"level":9},"q3":{}}})";
    }
};

TEST_F(FriendMessagesTest, TheEdgeCasesOfVisitsAndTheFriendLists) {
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // The cases run in order on one fixture, and what one leaves behind is there for the next. The
    // friend added in the last case, for example, would show up in the list that the deletion case
    // compares.
    const Case cases[] = {
        {"a visit pays twice its successes, a return visit once",
         [this] {
             ResComponent::getInstance()->init(0, 0, 0, 0, 0);
             // Kind 1 pays 3 * 2 = 6 and kind 2 adds 3 * 1, making 9. A missing kind or kind 7
             // pays nothing but still posts "1", since the request itself succeeded; the failed
             // one posts "0".
             friends()->NET_visitFriends(true, R"({"messageType":"1","successNum":3})");
             EXPECT_EQ(state()->getPrestige(), 6);
             friends()->NET_visitFriends(true, R"({"messageType":"2","successNum":3})");
             EXPECT_EQ(state()->getPrestige(), 9);
             friends()->NET_visitFriends(true, R"({"successNum":3})");  // kind unknown
             friends()->NET_visitFriends(true, R"({"messageType":"7","successNum":3})");
             friends()->NET_visitFriends(false, "");
             EXPECT_EQ(state()->getPrestige(), 9);
             EXPECT_EQ(postsOf("notify_send_message"), (Texts{"1", "1", "1", "1", "0"}));
         }},
        {"friends without a game name make an empty list",
         [this] {
             // f3 has no game name, so both entries are dropped; the request is still sent, with
             // an empty list and kind "2".
             state()->visitFriends({byFb("f3"), byFb("f3")}, FriendComponent::kReturnVisit);
             ASSERT_TRUE(waitForReplies(1));
             EXPECT_EQ(bodiesOf("sendMessage"), Texts{R"({"sendName":"ann","getList":[],"messageType":"2"})"});
         }},
        {"a recommended player who is a friend already is not listed; levels give records",
         [] {
             friends()->NET_getPushFriendsList(true, pushReply());
             // p1 is left out as a friend already. Levels count from 0, so level 4 gives five
             // records, level 9 gives ten, and q3 without a level counts as level 0 and gives one.
             EXPECT_EQ(pushed(), (Texts{"q1|fq1||5", "q2|||10", "q3|||1"}));
             // Index 9 is the last of q2's ten records; its id is the index plus one.
             const CheckPoint& record = friends()->getFriendFromGetPushList("q2")->m_pFriendData->m_vCheckpoints[9];
             EXPECT_EQ(record.m_nId, 10);
             EXPECT_EQ(record.m_nScore, 0);
             EXPECT_EQ(record.m_nReserved, 0);
             EXPECT_TRUE(record.m_bStarTotal);
         }},
        {"a social friend cannot be deleted",
         [] {
             EXPECT_FALSE(friends()->deleteFriend(byFb("f1")));
             EXPECT_EQ(playing(), (Texts{"p1|f1|Ann|1", "p2|f2|Bee|0"}));
         }},
        {"added friends stop at the first who is a friend already",
         [] {
             Friend first("v1", "", "Vi", "", false);
             Friend again("p2", "", "Bee again", "", false);
             Friend third("v3", "", "Vu", "", false);
             // The call returns false at p2, but v1 before it stays added and v3 after it is never
             // reached. That is why v3 can still be added on its own below.
             EXPECT_FALSE(friends()->addVisitedFriend({&first, &again, &third}));
             EXPECT_EQ(playing(), (Texts{"p1|f1|Ann|1", "p2|f2|Bee|0", "v1||Vi|-"}));
             EXPECT_TRUE(friends()->addVisitedFriend({&third}));
             // These friends are locals of this case, so a list that kept their addresses would
             // point at dead objects once it ends.
             EXPECT_NE(friends()->getFriendByUUID("v3"), &third) << "the list keeps a copy";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST_F(FriendMessagesTest, MessageListsComeFromTheBackendAndFollowTheFriendList) {
    // A key is the sender's game name and the message type. "nobody" is no friend, so that message
    // is dropped; "p1" without a type reads as type 0, and the value "x", not a number, as 0.
    script("getReceiveMessage", R"({"message":{"p1|1":"5","nobody|2":"3","p2|2":"7","p1":"x"}})");
    state()->getReceiveMessage();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(bodiesOf("getReceiveMessage"), Texts{R"({"userName":"ann"})"});
    EXPECT_EQ(messageTexts(state()->getFriendMessageList()), (Texts{"p1|1=5", "p2|2=7", "p1|0=0"}));
    EXPECT_EQ(friends()->getReceiveMessageNum(), 3);
    EXPECT_EQ(state()->getFriendFromGetMessage("p2"), byFb("f2"));
    EXPECT_EQ(state()->getFriendFromGetMessage("nobody"), nullptr);
    EXPECT_EQ(postsOf("notify_get_message"), Texts{"1"});
    EXPECT_FALSE(log().contains("ann")) << "no body with the player's name is logged";

    script("getReceiveMessage", "down", 503);
    state()->getReceiveMessage();
    ASSERT_TRUE(waitForReplies(2));
    // A failed request keeps the three messages already received and only posts "0" and logs.
    EXPECT_EQ(friends()->getReceiveMessageNum(), 3);
    EXPECT_EQ(postsOf("notify_get_message"), (Texts{"1", "0"}));
    EXPECT_EQ(logLines("获取别人给我的消息失败"), 1u);

    script("getSendMessage", R"({"sendList":{"p2|1":"1"}})");
    state()->getSendMessage();
    ASSERT_TRUE(waitForReplies(3));
    EXPECT_TRUE(friends()->isSendListReceived());
    EXPECT_EQ(sent(), Texts{"p2|1=1"});
    EXPECT_EQ(postsOf("notify_get_send_list"), Texts{"1"});

    // A visit's reply pays and replaces the sent messages.
    ResComponent::getInstance()->init(0, 0, 0, 0, 0);
    script("sendMessage", R"({"messageType":"1","successNum":2,"sendList":{"p1|1":"1","p2|1":"1"}})");
    // f3 has no game name and is skipped, so only p1 and p2 are sent. Both succeed, and a visit
    // pays two for each: 2 * 2 = 4 prestige.
    state()->visitFriends({byFb("f1"), byFb("f3"), byFb("f2")}, FriendComponent::kVisit);
    ASSERT_TRUE(waitForReplies(4));
    EXPECT_EQ(bodiesOf("sendMessage"), Texts{R"({"sendName":"ann","getList":["p1","p2"],"messageType":"1"})"});
    // The earlier list held p2 alone; the reply's sendList takes its place, so p2 appears once and
    // not twice.
    EXPECT_EQ(sent(), (Texts{"p1|1=1", "p2|1=1"}));
    EXPECT_EQ(state()->getPrestige(), 4);
    EXPECT_EQ(postsOf("notify_send_message"), Texts{"1"});
    // Every request showed the dialog before it went, and its reply
    // removed it.
    EXPECT_EQ(m_dialog, (Texts{"show 10", "remove", "show 10", "remove", "show 10", "remove", "show 10", "remove"}));
}

TEST_F(FriendMessagesTest, RecommendedPlayersMoveToTheFriendListAndStayValid) {
    script("getPushFriendsList", pushReply());
    state()->getPushFriendsList();
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(bodiesOf("getPushFriendsList"), Texts{R"({"userName":"ann"})"});
    EXPECT_EQ(postsOf("notify_get_pushFriend"), Texts{""});
    std::vector<Friend*> list;
    state()->getPushFriend(list);
    ASSERT_EQ(list.size(), 3u);
    // Kept across the move and the deletion below, to show that the same object changes lists and
    // outlives its removal from both.
    Friend* q1 = list[0];

    EXPECT_TRUE(state()->addPushFriend(q1));
    EXPECT_FALSE(state()->addPushFriend(q1)) << "no longer recommended";
    EXPECT_EQ(state()->getFriendFromGetPushList("q1"), nullptr);
    EXPECT_EQ(state()->getFriendByUUID("q1"), q1);
    EXPECT_EQ(pushed(), (Texts{"q2|||10", "q3|||1"}));

    // Taken out of the friend list, the friend is still the component's.
    EXPECT_TRUE(state()->deleteFriend(q1));
    EXPECT_EQ(state()->getFriendByUUID("q1"), nullptr);
    EXPECT_EQ(q1->m_sFBId, "fq1");

    // A newer list replaces the recommended players; a failure keeps them.
    friends()->NET_getPushFriendsList(true, R"({"pushFriend":{"q9":{"level":0}}})");
    EXPECT_EQ(pushed(), Texts{"q9|||1"});
    friends()->NET_getPushFriendsList(false, "");
    EXPECT_EQ(pushed(), Texts{"q9|||1"});
    EXPECT_EQ(logLines("===============获得推送好友失败"), 1u);
    // A successful reply without "pushFriend" empties the list, unlike a failed one, which keeps
    // it.
    friends()->NET_getPushFriendsList(true, R"({"other":1})");
    EXPECT_TRUE(pushed().empty());
    // Posts add up over the test: one came from the request at the start, so the three direct
    // calls above added just one between them.
    EXPECT_EQ(postsOf("notify_get_pushFriend").size(), 2u);
}

// The backend's levels are outside input: one at either end of the
// integers gives a bounded list of records, with no overflow on the way.
TEST_F(FriendMessagesTest, ARecommendedPlayersLevelAtTheEndsOfTheIntegersIsHeldToItsRange) {
    // The number of records is the level plus one, which would overflow for 2147483647. Both high
    // levels are held to 9999 records, and the lowest gives none, unlike a missing level, which
    // gives one.
    friends()->NET_getPushFriendsList(
        true,
        R"({"pushFriend":{"top":{"level":2147483647},"bottom":{"level":-2147483648},"next":{"level":2147483646}}})");
    EXPECT_EQ(pushed(), (Texts{"top|||9999", "bottom|||0", "next|||9999"}));
}

TEST_F(FriendMessagesTest, InvitableFriendsKeepTheirSocialIdAsGameName) {
    PlatformList list{{"f3", "Cy New", "https://p/c2"}, {"f9", "Ola", "https://p/o"}};
    // The flag marks the last part of the list: with false the list does not yet count as
    // received. The same entries come again with true, and f9 must still be listed only once.
    friends()->initInviteFriendList(list.list, false);
    EXPECT_FALSE(friends()->isInviteFriendListReceived());
    friends()->initInviteFriendList(list.list, true);
    EXPECT_TRUE(friends()->isInviteFriendListReceived());
    // f3 is in the friend list already, so it is updated in place, with the new name and "f3" as
    // its game name. f9 is not, so it goes to the other friends with an empty game name.
    EXPECT_EQ(friendTexts({byFb("f3")}), Texts{"f3|f3|Cy New|0"});
    std::vector<Friend*> others;
    state()->getOtherFriendList(others);
    EXPECT_EQ(friendTexts(others), Texts{"f9||Ola|-"});
    // Two calls make one post, so a listener is not told once for each part.
    EXPECT_EQ(postsOf("notify_get_invite_friend"), Texts{""});
}

}  // namespace
