// The result screen's share offers over a friends fixture: the climb in the
// level's friends ranking with the rank-up panel and the post to the friend
// just overtaken, the first three-star result above level 20 with its
// screenshot share and its 1 gold, and the platform's answers.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "GameData/CheckPoint.h"
#include "GameData/GameData.h"
#include "ResultScreenFixture.h"
#include "UI/CustomAlert.h"
#include "Vesk/Vesk_GameLayer.h"
#include "net/FakeJavaSide.h"
#include "ui/Button.h"

namespace {

// Ann and Bob have played level 21; the player has it at 5,000 points,
// third in the ranking.
// Their game user names are "ann" and "bob".
const std::vector<ResultScreenTest::SocialFriend> kFriends = {
    {"fb-ann", "Ann", "ann", R"("21|20000|3")"},
    {"fb-bob", "Bob", "bob", R"("20|100|1","21|9000|2")"},
};

class BattleScoreShareTest : public ResultScreenTest {
protected:
    void SetUp() override {
        ResultScreenTest::SetUp();
        eng::FakeJavaSide::instance().clearSent();
        setBalances(10, 500, 0, 0);
    }
    // The shares the platform was asked for (message 39).
    static std::vector<std::string> shares() {
        std::vector<std::string> payloads;
        for (const auto& sent : eng::FakeJavaSide::instance().sent(39)) {
            payloads.push_back(sent.payload);
        }
        return payloads;
    }
    // The platform's answer, delivered at the next logic tick.
    void answer(const std::string& result) {
        eng::FakeJavaSide::instance().postMsgFromJava(39, result);
        advance(0.5);
    }
    // The message box the screen put beside itself, or null.
    CustomAlert* thanksBox() const {
        for (eng::Node* child : gameLayer()->getContentLayer()->getChildren()) {
            if (auto* box = dynamic_cast<CustomAlert*>(child)) {
                return box;
            }
        }
        return nullptr;
    }
    bool shareTouchable() const {
        auto* button = dynamic_cast<eng::ui::Button*>(widget(screen(), "ShareButton"));
        return button != nullptr && button->isTouchEnabled();
    }
    // Level 21 replayed with `score` while level 22 is the newest.
    BattleScoreLayer* replay21(int score, int oldStars = 1) {
        openLevels(22, {CheckPoint(21, 5000, oldStars, false, false)});
        scoreEnd(21, static_cast<uint32_t>(score));
        BattleScoreLayer* result = open("0");
        advance(1.0);
        return result;
    }
};

TEST_F(BattleScoreShareTest, ClimbingFromThirdToSecondOffersAPostToThePassedFriend) {
    logIn(kFriends);
    BattleScoreLayer* result = replay21(11000);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isRankUp());
    EXPECT_FALSE(result->isThreeStarShare());
    EXPECT_EQ(result->getMyRank(), 2);
    EXPECT_EQ(result->getPassedRank(), 3);
    EXPECT_EQ(result->getPassedId(), "bob");

    EXPECT_TRUE(isShown(result, "RankingUpShareLayer"));
    EXPECT_FALSE(isShown(result, "FigureImage"));
    EXPECT_EQ(textOf(result, "MyNameLabel"), "Me");
    EXPECT_EQ(bmText("MyScore"), "11000");
    EXPECT_EQ(textOf(result, "MyRankingLabel"), "2");
    EXPECT_EQ(textOf(result, "OthersNameLabel"), "Bob");
    EXPECT_EQ(bmText("OthersScore"), "9000");
    EXPECT_EQ(textOf(result, "OthersRankingLabel"), "3");
    // A stock head picture in each head panel, the remote one on its way.
    for (const char* head : {"HeadLayer_1", "HeadLayer_2"}) {
        eng::ui::Widget* panel = widget(result, head);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getChildren().size(), 1u) << head;
    }
    EXPECT_TRUE(isShown(result, "ShareButton"));
    EXPECT_FALSE(isShown(result, "ReplayButton"));
    EXPECT_FALSE(isShown(result, "AwardIcon"));
    screenshot("result_rank_up");

    ASSERT_TRUE(tapWidget(result, "ShareButton"));
    EXPECT_THAT(shares(), testing::ElementsAre(R"({"title":"Orbisfall","description":"I just passed you on level 21! )"
                                               R"(Can you win it back?","to":["bob"]})"));
    // Untouchable until the platform answers, past the button's own guard.
    advance(1.0);
    EXPECT_FALSE(shareTouchable());
    EXPECT_TRUE(isShown(result, "NextButton"));

    answer("0");
    CustomAlert* box = thanksBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(textOf(box, "Message"), "Shared! Thank you for telling your friends.");
    EXPECT_EQ(textOf(box, "Retry"), "Continue");
    EXPECT_FALSE(isShown(box, "ActionButton_2"));
    EXPECT_TRUE(isShown(result, "ReplayButton"));
    EXPECT_FALSE(isShown(result, "ShareButton"));
    EXPECT_TRUE(shareTouchable());
    // A climb alone pays nothing.
    EXPECT_EQ(gold(), 10);
    expectLayoutMatchesLookups(BattleScoreLayer::kLayoutFile);
    expectLanguageKeys("clearing_ranking_upgrade", {"tips_1", "tips_2", "tips_4", "continue_button"});
}

