#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "TestArchives.h"
#include "base/Log.h"
#include "net/ZipUnpacker.h"
#include "support/TestSupport.h"

using nettest::ZipEntry;

namespace {

class ZipUnpackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        orbis::test::TestSupport::beginTest();
        m_dest = m_dir.file("store");
        std::filesystem::create_directories(m_dest);
        m_zip = m_dir.file("package.zip");
    }
    void TearDown() override { orbis::test::TestSupport::endTest(); }

    std::vector<std::string> filesEverywhere() const { return nettest::listFiles(m_dir.path()); }

    nettest::TempDir m_dir;
    std::string m_dest;
    std::string m_zip;
};

TEST_F(ZipUnpackerTest, UnpacksFilesAndFoldersAndOverwritesOldFiles) {
    nettest::writeFile(m_dest + "/game.cfg", "old");
    ASSERT_TRUE(nettest::makeZip(m_zip, {{"game.cfg", "{\"new\":true}"},
                                         {"levels/", ""},
                                         {"levels/deep/map.db", std::string("db\0bytes", 8)},
                                         {"empty.txt", ""}}));
    std::string error;
    ASSERT_TRUE(eng::ZipUnpacker::unpack(m_zip, m_dest, &error)) << error;
    EXPECT_EQ(nettest::readFile(m_dest + "/game.cfg"), "{\"new\":true}");
    EXPECT_EQ(nettest::readFile(m_dest + "/levels/deep/map.db"), std::string("db\0bytes", 8));
    EXPECT_TRUE(nettest::fileExists(m_dest + "/empty.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dest + "/levels"));
    EXPECT_FALSE(nettest::fileExists(m_dest + "/game.cfg.part"));
}

TEST_F(ZipUnpackerTest, RefusesUnsafeEntriesAndWritesNothingAtAll) {
    const std::vector<ZipEntry> bad = {
        {"../evil.txt", "x"},
        {"sub/../../evil.txt", "x"},
        {"/tmp/evil.txt", "x"},
        {"sub\\..\\evil.txt", "x"},
        {"C:/evil.txt", "x"},
        {"c:evil.txt", "x"},
        {"..", "x"},
        {"link", "/etc/passwd", true},
    };
    for (const ZipEntry& entry : bad) {
        // A harmless entry first: it must not be written either.
        ASSERT_TRUE(nettest::makeZip(m_zip, {{"first.txt", "ok"}, entry})) << entry.name;
        eng::LogCapture log;
        std::string error;
        EXPECT_FALSE(eng::ZipUnpacker::unpack(m_zip, m_dest, &error)) << entry.name;
        EXPECT_NE(error.find("refused entry"), std::string::npos) << entry.name;
        EXPECT_EQ(filesEverywhere(), std::vector<std::string>{"package.zip"}) << entry.name;
        EXPECT_EQ(log.lineCount(), 1) << entry.name;
    }
}

TEST_F(ZipUnpackerTest, AcceptsNamesThatOnlyLookOdd) {
    for (const char* name : {"a..b.txt", "..hidden", "dir/./file.txt", "v1.2/notes"}) {
        EXPECT_TRUE(eng::ZipUnpacker::isSafeEntryName(name)) << name;
    }
}

TEST_F(ZipUnpackerTest, BoundsTheEntryCountAndTheTotalSize) {
    ASSERT_TRUE(nettest::makeZip(m_zip, {{"a.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}}));
    eng::ZipUnpacker::Limits fewEntries;
    fewEntries.maxEntries = 1;
    eng::ZipUnpacker::Limits fewBytes;
    fewBytes.maxTotalBytes = 1000;
    std::string error;
    EXPECT_FALSE(eng::ZipUnpacker::unpack(m_zip, m_dest, fewEntries, &error));
    EXPECT_NE(error.find("too many entries"), std::string::npos);
    EXPECT_FALSE(eng::ZipUnpacker::unpack(m_zip, m_dest, fewBytes, &error));
    EXPECT_NE(error.find("more bytes"), std::string::npos);
    EXPECT_EQ(filesEverywhere(), std::vector<std::string>{"package.zip"});
    eng::ZipUnpacker::Limits enough;
    enough.maxEntries = 2;
    enough.maxTotalBytes = 1200;
    EXPECT_TRUE(eng::ZipUnpacker::unpack(m_zip, m_dest, enough, &error)) << error;
}

// Bytes that do not compress, so an entry's data is as long as its content.
std::string noise(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

TEST_F(ZipUnpackerTest, ADamagedOrTruncatedArchiveFails) {
    ASSERT_TRUE(nettest::makeZip(m_zip, {{"a.txt", noise(4000, 1)}, {"b.txt", noise(4000, 2)}}));
    std::string bytes = nettest::readFile(m_zip);

    // Flip bytes inside the stored data of the second entry: its CRC fails.
    std::string damaged = bytes;
    size_t second = damaged.find("b.txt");
    ASSERT_NE(second, std::string::npos);
    for (size_t i = second + 200; i < second + 220; ++i) {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    }
    const std::string damagedZip = m_dir.file("damaged.zip");
    nettest::writeFile(damagedZip, damaged);
    std::string error;
    EXPECT_FALSE(eng::ZipUnpacker::unpack(damagedZip, m_dest, &error));

    const std::string truncatedZip = m_dir.file("truncated.zip");
    nettest::writeFile(truncatedZip, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(eng::ZipUnpacker::unpack(truncatedZip, m_dest, &error));
    EXPECT_FALSE(eng::ZipUnpacker::unpack(m_dir.file("missing.zip"), m_dest, &error));
    EXPECT_FALSE(nettest::fileExists(m_dest + "/b.txt"));
    EXPECT_FALSE(nettest::fileExists(m_dest + "/b.txt.part"));
}

}  // namespace
