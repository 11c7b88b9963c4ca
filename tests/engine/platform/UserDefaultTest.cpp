/*
 * Exercises the settings store through its whole cycle: values are set in memory, written by flush
 * as JSON into the writable folder, and read back by reload, which stands in for a restart of the
 * game. The store is a singleton, so the fixture gives each test a fresh folder and reloads before
 * the test body runs. Further tests cover files that cannot be parsed, values of the wrong type,
 * and the dirty mark with its change listener.
 */
#include "platform/UserDefault.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "base/Json.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using eng::UserDefault;

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        // The folder has to be set before reload, which then finds no file there and drops what an
        // earlier test left in the singleton.
        eng::FileUtils::getInstance()->setWritablePath(dir.path());
        settings()->reload();
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }
    static UserDefault* settings() { return UserDefault::getInstance(); }
    std::string settingsFile() const { return dir.path() + UserDefault::kFileName; }

    // Looks for the marker inside the file name, so the rest of the name is free to differ. The
    // order of the result is that of the directory iterator, which is unspecified: sort before
    // comparing.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                out.push_back(entry.path().string());
            }
        }
        return out;
    }

    // Built with the fixture object, so it exists before SetUp asks for its path, and is deleted
    // only after TearDown.
    ScratchDir dir;
};

TEST_F(UserDefaultTest, FileLivesAtTheRootOfTheWritableFolder) { EXPECT_EQ(settings()->getFilePath(), settingsFile()); }

TEST_F(UserDefaultTest, FlushedValuesSurviveARestartAndUnflushedOnesDoNot) {
    settings()->setBoolForKey("sound", false);
    settings()->setIntegerForKey("watchTime", -1);
    settings()->setIntegerForKey("CurrentPetId", 2147483647);
    // The length 8 counts a, the zero byte, b, the quote, the backslash and the three bytes of one
    // Chinese character. Without it the string would end at the zero byte.
    settings()->setStringForKey("taskData", std::string("a\0b\"\\\xe4\xb8\xad", 8));
    settings()->setDoubleForKey("ratio", 0.125);
    settings()->setStringForKey("gone", "x");
    settings()->deleteValueForKey("gone");
    ASSERT_TRUE(settings()->flush());
    settings()->setIntegerForKey("dreamNum", 5);  // never flushed

    // Throws the memory state away. The defaults passed below differ from the stored values, so a
    // lost value cannot pass for a kept one.
    settings()->reload();
    EXPECT_FALSE(settings()->getBoolForKey("sound", true));
    EXPECT_EQ(settings()->getIntegerForKey("watchTime", 7), -1);
    EXPECT_EQ(settings()->getIntegerForKey("CurrentPetId"), 2147483647);
    EXPECT_EQ(settings()->getStringForKey("taskData"), std::string("a\0b\"\\\xe4\xb8\xad", 8));
    EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("ratio"), 0.125);
    EXPECT_FALSE(settings()->hasKey("gone"));
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 100), 100);
}

