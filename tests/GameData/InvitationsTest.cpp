// Invitations: the tier table, the stored claimed tiers, the invited list
// from the backend stand-in, the invite through the in-process Java side
// and the claims.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameData/ResComponent.h"
#include "SocialFixture.h"
#include "platform/UserDefault.h"

namespace {

class InvitationsTest : public SocialFixture {
protected:
    static std::string stored() {
        return eng::UserDefault::getInstance()->getStringForKey(FriendComponent::kInviteRewardKey, "<none>");
    }
    static void store(const std::string& text) {
        eng::UserDefault::getInstance()->setStringForKey(FriendComponent::kInviteRewardKey, text);
    }
    // The invited list the backend reports, as a "getInviteList" reply.
    static void invited(const Texts& ids) {
        std::string list;
        for (const std::string& id : ids) {
            list += (list.empty() ? "\"" : ",\"") + id + "\"";
        }
        friends()->NET_getInviteList(true, "{\"inviteList\":[" + list + "]}");
    }
    static Texts tierTexts() {
        Texts texts;
        for (int tier = 0; tier <= 10; ++tier) {
            if (const ShareRewardConfig* row = friends()->getShareRewardById(tier)) {
                texts.push_back(std::to_string(row->m_nId) + ":" + std::to_string(row->m_nFriendsNeeded) + "/" +
                                std::to_string(row->m_nSilver) + "/" + std::to_string(row->m_nGold));
            }
        }
        return texts;
    }
};

TEST_F(InvitationsTest, TheClaimedTiersAreReadAndWrittenWithAOneCharacterPrefix) {
    const struct {
        const char* text;
        std::vector<int32_t> tiers;
    } reads[] = {{"", {}}, {"0", {}}, {"523", {2, 3}}, {"9x1", {0, 1}}};
    for (const auto& r : reads) {
        store(r.text);
        friends()->loadReward();
        EXPECT_EQ(friends()->getAllReward(), r.tiers) << r.text;
    }
    // The prefix is the invited count, 9 for nine or more: the reader's
    // one-character skip holds with ten friends.
    store("");
    friends()->loadReward();
    Texts ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back("p" + std::to_string(i));
    }
    invited(ten);
    ASSERT_TRUE(friends()->getInviteReward(2));
    ASSERT_TRUE(friends()->getInviteReward(1));
    EXPECT_EQ(stored(), "921");
    invited({"p0", "p1", "p2", "p3"});
    ASSERT_TRUE(friends()->getInviteReward(4));
    EXPECT_EQ(stored(), "4214");
    restartSocial();
    EXPECT_EQ(friends()->getAllReward(), (std::vector<int32_t>{2, 1, 4}));
}

