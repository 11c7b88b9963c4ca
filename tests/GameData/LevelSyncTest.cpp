// The level records and the backend: the upload after a result, the server's
// records merged or taken over, server lists refused or cut to sound
// values, and friends' record texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "GameData/DataComponent.h"
#include "GameData/LevelComponent.h"
#include "PlayerStateFixture.h"

namespace {

// Checks how the local level records and a server's are brought together, with a sender installed
// by SetUp in place of the network. It stores each request in sent and answers before returning,
// from replyOk and replyBody, so a test sets these first and can check the log and the saved bytes
// right after the call. Merge and overwrite are given a parsed list directly, and their outcome is
// read through records() and the notices on the bus.
struct Sent {
    std::string function;
    std::string body;
    bool fileWritten;  // the record file had the result when it was sent
};

// (id, score, stars, hidden done, star-total flag) of a record.
using Record = std::vector<int>;

class LevelSyncTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        DataComponent::setBackendSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& cb) {
                // The bytes are compared while the upload is being sent, which is what reveals the
                // order of upload and write. The flag means something only after a test has put
                // the flushed bytes in m_bytesBefore.
                sent.push_back({function, body, savedBytes() != m_bytesBefore});
                if (cb) {
                    cb(replyOk, replyBody);
                }
            });
        // Both callbacks raise the same counter, so a count of 0 proves that neither was called.
        GameData::setWaitDialogHost({[this](float) { ++waitDialogs; }, [this] { ++waitDialogs; }});
    }
    void TearDown() override {
        // The sender and the dialog callbacks hold this, so both must be gone before the test
        // object is destroyed.
        DataComponent::setBackendSender(nullptr);
        GameData::setWaitDialogHost({});
        PlayerStateFixture::TearDown();
    }

    // The records as (id, score, stars, hidden, star total).
    static std::vector<Record> records() {
        std::vector<Record> out;
        for (const auto& record : levels()->getCheckpointList()) {
            out.push_back({record->m_nId, record->m_nScore, record->m_nStars, record->m_bHideDone ? 1 : 0,
                           record->m_bStarTotal ? 1 : 0});
        }
        return out;
    }
    // Levels 1 to 5 won (score 1000 x id, 2 stars; level 2's hidden level
    // done), level 6 open.
    static void sixLocalRecords() {
        std::vector<CheckPoint> list;
        for (int id = 1; id <= 5; ++id) {
            // The last argument is the hidden flag, true for level 2 alone, so a merge that keeps
            // or drops it can be seen. The star-total flags start at 0.
            list.emplace_back(id, 1000 * id, 2, false, id == 2);
        }
        list.emplace_back(6, 0, 0, false, false);
        levels()->setCheckpointList(list);
    }
    static rapidjson::Document serverList(const std::string& json) {
        rapidjson::Document list;
        list.Parse(json.c_str());
        return list;
    }
    size_t overwriteNotices() { return bus().postsOf("notify_get_overwrite_checkpoint").size(); }

    std::vector<Sent> sent;
    bool replyOk = true;
    std::string replyBody = "{}";
    int waitDialogs = 0;
    std::vector<unsigned char> m_bytesBefore;
};

TEST_F(LevelSyncTest, EveryResultUploadsTheWholeListBeforeTheRecordIsWritten) {
    state()->setUserName("ann\"x");
    openLevels(6, 2);
    levels()->getCheckpointFromUserData(3)->m_bHideDone = true;
    state()->saveUserDataLocal();
    state()->flushUserData();
    // Taken after the flush, so a later difference comes from the result and not from the set-up
    // above.
    m_bytesBefore = savedBytes();
    Reward reward;
    ASSERT_TRUE(state()->cleanCheckPoint(6, 4200, 3, reward));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "updateCheckpointData");
    // Each text is id|score|stars|hidden; the star-total flag is not sent. Level 6 has its new
    // score and level 7 is open, so the list in memory is updated before the upload. The quote in
    // the user name has to arrive escaped.
    EXPECT_EQ(sent[0].body,
              R"({"userName":"ann\"x","checkpointList":["1|1000|2|0","2|1000|2|0","3|1000|2|1","4|1000|2|0",)"
              R"("5|1000|2|0","6|4200|3|0","7|0|0|0"]})");
    EXPECT_FALSE(sent[0].fileWritten) << "the upload comes before the record's write";
    EXPECT_NE(savedBytes(), m_bytesBefore);
    EXPECT_EQ(waitDialogs, 0) << "the upload shows no waiting dialog";
    EXPECT_EQ(logLines("关卡数据同步成功"), 1u);

    // A failed upload is logged and changes nothing.
    replyOk = false;
    ASSERT_TRUE(state()->cleanCheckPoint(2, 50, 1, reward));
    EXPECT_EQ(logLines("关卡数据同步失败"), 1u);
    EXPECT_EQ(records().size(), 7u);

    // So is a reply that is not JSON: no success line.
    replyOk = true;
    replyBody = "<html>gateway</html>";
    ASSERT_TRUE(state()->cleanCheckPoint(2, 60, 1, reward));
    EXPECT_EQ(logLines("关卡数据同步失败"), 2u);
    EXPECT_EQ(logLines("关卡数据同步成功"), 1u);
}

