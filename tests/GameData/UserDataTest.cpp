// The player record "userData.txt": its bytes for a known state, the read
// back field by field, a new player, the files that do not load and are
// kept aside, one write per frame, writes that fail, and saves killed
// midway.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/LadderComponent.h"
#include "PlayerStateFixture.h"
#include "Vesk/Vesk_Helper.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefault.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UserDataTest : public PlayerStateFixture {
protected:
    void TearDown() override {
        eng::AtomicFile::setFaultHook(nullptr);
        PlayerStateFixture::TearDown();
    }

    fs::path recordPath() const { return writable() / GameData::kUserDataFile; }

    // Replaces the record file with these bytes, scrambled as the game
    // writes them (or as they stand).
    void writeRecord(const std::vector<unsigned char>& bytes, bool scramble = true) {
        std::string data(bytes.begin(), bytes.end());
        if (scramble && !data.empty()) {
            Vesk_Helper::encryption(data, -1);
        }
        std::ofstream(recordPath(), std::ios::binary | std::ios::trunc) << data;
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    // The names in the writable directory other than the record and the
    // stored settings (the activities store their state on a first start,
    // the dream plays when the facade is made).
    std::vector<std::string> otherFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(writable())) {
            const std::string name = entry.path().filename().string();
            if (name != GameData::kUserDataFile && name != eng::UserDefault::kFileName && entry.is_regular_file()) {
                names.push_back(name);
            }
        }
        return names;
    }

    // The state whose bytes are fixtures/userData_known.bin: every field
    // of the record set, lists in an order that is not sorted.
    static void setKnownState() {
        state()->m_nHeadIcon = 7;
        achievements()->setAchieveDataList(
            {AchieveData(24, 9, 1, 2), AchieveData(1, 60, 0, 2), AchieveData(23, 5, 0, 0)});
        state()->setUserName(
            "k\xc3\xa9"
            "7");
        lives()->init(3, 1700000500);
        res()->init(120, 4500, 30, 8, 1000);
        FBComponent::getInstance()->m_bFBReward = true;
        state()->clearGuideData();
        for (int guide : {4, 2, 9}) {
            state()->setGuideIndex(guide);
        }
        levels()->setCheckpointList({CheckPoint(1, 1500, 3, true, false), CheckPoint(2, 2000, 2, false, true),
                                     CheckPoint(3, 0, 0, false, false)});
        tools()->setUserToolList({Tool(3, 2, 0), Tool(1, 0, 1700086400)});
        PetData second(2, 3);
        second.m_bTalent1 = true;
        second.m_bTalent3 = true;
        second.m_nSkillPower = 40;
        pets()->setOwnPetList({second, PetData(1, 1)});
        LadderComponent::getInstance()->m_nLadderScore = 777;
    }

    // Counts the writes started (the atomic writes' first step).
    int writesDuring(const std::function<void()>& action) {
        int writes = 0;
        eng::AtomicFile::setFaultHook([&writes](eng::AtomicFile::Step step) {
            writes += step == eng::AtomicFile::Step::Create ? 1 : 0;
            return false;
        });
        action();
        eng::AtomicFile::setFaultHook(nullptr);
        return writes;
    }
};

std::vector<unsigned char> knownBytes() {
    const std::string data = readFile(fs::path(ORBIS_TEST_FIXTURES) / "userData_known.bin");
    return std::vector<unsigned char>(data.begin(), data.end());
}

TEST_F(UserDataTest, TheBytesOfAKnownState) {
    setKnownState();
    state()->saveUserDataLocal();
    ASSERT_TRUE(state()->flushUserData());
    const std::vector<unsigned char> known = knownBytes();
    EXPECT_EQ(savedBytes(), known);
    // Saved scrambled: the file is not the plain record.
    EXPECT_NE(readFile(recordPath()), std::string(known.begin(), known.end()));
}