TEST_F(InvitationsTest, AClaimPaysATierOnceWhenEnoughFriendsAreInvited) {
    ResComponent* money = ResComponent::getInstance();
    money->init(0, 0, 0, 0, 0);
    // Unknown invited list: only the tier that needs no friend (silver
    // only).
    EXPECT_FALSE(friends()->isInviteListKnown());
    EXPECT_FALSE(friends()->getInviteReward(2));
    EXPECT_TRUE(friends()->getInviteReward(1));
    invited({"p1", "p2", "p3"});
    struct Case {
        int tier;
        bool claimed;
        int gold;
        int silver;
    };
    const Case cases[] = {
        {1, false, 0, 100},  // claimed already
        {3, true, 5, 100},   // both: the gold only
        {4, true, 5, 100},   // pays nothing, still claimed
        {5, false, 5, 100},  // needs 5 friends
        {8, false, 5, 100},  // no such tier
        {2, true, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        EXPECT_EQ(state()->getInviteReward(c.tier), c.claimed);
        EXPECT_EQ(state()->getMoney(), c.gold);
        EXPECT_EQ(state()->getCoin(), c.silver);
    }
    EXPECT_EQ(state()->getAllReward(), (std::vector<int>{1, 3, 4, 2}));
    // A restart keeps them claimed.
    restart();
    invited({"p1", "p2", "p3"});
    EXPECT_FALSE(state()->getInviteReward(2));
    // The currency cap refuses the gold: the tier is claimed all the same.
    money->init(99999990, 0, 0, 0, 0);
    invited({"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"});
    EXPECT_TRUE(state()->getInviteReward(6));
    EXPECT_EQ(state()->getMoney(), 99999990);
    EXPECT_FALSE(state()->getInviteReward(6));
}

TEST_F(InvitationsTest, TheTierTableTakesEachWellFormedLineByItsNumber) {
    const struct {
        const char* fixture;
        Texts tiers;
        size_t errors;
    } cases[] = {
        {"share_reward_two_lines.txt", {}, 1},
        {"share_reward_short_row.txt", {"1:0/100/0", "3:0/0/7"}, 1},  // a short row and a word
        {"share_reward_eleven_rows.txt",
         {"1:0/1/0", "2:0/2/0", "3:0/3/0", "4:0/4/0", "5:0/5/0", "6:0/6/0", "7:0/7/0", "8:0/8/0", "9:0/9/0"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/" + c.fixture, std::ios::binary);
        writeResource(c.fixture, std::string(std::istreambuf_iterator<char>(in), {}));
        log().clear();
        friends()->reload(c.fixture);
        EXPECT_EQ(tierTexts(), c.tiers);
        EXPECT_EQ(logLines("share_reward.txt read error!"), c.errors);
    }
    EXPECT_TRUE(log().contains("2 tiers beyond tier 9 left out"));
    friends()->reload("missing.txt");
    EXPECT_TRUE(tierTexts().empty());
    EXPECT_FALSE(friends()->getInviteReward(1));
}

TEST_F(InvitationsTest, TheInvitedListIsAskedUntilTheBackendHasAnswered) {
    knownFriends({{"f1", "Ann", "p1", ""}, {"f2", "Bee", "p2", ""}, {"f3", "Cy", "", ""}});
    script("getInviteList", R"({"inviteList":["p2"]})");
    std::vector<Friend*> list;
    EXPECT_FALSE(state()->getCanInviteList(list));
    EXPECT_FALSE(state()->getCanInviteList(list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(m_dialog, (Texts{"show 10", "show 10"}));
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(bodiesOf("getInviteList"), (Texts{R"({"userName":"ann"})", R"({"userName":"ann"})"}));
    EXPECT_EQ(postsOf("notify_get_invite_list"), (Texts{"", ""}));
    EXPECT_EQ(state()->getInviteListSize(), 1);

    list.push_back(nullptr);
    EXPECT_TRUE(state()->getCanInviteList(list));
    list.erase(list.begin());
    EXPECT_EQ(friendTexts(list), (Texts{"p1|f1|Ann|0", "|f3|Cy|0"}));
    settle();
    EXPECT_EQ(bodiesOf("getInviteList").size(), 2u);
}

TEST_F(InvitationsTest, FailedAndListlessRepliesOfTheInvitedList) {
    // A failure leaves the list unknown: the next call asks again.
    friends()->NET_getInviteList(false, "");
    EXPECT_FALSE(friends()->isInviteListKnown());
    // A reply without the list: known and empty, nothing posted.
    friends()->NET_getInviteList(true, R"({"other":[]})");
    EXPECT_TRUE(friends()->isInviteListKnown());
    EXPECT_EQ(friends()->getInviteListSize(), 0);
    EXPECT_TRUE(postsOf("notify_get_invite_list").empty());
    EXPECT_EQ(m_dialog, (Texts{"remove", "remove"}));
}

TEST_F(InvitationsTest, AnInvitationGoesThroughThePlatformAndTheBackendRenewsTheList) {
    knownFriends({{"f1", "Ann", "p1", ""}, {"f2", "Bee", "p2", ""}});
    invited({"p2"});
    eng::FakeJavaSide::instance().setAnswers(37, {{"37", ",p1,p7"}});
    script("inviteFriend", R"({"inviteList":["p1","p2","p7"]})");
    std::vector<Friend*> all{friends()->getFriendByFBID("f1"), friends()->getFriendByFBID("f2")};
    m_dialog.clear();
    EXPECT_TRUE(state()->inviteFriend(all));
    ASSERT_TRUE(waitForReplies(1));
    const auto sent = eng::FakeJavaSide::instance().sent(37);
    ASSERT_EQ(sent.size(), 1u);
    // The already invited friend is left out; every "%gameName%" is the
    // app's name.
    EXPECT_EQ(sent[0].payload, R"({"inviteInfo":"Play Orbisfall with me! Orbisfall is fun.","friends":"p1"})");
    EXPECT_EQ(bodiesOf("inviteFriend"), Texts{R"({"userName":"ann","friendList":["p1","p7"]})"});
    EXPECT_EQ(state()->getInviteListSize(), 3);
    EXPECT_EQ(postsOf("notify_invite_friend"), Texts{""});
    EXPECT_EQ(m_dialog, (Texts{"show 10", "remove"}));

    // A text without the name goes unchanged; a cancelled invite sends
    // nothing and the dialog runs out by itself.
    m_inviteText = "Come and play";
    eng::FakeJavaSide::instance().setAnswers(37, {{"37", "0"}});
    m_dialog.clear();
    EXPECT_TRUE(state()->inviteFriend({}));
    settle();
    EXPECT_EQ(eng::FakeJavaSide::instance().sent(37).back().payload, R"({"inviteInfo":"Come and play","friends":""})");
    EXPECT_EQ(bodiesOf("inviteFriend").size(), 1u);
    EXPECT_EQ(m_dialog, Texts{"show 10"});
    // A failed backend reply keeps the list.
    friends()->NET_inviteFriend(false, "");
    EXPECT_EQ(state()->getInviteListSize(), 3);
}

}  // namespace