// Each byte that belongs to no valid sequence becomes one U+FFFD of its own. The cut sequence E2
// 82 therefore gives two replacements, and the surrogate ED A0 80 gives three. Valid text goes
// through unchanged.
TEST_F(UserDefaultTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        const char* what;
        std::string value;
        std::string stored;
    } cases[] = {
        {"valid text", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"stray byte",
         "a\xFF"
         "b",
         "a" + r + "b"},
        {"cut sequence before ASCII", "\xC3(", r + "("},
        {"cut sequence at the end", "x\xE2\x82", "x" + r + r},
        {"cut four-byte sequence",
         "\xF0\x9F\x98"
         "x",
         r + r + r + "x"},
        {"overlong form", "\xC0\xAF", r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
    };
    // The index ties a case to its key, "k0" to "k7", so the loop after the reload can find the
    // matching expectation.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        settings()->setStringForKey("k" + std::to_string(i), cases[i].value);
    }
    // Names are repaired in the same way as values, and the repaired name is the one to ask for
    // after a reload.
    settings()->setStringForKey("key\xFF", "v");
    // Two names that become one: written once, the first in name order.
    settings()->setStringForKey("dup\xFE", "first");
    settings()->setStringForKey("dup\xFF", "second");
    ASSERT_TRUE(settings()->flush());
    const std::string file = ScratchDir::read(settingsFile());
    // First and last position agree only if the repaired name occurs once in the file.
    EXPECT_EQ(file.find("dup" + r), file.rfind("dup" + r)) << file;

    rapidjson::Document strict;
    // The checked mode refuses bad UTF-8, so this covers the file as a whole, names included.
    EXPECT_TRUE(eng::Json::parse(file, strict, eng::Json::Utf8::Checked));
    settings()->reload();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(settings()->getStringForKey("k" + std::to_string(i)), cases[i].stored) << cases[i].what;
    }
    EXPECT_EQ(settings()->getStringForKey("key" + r), "v");
    EXPECT_EQ(settings()->getStringForKey("dup" + r), "first");
    // Repaired text is an ordinary file to the next reload, not a damaged one.
    EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(UserDefaultTest, RepairedNamesAreWrittenInTheSameOrderAfterReading) {
    // Stored as bytes, "\xDC" sorts before "\xEF"; repaired, both start with
    // U+FFFD and "s" sorts before the second U+FFFD.
    settings()->setBoolForKey("effe\xEFsound", false);
    settings()->setIntegerForKey("effe\xDC\xDC", -1);
    ASSERT_TRUE(settings()->flush());
    const std::string first = ScratchDir::read(settingsFile());
    settings()->reload();
    ASSERT_TRUE(settings()->flush());
    EXPECT_EQ(ScratchDir::read(settingsFile()), first);
    // The value -1 marks the place of the second name, which has no readable part of its own. The
    // first flush must already sort by repaired names, or the second one would write the two
    // entries the other way round.
    EXPECT_LT(first.find("sound"), first.find("-1")) << first;
}

TEST_F(UserDefaultTest, FollowsTheWritableFolder) {
    settings()->setIntegerForKey("dreamNum", 7);
    ASSERT_TRUE(settings()->flush());
    ScratchDir other;
    // No reload follows: the next read must notice the new folder by itself and find no file
    // there, hence the default 100.
    eng::FileUtils::getInstance()->setWritablePath(other.path());
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 100), 100);
    settings()->setIntegerForKey("dreamNum", 3);
    ASSERT_TRUE(settings()->flush());
    EXPECT_TRUE(std::filesystem::exists(other.path() + UserDefault::kFileName));
    // Going back reads the first file again and gives 7, so the 3 went to the other folder only.
    // It also stops the singleton from pointing at a folder that is deleted when the test returns.
    eng::FileUtils::getInstance()->setWritablePath(dir.path());
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 100), 7);
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    EXPECT_TRUE(settings()->getBoolForKey("effect", true));
    EXPECT_EQ(settings()->getIntegerForKey("m_sIsCanFirstBuyView", 1), 1);
    EXPECT_EQ(settings()->getStringForKey("inviteReward", "none"), "none");
}