TEST_F(UserDataTest, ARecordReadsBackFieldByField) {
    writeRecord(knownBytes());
    eng::UserDefault::getInstance()->setIntegerForKey("CurrentPetId", 2);
    state()->loadLocalUserData();
    EXPECT_EQ(state()->m_nHeadIcon, 7);
    std::vector<AchieveData*> achieved;
    state()->getAchieveDataList(achieved);
    ASSERT_EQ(achieved.size(), 3u);
    EXPECT_EQ(idsOf(achieved), (std::vector<int>{24, 1, 23}));
    EXPECT_EQ(achieved[0]->m_nProgress, 9);
    EXPECT_EQ(achieved[0]->m_nCollected, 1);
    EXPECT_EQ(achieved[0]->m_nReached, 2);
    EXPECT_EQ(state()->getUserName(),
              "k\xc3\xa9"
              "7");
    EXPECT_EQ(state()->getCurrentLife(), 3);
    EXPECT_EQ(state()->getLifeRecoveryTime(), 1700000500);
    EXPECT_EQ(state()->getMoney(), 120);
    EXPECT_EQ(state()->getCoin(), 4500);
    EXPECT_EQ(state()->getMacaron1(), 30);
    EXPECT_EQ(state()->getMacaron2(), 8);
    EXPECT_EQ(state()->getPrestige(), 1000);
    EXPECT_TRUE(state()->isFBReward());
    EXPECT_EQ(state()->getGuideIndex(), (std::vector<int>{4, 2, 9}));
    const auto& records = levels()->getCheckpointList();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->m_nScore, 1500);
    EXPECT_TRUE(records[0]->m_bStarTotal);
    EXPECT_FALSE(records[0]->m_bHideDone);
    EXPECT_EQ(records[1]->m_nStars, 2);
    EXPECT_TRUE(records[1]->m_bHideDone);
    EXPECT_EQ(records[2]->m_nId, 3);
    EXPECT_EQ(records[2]->m_nReserved, 1);
    const std::vector<Tool>& stock = tools()->getUserToolList();
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].m_nId, 3);
    EXPECT_EQ(stock[0].m_nCount, 2);
    EXPECT_EQ(stock[1].m_nRecoveryEnd, 1700086400);
    std::vector<PetData*> owned;
    state()->getOwnPetList(owned);
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(idsOf(owned), (std::vector<int>{2, 1}));
    EXPECT_EQ(owned[0]->m_nLevel, 3);
    EXPECT_TRUE(owned[0]->m_bTalent1 && !owned[0]->m_bTalent2 && owned[0]->m_bTalent3);
    EXPECT_EQ(owned[0]->m_nSkillPower, 0) << "skill power is not kept";
    EXPECT_EQ(state()->getLadderScore(), 777);
    EXPECT_EQ(pets()->getCurrentPetId(), 2) << "the stored current pet";
    // A successful load does not write (the free pet is owned already).
    EXPECT_FALSE(state()->hasUnsavedUserData());
    EXPECT_TRUE(otherFiles().empty());
    // And writes the same bytes again.
    state()->saveUserDataLocal();
    state()->flushUserData();
    EXPECT_EQ(savedBytes(), knownBytes());
}

