// The rating prompt's states across versions and contexts.

#include <string>

#include "VeskPlatFixture.h"
#include "Vesk/Vesk_App.h"
#include "Vesk/Vesk_Plat_Review.h"
#include "platform/UserDefault.h"

namespace {

class Vesk_Plat_ReviewTest : public VeskPlatTest {
protected:
    // The prompt compares the stored version with the app's, so each test starts from the known
    // version "1.0".
    void SetUp() override {
        VeskPlatTest::SetUp();
        setVersion("1.0");
    }
    void TearDown() override {
        // The version was written into the shared app object. Releasing it keeps a test's last
        // version, such as "1.1", out of the next test.
        Vesk_App::releaseInstance();
        VeskPlatTest::TearDown();
    }

    static void setVersion(const std::string& version) { Vesk_App::getInstance()->m_appInfo.m_sVersion = version; }

    // The stored state as the next run reads it.
    static std::string stored() {
        // Reloading drops the values held in memory, so a change that was not saved would show up
        // here. The fallbacks "?" and -9 tell a key that was never written from a stored empty
        // text or 0.
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        settings->reload();
        return settings->getStringForKey("review_version", "?") + " " +
               std::to_string(settings->getIntegerForKey("review_model", -9)) + " [" +
               settings->getStringForKey("review_info", "?") + "]";
    }
};

TEST_F(Vesk_Plat_ReviewTest, ANewVersionMayAskWithAnyContext) {
    // Asking in a new version stores that version with state 0 and an empty context. The context
    // "7" is not stored yet; that happens when an answer is committed.
    EXPECT_TRUE(Vesk_Plat_Review::canReviewWithInfo("7"));
    EXPECT_EQ(stored(), "1.0 0 []");
    EXPECT_EQ(Vesk_Plat_Review::canReview(), 1);
    // The same context as the last answer (empty after a version change)
    // is not asked.
    EXPECT_FALSE(Vesk_Plat_Review::canReviewWithInfo(""));
}

TEST_F(Vesk_Plat_ReviewTest, AfterACloseOnlyAnotherContextIsAsked) {
    ASSERT_TRUE(Vesk_Plat_Review::canReviewWithInfo("12"));
    // The commit takes only the state. The context it stores is the one last passed to
    // canReviewWithInfo, here "12" and later "13".
    Vesk_Plat_Review::commit_cancelReview(2);
    EXPECT_EQ(stored(), "1.0 2 [12]");
    EXPECT_EQ(Vesk_Plat_Review::canReview(), 2);
    EXPECT_FALSE(Vesk_Plat_Review::canReviewWithInfo("12"));
    EXPECT_TRUE(Vesk_Plat_Review::canReviewWithInfo("13"));
    // Closed again with the new context.
    Vesk_Plat_Review::commit_cancelReview(2);
    EXPECT_EQ(Vesk_Plat_Review::getLastCommitInfo(), "13");
    EXPECT_FALSE(Vesk_Plat_Review::canReviewWithInfo("13"));
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(Vesk_Plat_ReviewTest, AfterRatingNothingIsAskedUntilTheNextVersion) {
    ASSERT_TRUE(Vesk_Plat_Review::canReviewWithInfo("3"));
    Vesk_Plat_Review::commit_review();
    EXPECT_EQ(takeSent(), (SentMessages{{"15", "1"}}));
    EXPECT_EQ(stored(), "1.0 4 [3]");
    // State 4 refuses each of these contexts, including the new "4", whereas state 2 refuses only
    // the stored one.
    for (const char* context : {"3", "4", ""}) {
        EXPECT_FALSE(Vesk_Plat_Review::canReviewWithInfo(context)) << context;
    }
    setVersion("1.1");
    EXPECT_TRUE(Vesk_Plat_Review::canReviewWithInfo("3"));
    EXPECT_EQ(stored(), "1.1 0 []");
}

TEST_F(Vesk_Plat_ReviewTest, AnyOtherStateStopsThePromptForThisVersion) {
    for (int state : {1, 3, 5, -1}) {
        // Each state gets a version of its own, such as "2.1" or "2.-1". Otherwise the state
        // committed in one round would block the next.
        setVersion("2." + std::to_string(state));
        ASSERT_TRUE(Vesk_Plat_Review::canReviewWithInfo("1")) << state;
        Vesk_Plat_Review::commit_cancelReview(state);
        EXPECT_EQ(Vesk_Plat_Review::canReview(), 0) << state;
        EXPECT_FALSE(Vesk_Plat_Review::canReviewWithInfo("2")) << state;
    }
}

TEST_F(Vesk_Plat_ReviewTest, BeforeTheStartUpMessageAnEmptyVersionCountsAsTheSame) {
    setVersion("");
    // Nothing stored yet: the stored empty version is this one.
    EXPECT_EQ(Vesk_Plat_Review::canReview(), 1);
    // canReview only reads: with no version change to record, all three keys are still unwritten.
    EXPECT_EQ(stored(), "? -9 [?]");
    Vesk_Plat_Review::canReviewWithInfo("5");
    Vesk_Plat_Review::commit_cancelReview(2);
    EXPECT_EQ(Vesk_Plat_Review::canReview(), 2);
}

}  // namespace
