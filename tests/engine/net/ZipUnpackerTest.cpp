/*
 * Runs the unpacker on archives built on the spot and inspects the folder tree afterwards. The
 * destination "store" and the archives sit side by side in one temporary folder, so a file written
 * one level too high, or a staging folder left behind, shows up in a listing of the parent. The
 * cases go from plain unpacking through refused names, limits and damage to failures halfway,
 * where a snapshot of names and bytes taken before the run must equal the one taken after.
 */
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

    // Every file and folder of the destination with the bytes of each file.
    std::vector<std::string> destinationTree() const {
        // A folder reads as "levels/" and a file as "a.txt=old a", so one comparison covers names,
        // kinds and bytes. The iterator's order is unspecified, hence the sort.
        std::vector<std::string> out;
        for (const auto& item : std::filesystem::recursive_directory_iterator(m_dest)) {
            const std::string name = std::filesystem::relative(item.path(), m_dest).string();
            out.push_back(item.is_directory() ? name + "/" : name + "=" + nettest::readFile(item.path().string()));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Names beside the destination other than the archives of the test.
    std::vector<std::string> besideTheDestination() const {
        // Left unsorted, because the callers compare it with an empty list.
        std::vector<std::string> out;
        for (const auto& item : std::filesystem::directory_iterator(m_dir.path())) {
            const std::string name = item.path().filename().string();
            if (name != "store" && item.path().extension() != ".zip") out.push_back(name);
        }
        return out;
    }

    // An old destination: files, a folder, a nested file.
    void fillDestination() {
        nettest::writeFile(m_dest + "/a.txt", "old a");
        nettest::writeFile(m_dest + "/game.cfg", "old cfg");
        std::filesystem::create_directories(m_dest + "/levels");
        nettest::writeFile(m_dest + "/levels/map.db", "old map");
    }

    nettest::TempDir m_dir;
    std::string m_dest;
    std::string m_zip;
};

TEST_F(ZipUnpackerTest, UnpacksFilesAndFoldersAndOverwritesOldFiles) {
    nettest::writeFile(m_dest + "/game.cfg", "old");
    // No entry names "levels/deep/", so the unpacker has to make that parent itself. The length 8
    // keeps the NUL in the content, which would otherwise end at "db".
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
    // The first two climb one level above the store and would land beside the archive, where
    // filesEverywhere looks. Backslashes and drive letters count as path syntax too. The last
    // entry has a harmless name and is refused for being a symbolic link.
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
        // A fresh capture per round, so the count below is that of a single refusal.
        eng::LogCapture log;
        std::string error;
        EXPECT_FALSE(eng::ZipUnpacker::unpack(m_zip, m_dest, &error)) << entry.name;
        EXPECT_NE(error.find("refused entry"), std::string::npos) << entry.name;
        EXPECT_EQ(filesEverywhere(), std::vector<std::string>{"package.zip"}) << entry.name;
        EXPECT_EQ(log.lineCount(), 1) << entry.name;
    }
}

TEST_F(ZipUnpackerTest, AcceptsNamesThatOnlyLookOdd) {
    // Two dots matter as a whole path part; "a..b.txt" and "..hidden" merely contain them, and a
    // "." part stays in the same folder.
    for (const char* name : {"a..b.txt", "..hidden", "dir/./file.txt", "v1.2/notes"}) {
        EXPECT_TRUE(eng::ZipUnpacker::isSafeEntryName(name)) << name;
    }
}