TEST_F(UserDataTest, AFirstStartMakesANewPlayerAndSavesIt) {
    for (int round = 0; round < 20; ++round) {
        fs::remove(recordPath());
        log().clear();
        state()->loadLocalUserData();
        EXPECT_GE(state()->m_nHeadIcon, 1);
        EXPECT_LE(state()->m_nHeadIcon, 19);
    }
    EXPECT_TRUE(log().contains("init new userData,first play!!"));
    EXPECT_EQ(state()->getMoney(), 10);
    EXPECT_EQ(state()->getCoin(), 500);
    EXPECT_EQ(state()->getMacaron1() + state()->getMacaron2(), 0);
    EXPECT_EQ(state()->getPrestige(), 1000);
    EXPECT_EQ(state()->getCurrentLife(), 5);
    EXPECT_EQ(state()->getLifeRecoveryTime(), 0);
    EXPECT_EQ(state()->getCurrentCheckpointId(), 1);
    EXPECT_EQ(state()->getCheckpointCount(), 1);
    const std::vector<Tool>& stock = tools()->getUserToolList();
    ASSERT_EQ(stock.size(), 3u) << "one per row of the tool table";
    EXPECT_EQ(stock[2].m_nId, 3);
    EXPECT_EQ(stock[0].m_nCount + stock[1].m_nCount + stock[2].m_nCount, 0);
    std::vector<PetData*> owned;
    state()->getOwnPetList(owned);
    EXPECT_EQ(idsOf(owned), (std::vector<int>{1})) << "the free pet";
    EXPECT_EQ(pets()->getCurrentPetId(), 1);
    EXPECT_FALSE(state()->isFBReward());
    EXPECT_EQ(state()->getUserName(), "");
    // Saved at once, and the file reads back to the same state.
    EXPECT_FALSE(state()->hasUnsavedUserData());
    const std::vector<unsigned char> saved = savedBytes();
    ASSERT_FALSE(saved.empty());
    state()->loadLocalUserData();
    EXPECT_FALSE(state()->hasUnsavedUserData());
    state()->saveUserDataLocal();
    state()->flushUserData();
    EXPECT_EQ(savedBytes(), saved);
    EXPECT_TRUE(otherFiles().empty());
}

// A record cut short loads, the missing fields as 0 and empty lists; one
// warning names where it was cut, and the file as it was is kept beside the
// one the next save writes.
TEST_F(UserDataTest, AShortRecordReadsItsMissingFieldsAsZero) {
    auto loadCut = [this](size_t size) {
        fs::remove_all(writable());
        fs::create_directories(writable());
        std::vector<unsigned char> bytes = knownBytes();
        bytes.resize(size);
        writeRecord(bytes);
        const std::string old = readFile(recordPath());
        log().clear();
        state()->loadLocalUserData();
        EXPECT_FALSE(log().contains("init new userData"));
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 1);
        const std::vector<std::string> aside = otherFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind("userData.txt.bad-", 0), 0u) << aside[0];
        EXPECT_EQ(readFile(writable() / aside[0]), old);
        EXPECT_TRUE(log().contains(aside[0]));
    };
    // The head icon and the version: 11 bytes.
    loadCut(11);
    EXPECT_TRUE(log().contains("cut inside the achievement count"));
    EXPECT_EQ(state()->m_nHeadIcon, 7);
    EXPECT_EQ(state()->getCurrentLife(), 0);
    EXPECT_EQ(state()->getMoney() + state()->getCoin() + state()->getPrestige(), 0);
    EXPECT_EQ(state()->getUserName(), "");
    EXPECT_EQ(state()->getCheckpointCount(), 0);
    EXPECT_TRUE(tools()->getUserToolList().empty());
    EXPECT_EQ(state()->getLadderScore(), 0);

    // Cut inside the level records' count: the lists after it are empty.
    loadCut(116);
    EXPECT_TRUE(log().contains("cut inside the level record count"));
    EXPECT_EQ(state()->getGuideIndex(), (std::vector<int>{4, 2, 9}));
    EXPECT_EQ(state()->getCheckpointCount(), 0);

    // Whole: nothing to report, nothing kept.
    fs::remove_all(writable());
    fs::create_directories(writable());
    writeRecord(knownBytes());
    log().clear();
    state()->loadLocalUserData();
    EXPECT_EQ(log().count(eng::LogLevel::Warn), 0) << log().text();
    EXPECT_TRUE(otherFiles().empty());
}