// A server list longer than the levels won locally gives each level the higher score, the higher
// stars and a hidden flag set on either side, and sets the star-total flag. For level 1, 1000|2|0
// here and 900|3|1 there give 1000, 3, 1. A shorter list still raises scores and stars, but its
// hidden flags replace the local ones, so level 2 goes from 1 to 0, and no star-total flag is set.
TEST_F(LevelSyncTest, MergeTakesALongerServerListKeepingTheBetterOfBothSides) {
    const struct {
        const char* what;
        std::string server;
        std::vector<Record> after;
    } cases[] = {
        {"eight server levels over five won",
         R"(["1|900|3|1","2|3000|1|0","3|300|1|0","4|400|1|0","5|500|1|0","6|600|1|1","7|700|2|0","8|800|3|0"])",
         {{1, 1000, 3, 1, 1},
          {2, 3000, 2, 1, 1},
          {3, 3000, 2, 0, 1},
          {4, 4000, 2, 0, 1},
          {5, 5000, 2, 0, 1},
          {6, 600, 1, 1, 1},
          {7, 700, 2, 0, 1},
          {8, 800, 3, 0, 1},
          {9, 0, 0, 0, 0}}},
        {"six server levels over five won: the server's list is longer",
         R"(["1|10|1|0","2|20|1|0","3|30|3|0","4|40|1|0","5|50|1|0","6|60|1|0"])",
         {{1, 1000, 2, 0, 1},
          {2, 2000, 2, 1, 1},
          {3, 3000, 3, 0, 1},
          {4, 4000, 2, 0, 1},
          {5, 5000, 2, 0, 1},
          {6, 60, 1, 0, 1},
          {7, 0, 0, 0, 0}}},
        {"three server levels: the first three take the better values and the server's hidden flags",
         R"(["1|5000|1|1","2|10|3|0","3|3000|1|1"])",
         {{1, 5000, 2, 1, 0},
          {2, 2000, 3, 0, 0},
          {3, 3000, 2, 1, 0},
          {4, 4000, 2, 0, 0},
          {5, 5000, 2, 0, 0},
          {6, 0, 0, 0, 0}}},
        {"an empty server list changes nothing",
         "[]",
         {{1, 1000, 2, 0, 0},
          {2, 2000, 2, 1, 0},
          {3, 3000, 2, 0, 0},
          {4, 4000, 2, 0, 0},
          {5, 5000, 2, 0, 0},
          {6, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sixLocalRecords();
        // Cleared after the records are set, so the comparison below sees just the merge's posts.
        // One immediate notice with an empty payload is expected even when nothing changes.
        bus().clear();
        levels()->mergeCheckpointData(serverList(c.server));
        EXPECT_EQ(records(), c.after);
        EXPECT_EQ(bus().postsOf("notify_get_overwrite_checkpoint"),
                  (std::vector<RecordingBus::Post>{{"notify_get_overwrite_checkpoint", "", true}}));
    }
    EXPECT_TRUE(sent.empty()) << "the caller uploads";
    EXPECT_FALSE(state()->hasUnsavedUserData()) << "and saves";
    // Without local records the server's list is taken as it is.
    levels()->setCheckpointList({});
    levels()->mergeCheckpointData(serverList(R"(["1|10|1|0","2|20|2|1"])"));
    EXPECT_EQ(records(), (std::vector<Record>{{1, 10, 1, 0, 1}, {2, 20, 2, 1, 1}, {3, 0, 0, 0, 0}}));
}

TEST_F(LevelSyncTest, OverwriteReplacesTheRecordsAndTakesTheMapBackToItsStart) {
    sixLocalRecords();
    state()->m_fMapOffset = -840.0f;
    Reward reward;
    // Winning the open level 6 leaves an unlock pending. The overwrite has to drop it, as its new
    // list ends at level 3.
    ASSERT_TRUE(state()->cleanCheckPoint(6, 100, 1, reward));
    ASSERT_TRUE(levels()->isUnlockPending());
    bus().clear();
    levels()->overwriteCheckpointData(serverList(R"(["1|10|1|0","2|20|3|1"])"));
    EXPECT_EQ(records(), (std::vector<Record>{{1, 10, 1, 0, 1}, {2, 20, 3, 1, 1}, {3, 0, 0, 0, 0}}));
    EXPECT_EQ(state()->m_fMapOffset, 0.0f);
    EXPECT_FALSE(levels()->isUnlockPending());
    EXPECT_EQ(overwriteNotices(), 1u);
    // An empty server list leaves one open record for level 1.
    levels()->overwriteCheckpointData(serverList("[]"));
    EXPECT_EQ(records(), (std::vector<Record>{{1, 0, 0, 0, 0}}));
}

TEST_F(LevelSyncTest, AServerListOutOfOrderIsRefusedAndValuesAreCut) {
    const char* const refused[] = {
        R"(["1|10|1|0","3|30|1|0"])",  // a gap
        R"(["1|10|1|0","1|10|1|0"])",  // a level twice
        R"(["2|10|1|0"])",             // not from level 1
        R"(["1|10|1|0",7])",           // an entry that is no text
        R"(["|10|1|0"])",              // no level
        R"({"1":"1|10|1|0"})",         // no list
    };
    for (const char* list : refused) {
        SCOPED_TRACE(list);
        sixLocalRecords();
        bus().clear();
        log().clear();
        levels()->mergeCheckpointData(serverList(list));
        levels()->overwriteCheckpointData(serverList(list));
        // Merge and overwrite have both run by now. The refused lists have at most two entries, so
        // an accepted overwrite would leave three records or fewer.
        EXPECT_EQ(records().size(), 6u);
        EXPECT_EQ(records()[1], (Record{2, 2000, 2, 1, 0}));
        EXPECT_EQ(overwriteNotices(), 0u);
        EXPECT_TRUE(log().contains("server level records refused"));
    }
    // Seven stars count as three, a negative score as 0; fields read from
    // their start, missing ones as 0.
    levels()->overwriteCheckpointData(serverList(R"(["1|500|7|0","2|-40|2|1"," 3|+12x|-1","4"])"));
    // Level 3's text shows the reading: the space and the plus sign are passed over, 12x stops at
    // 12, stars of -1 become 0 and the absent hidden flag is 0. The bare "4" still counts as a won
    // level, so the open record is 5.
    EXPECT_EQ(records(), (std::vector<Record>{
                             {1, 500, 3, 0, 1}, {2, 0, 2, 1, 1}, {3, 12, 0, 0, 1}, {4, 0, 0, 0, 1}, {5, 0, 0, 0, 0}}));
}

TEST_F(LevelSyncTest, FriendsRecordsReadThreeFields) {
    const struct {
        const char* text;
        Record record;  // id, score, stars, hidden, star total
    } cases[] = {
        {"12|34500|2", {12, 34500, 2, 0, 0}}, {"7", {7, 0, 0, 0, 0}},     {"9|300|5|1", {9, 300, 3, 0, 0}},
        {"4|-2|1", {4, 0, 1, 0, 0}},          {"x|1|1", {0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        // A fourth field is ignored: "9|300|5|1" gives 3 stars and hidden 0. An unreadable id
        // becomes 0 and still yields a record, where a server list with no level number is
        // refused.
        const auto record = LevelComponent::createFriendCheckpoint(c.text);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ((Record{record->m_nId, record->m_nScore, record->m_nStars, record->m_bHideDone ? 1 : 0,
                          record->m_bStarTotal ? 1 : 0}),
                  c.record)
            << c.text;
        EXPECT_EQ(record->m_nReserved, 1);
    }
}

}  // namespace