// The inputs are text cut after 12 bytes, a root that is not an object, zero bytes, an empty file,
// and two that nest too deeply. The last one has 256 lists inside the object, 257 levels in all,
// one more than the next test loads.
TEST_F(UserDefaultTest, ADamagedFileIsKeptAsideAndTheSettingsStartEmpty) {
    // 200000 "[" used to overflow the parser's stack before the file could
    // be moved aside, so the game crashed at every start.
    const std::vector<std::string> damaged = {
        std::string("{\"sound\": tr", 12),
        "[true, 1]",
        std::string("\0\0\0", 3),
        "",
        std::string(200000, '['),
        "{\"sound\": true, \"deep\": " + std::string(256, '[') + std::string(256, ']') + "}"};
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // A new folder per input keeps the count of copies at one. The fixture's damagedCopies
        // looks in dir and would not see these.
        ScratchDir fresh;
        eng::FileUtils::getInstance()->setWritablePath(fresh.path());
        fresh.write(UserDefault::kFileName, bytes);
        eng::LogCapture log;
        settings()->reload();
        EXPECT_TRUE(settings()->getBoolForKey("sound", true));
        EXPECT_TRUE(log.contains("damaged"));

        settings()->setBoolForKey("sound", false);
        // Writing new settings must leave the copy alone, so its bytes are compared after the
        // flush.
        ASSERT_TRUE(settings()->flush());
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(fresh.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                ++copies;
                EXPECT_EQ(ScratchDir::read(entry.path().string()), bytes);
            }
        }
        EXPECT_EQ(copies, 1);
        settings()->reload();
        EXPECT_FALSE(settings()->getBoolForKey("sound", true));
    }
}

TEST_F(UserDefaultTest, AFileNestedJustUnderTheLimitLoads) {
    // The object and 255 lists make 256 levels, the deepest nesting that still loads.
    dir.write(UserDefault::kFileName,
              "{\"sound\": false, \"deep\": " + std::string(255, '[') + std::string(255, ']') + "}");
    eng::LogCapture log;
    settings()->reload();
    EXPECT_FALSE(settings()->getBoolForKey("sound", true));
    EXPECT_FALSE(settings()->hasKey("deep"));
    EXPECT_TRUE(damagedCopies().empty());
    // The list is not a setting: dropped, with one line for the file.
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("dropped 1 of its values (the first, \"deep\", is not a boolean, number or text)"))
        << log.text();
}