// Values out of their range are used within it, never as read: one
// warning line for the file, and the file as it was kept aside.
TEST_F(UserDataTest, ValuesOutOfRangeAreBroughtIntoItWithOneLine) {
    const struct {
        const char* what;
        std::function<void()> store;
        std::function<void()> expect;
    } cases[] = {
        {"negative balances", [] { res()->init(-5, INT32_MIN, -1, 0, -1000); },
         [] {
             EXPECT_EQ(state()->getMoney(), 0);
             EXPECT_EQ(state()->getCoin(), 0);
             EXPECT_EQ(state()->getMacaron1(), 0);
             EXPECT_EQ(res()->getPrestige(), 0);
         }},
        {"balances at the top of a 32-bit integer", [] { res()->init(INT32_MAX, 7, 0, 0, INT32_MAX); },
         [] {
             EXPECT_EQ(state()->getMoney(), ResComponent::kBalanceCap - 1);
             EXPECT_EQ(state()->getCoin(), 7);
             EXPECT_EQ(res()->getPrestige(), ResComponent::kBalanceCap - 1);
         }},
        {"negative lives", [] { lives()->init(-1, 0); }, [] { EXPECT_EQ(state()->getCurrentLife(), 0); }},
        {"lives past 99", [] { lives()->init(500, 0); }, [] { EXPECT_EQ(state()->getCurrentLife(), 99); }},
        {"tool stocks",
         [] {
             tools()->setUserToolList({Tool(1, -3, -9), Tool(2, 1000, 0), Tool(1, 5, 0)});
         },
         [] {
             ASSERT_EQ(tools()->getUserToolList().size(), 2u) << "a tool once";
             EXPECT_EQ(tools()->getToolFromUserData(1)->m_nCount, 0);
             EXPECT_EQ(tools()->getToolFromUserData(1)->m_nRecoveryEnd, 0);
             EXPECT_EQ(tools()->getToolFromUserData(2)->m_nCount, 99);
         }},
        {"level records out of order, twice, past the map and with 7 stars",
         [] {
             levels()->setCheckpointList({CheckPoint(3, 10, 7, false, false), CheckPoint(1, -4, 1, false, false),
                                          CheckPoint(2, 5, 2, false, false), CheckPoint(2, 9, 3, false, false),
                                          CheckPoint(40, 1, 1, false, false), CheckPoint(0, 1, 1, false, false)});
         },
         [] {
             std::vector<int> ids;
             for (const auto& record : levels()->getCheckpointList()) {
                 ids.push_back(record->m_nId);
             }
             EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(levels()->getCheckpointFromUserData(1)->m_nScore, 0);
             EXPECT_EQ(levels()->getCheckpointFromUserData(2)->m_nScore, 5) << "the first of the two";
             EXPECT_EQ(levels()->getCheckpointFromUserData(3)->m_nStars, 3);
         }},
        {"pet levels",
         [] {
             pets()->setOwnPetList({PetData(1, 0), PetData(2, 9)});
         },
         [] {
             EXPECT_EQ(state()->getPetData(1)->m_nLevel, 1);
             EXPECT_EQ(state()->getPetData(2)->m_nLevel, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(writable());
        fs::create_directories(writable());
        state()->loadLocalUserData();
        c.store();
        state()->saveUserDataLocal();
        ASSERT_TRUE(state()->flushUserData());
        const std::string old = readFile(recordPath());
        log().clear();
        state()->loadLocalUserData();
        c.expect();
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 1) << log().text();
        EXPECT_TRUE(log().contains("out of range")) << log().text();
        const std::vector<std::string> aside = otherFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(writable() / aside[0]), old);
        // Written back within range, the record reads without a line.
        state()->saveUserDataLocal();
        state()->flushUserData();
        log().clear();
        state()->loadLocalUserData();
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 0) << log().text();
    }
}