TEST_F(BattleScoreShareTest, NoClimbNoLoginOrNoRowOffersNothing) {
    struct Case {
        const char* what;
        bool loggedIn;
        std::vector<SocialFriend> friends;
        int score;
    } cases[] = {
        {"the same place", true, kFriends, 8000},
        {"a climb while logged out", false, kFriends, 11000},
        {"the only row", true, {}, 11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logIn(c.friends);
        if (!c.loggedIn) {
            // Logged out again: the account's id stays.
            platformLogsOut();
        }
        BattleScoreLayer* result = replay21(c.score);
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->isRankUp());
        EXPECT_FALSE(isShown(result, "RankingUpShareLayer"));
        EXPECT_TRUE(isShown(result, "FigureImage"));
        EXPECT_TRUE(isShown(result, "ReplayButton"));
        EXPECT_FALSE(isShown(result, "ShareButton"));
        result->removeFromParent();
        frames(1);
    }
}

TEST_F(BattleScoreShareTest, AFirstThreeStarResultAboveLevelTwentyPaysOneGoldOnceShared) {
    logIn();
    // Level 20 is not above 20: no share.
    openLevels(20);
    itemEnd(20, 6, 14000);
    BattleScoreLayer* result = open("0");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->getStars(), 3);
    EXPECT_FALSE(result->isThreeStarShare());
    EXPECT_FALSE(isShown(result, "ShareButton"));
    result->removeFromParent();
    frames(1);

    openLevels(21);
    scoreEnd(21, 16000);
    result = open("0");
    ASSERT_NE(result, nullptr);
    advance(1.0);
    ASSERT_EQ(result->getStars(), 3);
    EXPECT_TRUE(result->isThreeStarShare());
    EXPECT_FALSE(result->isRankUp());
    EXPECT_TRUE(isShown(result, "AwardIcon"));
    EXPECT_TRUE(isShown(result, "ShareButton"));
    EXPECT_FALSE(isShown(result, "ReplayButton"));
    screenshot("result_three_stars");

    ASSERT_TRUE(tapWidget(result, "ShareButton"));
    frames(2);  // the screenshot is taken after the next draw
    const std::vector<std::string> sent = shares();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_THAT(sent[0],
                testing::StartsWith(R"({"title":"Orbisfall","description":"Three stars on level 21!","img":")"));
    EXPECT_THAT(sent[0], testing::Not(testing::HasSubstr("\"to\"")));
    EXPECT_FALSE(shareTouchable());

    answer("0");
    EXPECT_EQ(gold(), 11);
    EXPECT_NE(thanksBox(), nullptr);
    EXPECT_TRUE(isShown(result, "ReplayButton"));
    EXPECT_FALSE(isShown(result, "ShareButton"));
    // A second answer to the same share pays nothing more.
    answer("0");
    EXPECT_EQ(gold(), 11);
}

TEST_F(BattleScoreShareTest, ThreeStarsAgainOfferNothing) {
    logIn();
    BattleScoreLayer* result = replay21(16000, 3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStars(), 3);
    EXPECT_FALSE(result->isThreeStarShare());
    EXPECT_FALSE(isShown(result, "ShareButton"));
    EXPECT_FALSE(isShown(result, "AwardIcon"));
}

TEST_F(BattleScoreShareTest, AFailedShareShowsNothingAndCanBeTriedAgain) {
    logIn(kFriends);
    BattleScoreLayer* result = replay21(11000);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->isRankUp());
    for (const char* failure : {"1", "", "0x"}) {
        SCOPED_TRACE(std::string("answer [") + failure + "]");
        const size_t before = shares().size();
        ASSERT_TRUE(tapWidget(result, "ShareButton"));
        EXPECT_EQ(shares().size(), before + 1);
        EXPECT_FALSE(shareTouchable());
        answer(failure);
        EXPECT_EQ(thanksBox(), nullptr);
        EXPECT_TRUE(isShown(result, "ShareButton"));
        EXPECT_FALSE(isShown(result, "ReplayButton"));
        EXPECT_TRUE(shareTouchable());
    }
    // An answer nobody asked for changes nothing.
    answer("0");
    EXPECT_EQ(thanksBox(), nullptr);
    EXPECT_TRUE(isShown(result, "ShareButton"));
}

}  // namespace