TEST_F(ZipUnpackerTest, BoundsTheEntryCountAndTheTotalSize) {
    // Two entries of 600 bytes make 1200. A limit of 1000 fits either file alone but not both, so
    // the sum is what counts, and it is the unpacked size, since repeated letters compress to far
    // less. Limits of exactly 2 and 1200 pass at the end: both are inclusive.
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
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run. The
        // top byte is taken because the low bits of such a generator repeat after a short cycle.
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
    // The first match is the name in the entry's local header, right before its data; the central
    // directory repeats the name at the end of the file. Offsets 200 to 219 therefore fall within
    // the roughly 4000 bytes of data.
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
    // A zip keeps its central directory at the end, so the first half has lost it.
    nettest::writeFile(truncatedZip, bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(eng::ZipUnpacker::unpack(truncatedZip, m_dest, &error));
    EXPECT_FALSE(eng::ZipUnpacker::unpack(m_dir.file("missing.zip"), m_dest, &error));
    EXPECT_FALSE(nettest::fileExists(m_dest + "/b.txt"));
    EXPECT_FALSE(nettest::fileExists(m_dest + "/b.txt.part"));
}

// A damaged entry, a file and a folder of one name, or a destination whose
// folder stands where the archive has a file: the unpack fails and the
// destination keeps every byte it had, whatever was already unpacked or
// moved before the failure.
TEST_F(ZipUnpackerTest, AnArchiveThatFailsPartWayLeavesTheDestinationAsItWas) {
    fillDestination();
    std::filesystem::create_directories(m_dest + "/inTheWay/sub");
    nettest::writeFile(m_dest + "/inTheWay/sub/keep.txt", "keep");
    // Taken once the old tree is complete. The five archives below run against the same
    // destination, so the tree must match this snapshot after each of them.
    const std::vector<std::string> before = destinationTree();

    std::string crcBytes;
    {
        const std::string zip = m_dir.file("crc.zip");
        ASSERT_TRUE(nettest::makeZip(zip, {{"a.txt", noise(4000, 1)}, {"b.txt", noise(4000, 2)}}));
        crcBytes = nettest::readFile(zip);
        const size_t second = crcBytes.find("b.txt");
        ASSERT_NE(second, std::string::npos);
        // The intact a.txt comes first and shares its name with an old file, so moving it before
        // the second entry is checked would show as changed bytes.
        for (size_t i = second + 200; i < second + 220; ++i) crcBytes[i] = static_cast<char>(crcBytes[i] ^ 0x5A);
        nettest::writeFile(zip, crcBytes);
    }
    // "x" cannot be both a file and the folder that y.txt needs. The next archive has the same
    // clash in the other order; "x/" and "x" are different names to libzip, so both entries are
    // stored.
    ASSERT_TRUE(nettest::makeZip(m_dir.file("file_then_folder.zip"),
                                 {{"a.txt", "new a"}, {"x", "a file"}, {"x/y.txt", "inside a folder x"}}));
    ASSERT_TRUE(nettest::makeZip(m_dir.file("folder_then_file.zip"), {{"a.txt", "new a"}, {"x/", ""}, {"x", "file"}}));
    // Passes staging; the move fails at the third entry and puts back the
    // two before it (one replaced, one added in a new folder).
    ASSERT_TRUE(nettest::makeZip(m_dir.file("folder_in_the_way.zip"), {{"a.txt", "new a"},
                                                                       {"fresh/deep/new.txt", "new"},
                                                                       {"inTheWay", "a file where a folder is"},
                                                                       {"game.cfg", "new cfg"}}));
    // The map can be replaced, but a.txt is a file in the destination and cannot hold "inside", so
    // the old map has to be there afterwards.
    ASSERT_TRUE(
        nettest::makeZip(m_dir.file("file_in_the_way.zip"), {{"levels/map.db", "new map"}, {"a.txt/inside", "x"}}));

    for (const char* name :
         {"crc.zip", "file_then_folder.zip", "folder_then_file.zip", "folder_in_the_way.zip", "file_in_the_way.zip"}) {
        eng::LogCapture log;
        std::string error;
        EXPECT_FALSE(eng::ZipUnpacker::unpack(m_dir.file(name), m_dest, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(destinationTree(), before) << name << ": " << error;
        EXPECT_EQ(besideTheDestination(), std::vector<std::string>{}) << name;
        EXPECT_EQ(log.lineCount(), 1) << name << ": " << log.text();
    }
}

TEST_F(ZipUnpackerTest, AWholeArchiveReplacesAndAddsAndKeepsTheRest) {
    fillDestination();
    // To libzip "dir/./twice.txt" and "dir/twice.txt" are two names, yet both lead to one file and
    // the later one wins. The two a.txt entries are merged earlier, by makeZip, whose overwrite
    // flag leaves one entry holding "second".
    ASSERT_TRUE(nettest::makeZip(m_zip, {{"a.txt", "first"},
                                         {"levels/map.db", "new map"},
                                         {"fresh/", ""},
                                         {"dir/./twice.txt", "one"},
                                         {"dir/twice.txt", "two"},
                                         {"a.txt", "second"}}));
    std::string error;
    // The slash at the end must not matter: a sibling path formed by appending to this string
    // would point inside the store.
    ASSERT_TRUE(eng::ZipUnpacker::unpack(m_zip, m_dest + "/", &error)) << error;
    EXPECT_EQ(destinationTree(), (std::vector<std::string>{"a.txt=second", "dir/", "dir/twice.txt=two", "fresh/",
                                                           "game.cfg=old cfg", "levels/", "levels/map.db=new map"}));
    EXPECT_EQ(besideTheDestination(), std::vector<std::string>{});
}

TEST_F(ZipUnpackerTest, AStagingFolderLeftByAKilledUnpackIsRemovedByTheNext) {
    // The leftover has the destination's name, ".unpack-" and six characters. The other is a plain
    // file with a longer tail; sharing the prefix must not be enough to get it deleted.
    const std::string leftover = m_dir.file("store.unpack-Ab12Cd");
    nettest::writeFile(leftover + "/files/game.cfg", "half");
    const std::string unrelated = m_dir.file("store.unpack-notmine-1");
    nettest::writeFile(unrelated, "someone else's");
    ASSERT_TRUE(nettest::makeZip(m_zip, {{"game.cfg", "whole"}}));
    std::string error;
    ASSERT_TRUE(eng::ZipUnpacker::unpack(m_zip, m_dest, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(nettest::fileExists(unrelated));
    EXPECT_EQ(nettest::readFile(m_dest + "/game.cfg"), "whole");
}

}  // namespace