// A file that does not load is moved aside, byte for byte, before the new
// player is written in its place; one log line names where it went.
TEST_F(UserDataTest, AFileThatDoesNotLoadIsKeptAside) {
    auto withVersion = [](const std::string& version) {
        std::vector<unsigned char> bytes = knownBytes();
        std::vector<unsigned char> record{bytes[0], static_cast<unsigned char>(version.size()), 0};
        record.insert(record.end(), version.begin(), version.end());
        record.insert(record.end(), bytes.begin() + 11, bytes.end());
        return record;
    };
    auto patched = [](size_t at, std::vector<unsigned char> value) {
        std::vector<unsigned char> bytes = knownBytes();
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> record;
    };
    const std::vector<unsigned char> known = knownBytes();
    const Case cases[] = {
        {"6 bytes", std::vector<unsigned char>(known.begin(), known.begin() + 6)},
        {"another version", withVersion("ver:1.51")},
        {"another first byte", withVersion("Ver:1.50")},
        {"a shorter version", withVersion("ver:1.5")},
        {"a longer version", withVersion("ver:1.500")},
        {"an achievement count beyond the file", patched(11, {0x40, 0x42, 0x0f, 0x00})},
        {"a negative achievement count", patched(11, {0xff, 0xff, 0xff, 0xff})},
        {"a user name longer than the file", patched(63, {0xff, 0x7f})},
        {"a level record count beyond the file", patched(114, {0x64, 0x00, 0x00, 0x00})},
        {"a pet count above the ceiling", patched(200, {0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(writable());
        fs::create_directories(writable());
        writeRecord(c.record);
        const std::string old = readFile(recordPath());
        log().clear();
        state()->loadLocalUserData();
        const std::vector<std::string> aside = otherFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].rfind("userData.txt.bad-", 0), 0u) << aside[0];
        EXPECT_EQ(readFile(writable() / aside[0]), old);
        EXPECT_EQ(log().count(eng::LogLevel::Warn), 1);
        EXPECT_TRUE(log().contains(aside[0]));
        EXPECT_TRUE(log().contains("init new userData,first play!!"));
        // The new player is in the record's place.
        EXPECT_EQ(state()->getMoney(), 10);
        EXPECT_EQ(state()->getCurrentCheckpointId(), 1);
        EXPECT_FALSE(savedBytes().empty());
    }
    // A name taken already is never reused.
    writeRecord(withVersion("ver:2.00"));
    state()->loadLocalUserData();
    writeRecord(withVersion("ver:3.00"));
    state()->loadLocalUserData();
    EXPECT_EQ(otherFiles().size(), 3u);
}

TEST_F(UserDataTest, ChangesOfOneFrameAreWrittenOnce) {
    state()->flushUserData();
    const int duringTheFrame = writesDuring([] {
        for (int i = 0; i < 40; ++i) {
            state()->updateAchieveData("29_1");  // a cascade of removed jewels
        }
        res()->AddCoin(5);
        lives()->useLife();
    });
    EXPECT_EQ(duringTheFrame, 0);
    EXPECT_TRUE(state()->hasUnsavedUserData());
    EXPECT_EQ(writesDuring([] { frame(); }), 1);
    EXPECT_FALSE(state()->hasUnsavedUserData());
    EXPECT_EQ(writesDuring([] { frame(); }), 0) << "nothing more to write";

    // Gold, bought with money, and a level's result are written at once.
    EXPECT_EQ(writesDuring([] { res()->AddMoney(1); }), 1);
    openLevels(3);
    EXPECT_EQ(writesDuring([] {
                  Reward reward;
                  state()->cleanCheckPoint(3, 100, 1, reward);
              }),
              1);
    EXPECT_FALSE(state()->hasUnsavedUserData());
}

TEST_F(UserDataTest, AFinishedGuideIsSavedOnce) {
    state()->clearGuideData();
    state()->flushUserData();
    EXPECT_TRUE(state()->setGuideIndex(3));
    EXPECT_TRUE(state()->hasUnsavedUserData());
    state()->flushUserData();
    EXPECT_FALSE(state()->setGuideIndex(3));
    EXPECT_FALSE(state()->hasUnsavedUserData());
}

TEST_F(UserDataTest, NothingIsWrittenBeforeARecordIsLoaded) {
    state()->closeUserData();
    fs::remove(recordPath());
    EXPECT_EQ(writesDuring([] {
                  res()->AddMoney(5);
                  lives()->useLife();
                  frame();
                  state()->flushUserData();
              }),
              0);
    EXPECT_FALSE(state()->hasUnsavedUserData());
    EXPECT_FALSE(fs::exists(recordPath()));
}

// A write that fails at any step leaves the file as it was and the state
// in memory; the next write takes it.
TEST_F(UserDataTest, AWriteThatFailsKeepsTheOldFileAndTheStateForTheNextOne) {
    for (eng::AtomicFile::Step failing :
         {eng::AtomicFile::Step::Create, eng::AtomicFile::Step::Write, eng::AtomicFile::Step::Sync,
          eng::AtomicFile::Step::Close, eng::AtomicFile::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        res()->init(0, 100, 0, 0, 0);
        state()->saveUserDataLocal();
        ASSERT_TRUE(state()->flushUserData());
        const std::vector<unsigned char> before = savedBytes();
        eng::AtomicFile::setFaultHook([failing](eng::AtomicFile::Step step) { return step == failing; });
        res()->AddCoin(23);
        EXPECT_FALSE(state()->flushUserData());
        eng::AtomicFile::setFaultHook(nullptr);
        EXPECT_EQ(savedBytes(), before);
        EXPECT_TRUE(otherFiles().empty());
        EXPECT_EQ(state()->getCoin(), 123);
        EXPECT_TRUE(state()->hasUnsavedUserData());
        // The next save writes both changes.
        res()->AddCoin(1);
        frame();
        EXPECT_FALSE(state()->hasUnsavedUserData());
        state()->loadLocalUserData();
        EXPECT_EQ(state()->getCoin(), 124);
    }
}

// A child process saves two records in turn and is killed at an arbitrary
// point of its writes; the file then holds one of them whole, and what a
// killed write left behind is neither read nor kept.
TEST_F(UserDataTest, ASaveKilledMidwayLeavesTheOldOrTheNewRecord) {
    // A record of some size, so that the kills land inside writes.
    useLevelPoints(3000);
    std::vector<CheckPoint> many;
    for (int id = 1; id <= 3000; ++id) {
        many.emplace_back(id, id * 10, 3, true, false);
    }
    levels()->setCheckpointList(many);
    res()->init(0, 500, 0, 0, 0);
    state()->saveUserDataLocal();
    ASSERT_TRUE(state()->flushUserData());
    for (int round = 0; round < 16; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log::setQuiet(true);
            for (int i = 0;; ++i) {
                res()->init(0, 1 + i % 2, 0, 0, 0);
                state()->saveUserDataLocal();
                state()->flushUserData();
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + round * 2500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        res()->init(0, 0, 0, 0, 0);
        log().clear();
        state()->loadLocalUserData();
        SCOPED_TRACE(round);
        EXPECT_FALSE(log().contains("init new userData")) << "the record loads";
        // 500 until the child's first write is whole, then 1 or 2.
        const int silver = state()->getCoin();
        EXPECT_TRUE(silver == 500 || silver == 1 || silver == 2) << silver;
        EXPECT_EQ(state()->getCheckpointCount(), 3000);
        // (The settings that the load changes are written with the record.)
        for (const std::string& name : otherFiles()) {
            EXPECT_TRUE(name.rfind("userData.txt.tmp.", 0) == 0 || name.rfind("UserDefault.json.tmp.", 0) == 0)
                << "only a killed write's temporary file: " << name;
        }
    }
    // The next write clears what the killed ones left.
    state()->saveUserDataLocal();
    ASSERT_TRUE(state()->flushUserData());
    EXPECT_TRUE(otherFiles().empty());
}

}  // namespace