TEST_F(UserDefaultTest, ASecondDamageKeepsBothCopies) {
    dir.write(UserDefault::kFileName, "first{");
    settings()->reload();
    // The second copy needs a name of its own, or it would replace the first.
    dir.write(UserDefault::kFileName, "second{");
    settings()->reload();
    std::vector<std::string> copies = damagedCopies();
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ScratchDir::read(copies[0]), ScratchDir::read(copies[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first{", "second{"}));
}

TEST_F(UserDefaultTest, FlushIntoAMissingFolderFailsAndLogs) {
    eng::FileUtils::getInstance()->setWritablePath(dir.path() + "missing/");
    // Done before the capture starts, so that the one expected line belongs to the flush. The
    // flush does not create the missing folder.
    settings()->reload();
    settings()->setBoolForKey("sound", true);
    eng::LogCapture log;
    EXPECT_FALSE(settings()->flush());
    EXPECT_EQ(log.lineCount(), 1);
}

// What converts: 1 and the text "true" read as true, true reads as 1, and 2.75 is cut to 2. What
// does not gives the default: "true" as an integer, 9999999999, which is above 2147483647, and a
// boolean as text. A null counts as no key at all.
TEST_F(UserDefaultTest, ReadsValuesOfOtherTypesSensibly) {
    dir.write(UserDefault::kFileName, R"({"b": 1, "i": true, "r": 2.75, "s": "true", "big": 9999999999, "n": null})");
    settings()->reload();
    EXPECT_TRUE(settings()->getBoolForKey("b"));
    EXPECT_EQ(settings()->getIntegerForKey("i"), 1);
    EXPECT_EQ(settings()->getIntegerForKey("r"), 2);
    EXPECT_TRUE(settings()->getBoolForKey("s"));
    EXPECT_EQ(settings()->getIntegerForKey("s", 4), 4);
    EXPECT_EQ(settings()->getIntegerForKey("big", 3), 3);
    EXPECT_EQ(settings()->getStringForKey("i", "d"), "d");
    EXPECT_FALSE(settings()->hasKey("n"));
}

}  // namespace

namespace {

// A change marks the settings and is heard by the listener, on every set;
// flushIfDirty writes once for all of them and then nothing.
TEST_F(UserDefaultTest, ChangesAreMarkedHeardAndWrittenOnce) {
    int heard = 0;
    settings()->setChangeListener([&heard] { ++heard; });
    int writes = 0;
    // Counts finished writes only, one per published file, and ignores the other steps of an
    // atomic write.
    eng::AtomicFile::setStepObserver([&writes](const std::string&, eng::AtomicFile::Step step) {
        writes += step == eng::AtomicFile::Step::Published ? 1 : 0;
    });
    EXPECT_FALSE(settings()->isDirty());
    settings()->setIntegerForKey("dreamNum", 3);
    settings()->setStringForKey("shopGoods", "1700000000");
    settings()->setFloatForKey("ratio", 0.5f);
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(settings()->isDirty());
    EXPECT_TRUE(settings()->flushIfDirty());
    // Nothing is left to write, which counts as success and publishes no second file.
    EXPECT_TRUE(settings()->flushIfDirty());
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(settings()->isDirty());
    settings()->deleteValueForKey("missing");
    EXPECT_FALSE(settings()->isDirty()) << "nothing was removed";
    settings()->deleteValueForKey("dreamNum");
    EXPECT_TRUE(settings()->isDirty());
    // Three sets and one real removal make four. Deleting the missing key was not reported.
    EXPECT_EQ(heard, 4);
    // Reading the file again drops the unwritten removal together with the dirty mark.
    settings()->reload();
    EXPECT_FALSE(settings()->isDirty());
    EXPECT_EQ(settings()->getIntegerForKey("dreamNum", 9), 3) << "the removal was not written";
    // Both callbacks refer to counters on this test's stack and are held outside it, so they have
    // to be cleared before it returns.
    eng::AtomicFile::setStepObserver(nullptr);
    settings()->setChangeListener(nullptr);
}

// A value asked for as a type it cannot give: the default, and one warning
// per key until the file is read again.
TEST_F(UserDefaultTest, AValueOfTheWrongTypeGivesTheDefaultWithOneLinePerKey) {
    // The text is one byte over the limit, so it is dropped when the file loads. The other values
    // are kept and fail only when asked for as the wrong type.
    dir.write(UserDefault::kFileName, R"({"count": "five", "big": 9999999999, "flag": "maybe", "name": 7, "text": ")" +
                                          std::string(UserDefault::kMaxTextBytes + 1, 't') + R"(", "kept": 2})");
    eng::LogCapture log;
    settings()->reload();
    EXPECT_EQ(log.lineCount(), 1);
    EXPECT_TRUE(log.contains("dropped 1 of its values (the first, \"text\", is a text over 64 KiB)")) << log.text();
    EXPECT_FALSE(settings()->hasKey("text"));
    EXPECT_EQ(settings()->getIntegerForKey("kept", 0), 2);
    log.clear();
    // The second round asks the same again and adds no lines. Four keys give four warnings,
    // although "count" is asked for both as an integer and as a double.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(settings()->getIntegerForKey("count", 4), 4);
        EXPECT_EQ(settings()->getIntegerForKey("big", 3), 3);
        EXPECT_TRUE(settings()->getBoolForKey("flag", true));
        EXPECT_EQ(settings()->getStringForKey("name", "d"), "d");
        EXPECT_DOUBLE_EQ(settings()->getDoubleForKey("count", 1.5), 1.5);
    }
    EXPECT_EQ(log.count(eng::LogLevel::Warn), 4) << log.text();
    EXPECT_TRUE(log.contains("setting \"big\" is a number beyond an integer: the default is used"));
    settings()->reload();
    // Cleared after the reload, because that reports the dropped text again. The warning for
    // "count" is then the only one left to count.
    log.clear();
    settings()->getIntegerForKey("count", 4);
    EXPECT_EQ(log.count(eng::LogLevel::Warn), 1);
}

}  // namespace
