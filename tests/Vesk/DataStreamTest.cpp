/*
 * Checks a byte stream that appends little-endian values at its end and reads them back through a
 * separate cursor, which is why the tests can write first and then read from position zero without
 * seeking. Strings and arrays travel behind a two-byte count, so the tests compare exact bytes and
 * then confirm that the cursor lands on the next value. Reads have to repeat the order of the
 * writes, because nothing in the bytes names a type. The file tests use a fixture with a writable
 * folder and a packaged-resource folder, covering lookup order, refused paths and a save cut short
 * by a kill.
 */
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Vesk/Vesk_Ext_DataStream.h"
#include "Vesk/Vesk_Helper.h"
#include "WritableFixture.h"
#include "base/Clock.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

TEST(DataStream, LittleEndianLayouts) {
    Vesk_Ext_DataStream s;
    s.write_int8(-1);
    s.write_int16(-2);
    s.write_int32(258);
    // The int overload of write produces the same four bytes as write_int32, so read_int32 takes
    // it back below.
    s.write(-3);
    s.write_int64(0x0102030405060708LL);
    s.write_float32(1.0f);
    s.write_utf8("abc");
    s.write_utf8("");
    EXPECT_EQ(s.bytes(),
              (Bytes{0xFF, 0xFE, 0xFF, 0x02, 0x01, 0x00, 0x00, 0xFD, 0xFF, 0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05,
                     0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x03, 0x00, 'a',  'b',  'c',  0x00, 0x00}));
    EXPECT_EQ(s.read_int8(), -1);
    EXPECT_EQ(s.read_int16(), -2);
    EXPECT_EQ(s.read_int32(), 258);
    EXPECT_EQ(s.read_int32(), -3);
    EXPECT_EQ(s.read_int64(), 0x0102030405060708LL);
    EXPECT_EQ(s.read_float32(), 1.0f);
    EXPECT_EQ(s.read_utf8(), "abc");
    // An empty string still costs its two-byte count, so reading it has to move the cursor by 2 or
    // the next value would be misread.
    uint32_t before = s.tell();
    EXPECT_EQ(s.read_utf8(), "");
    EXPECT_EQ(s.tell(), before + 2);
    // Reading consumes nothing: the length is still 1 + 2 + 4 + 4 + 8 + 4 + 5 + 2 = 30 bytes.
    EXPECT_EQ(s.getLength(), 30);
}

TEST(DataStream, ArraysAndBlocks) {
    Vesk_Ext_DataStream s;
    s.write(std::vector<int>{1, -1});
    s.write(std::vector<short>{-2});
    s.write(std::vector<signed char>{5, -5});
    const unsigned char block[] = {9, 8, 7};
    s.write(block, 3);
    // Unlike write(block, 3), writeBytes puts no count in front, so the expected bytes show a bare
    // 9, 8 after the counted 3, 0, 9, 8, 7.
    s.writeBytes(block, 2);
    const unsigned short shorts[] = {0xBEEF};
    s.write(shorts, 1);
    const unsigned int ints[] = {0xDEADBEEF};
    s.write(ints, 1);
    s.write(static_cast<const unsigned char*>(nullptr), 3);  // nothing, not even the count
    EXPECT_EQ(s.bytes(), (Bytes{2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0, 0xFE, 0xFF, 2,    0,    5,   0xFB,
                                3, 0, 9, 8, 7, 9, 8,    1,    0,    0xEF, 0xBE, 1, 0,    0xEF, 0xBE, 0xAD, 0xDE}));
    // Reading into a vector appends, so the two sevens have to survive in front of the decoded 1
    // and -1.
    std::vector<int> v = {7, 7};
    s.read(v);
    EXPECT_EQ(v, (std::vector<int>{7, 7, 1, -1}));
    EXPECT_EQ(s.read_array_int16(), std::vector<short>{-2});
    EXPECT_EQ(s.read_array_int8(), (std::vector<signed char>{5, -5}));
    // The pointer form of read is given no capacity, so the buffer holds 65535 elements, the
    // largest number a two-byte count can announce.
    unsigned char out[65535];
    unsigned int count = 0;
    s.read(out, &count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(out[2], 7);
    // No count precedes these two bytes, so the reader must know their number and skip them
    // relative to the cursor (whence 1).
    s.seek(2, 1);  // over the raw bytes
    unsigned short outShorts[65535];
    s.read(outShorts, &count);
    EXPECT_EQ(outShorts[0], 0xBEEF);
    unsigned int outInts[65535];
    s.read(outInts, &count);
    EXPECT_EQ(outInts[0], 0xDEADBEEFu);
    EXPECT_EQ(s.tell(), static_cast<uint32_t>(s.getLength()));
}

TEST(DataStream, EmptyArraysStillCarryTheirCount) {
    Vesk_Ext_DataStream s;
    s.write(std::vector<int>());
    s.write(std::vector<short>());
    s.write(std::vector<signed char>());
    // A valid pointer with count 0 writes the two count bytes, whereas a null pointer writes
    // nothing. The array has one element because C++ has no zero-length arrays.
    const unsigned char none[1] = {};
    s.write(none, 0);
    s.write_int8(7);
    EXPECT_EQ(s.bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_TRUE(s.read_array_int32().empty());
    EXPECT_TRUE(s.read_array_int16().empty());
    EXPECT_TRUE(s.read_array_int8().empty());
    // Start values that differ from the expected result show that count is overwritten with 0
    // while the buffer is left alone.
    unsigned char out[1] = {9};
    unsigned int count = 5;
    s.read(out, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(s.read_int8(), 7);
}

TEST(DataStream, ShortReads) {
    Vesk_Ext_DataStream s;
    const unsigned char three[] = {0x34, 0x12, 0x56};
    s.writeBytes(three, 3);
    EXPECT_EQ(s.read_int32(), 0);  // does not fit: 0, cursor stays
    EXPECT_EQ(s.tell(), 0u);
    // The failed four-byte read left the cursor at 0, so 0x34, 0x12 now form 0x1234. One byte then
    // remains: too short for the int64, but still there for the int8 after it.
    EXPECT_EQ(s.read_int16(), 0x1234);
    EXPECT_EQ(s.read_int64(), 0);
    EXPECT_EQ(s.read_int8(), 0x56);
    EXPECT_EQ(s.read_int8(), 0);

    Vesk_Ext_DataStream text;
    // The count promises 5 characters but only 3 follow. The result keeps the promised length,
    // padded with two NULs, and the cursor stops at the end of the data, 5, instead of 7.
    const unsigned char cut[] = {5, 0, 'a', 'b', 'c'};
    text.writeBytes(cut, 5);
    EXPECT_EQ(text.read_utf8(), std::string("abc\0\0", 5));
    EXPECT_EQ(text.tell(), 5u);

    Vesk_Ext_DataStream list;
    // The count says 3, but only six bytes follow: one whole int (1) and half of another. The half
    // does not fit, so it reads as 0, as does the third element, and the list still grows by
    // exactly three.
    const unsigned char ints[] = {3, 0, 1, 0, 0, 0, 2, 0};
    list.writeBytes(ints, 8);
    std::vector<int> v = {9, 9};
    list.read(v);
    EXPECT_EQ(v, (std::vector<int>{9, 9, 1, 0, 0}));
}

TEST(DataStream, Seek) {
    Vesk_Ext_DataStream s;
    s.seek(5, 0);
    EXPECT_EQ(s.tell(), 0u);  // empty: nothing moves
    const unsigned char ten[10] = {};
    s.writeBytes(ten, 10);
    // All cases run on a ten-byte stream, and results are clamped to 0..10. Whence 2 counts from
    // the last byte, not from the end: offset 0 gives 9, and offset 5 gives 14, clamped to 10. An
    // unknown whence such as 7 leaves the cursor where it was.
    struct Case {
        int from;
        int offset;
        int whence;
        uint32_t expected;
    } cases[] = {{0, 100, 0, 10}, {3, -5, 0, 0}, {0, 0, 2, 9}, {4, -2, 1, 2},
                 {4, 3, 7, 4},    {0, 5, 2, 10}, {2, -9, 1, 0}};
    for (const Case& c : cases) {
        s.seek(c.from, 0);
        s.seek(c.offset, c.whence);
        EXPECT_EQ(s.tell(), c.expected) << c.offset << " whence " << c.whence;
    }
}

TEST(DataStream, CountsNeverDisagreeWithTheirBytes) {
    eng::LogCapture log;
    Vesk_Ext_DataStream s;
    // 65,534 ASCII bytes and then a three-byte character that crosses the limit.
    std::string text(65534, 'a');
    // The text is now 65537 bytes, and the count can express 65535. Cutting there would keep one
    // byte of the three-byte character, so the whole character is dropped, 65534 bytes remain and
    // one line is logged.
    text += "\xe4\xb8\xad";
    s.write_utf8(text);
    EXPECT_EQ(s.getLength(), 2 + 65534);
    EXPECT_EQ(s.read_utf8(), std::string(65534, 'a'));
    EXPECT_EQ(log.lineCount(), 1);

    Vesk_Ext_DataStream arrays;
    // Only the first 65535 elements are written, matching the count. Had all 70000 been written
    // behind a count wrapped to 16 bits, it would say 4464 and the 42 below would be read from the
    // middle of the array.
    arrays.write(std::vector<short>(70000, 1));
    arrays.write_int8(42);
    EXPECT_EQ(arrays.read_array_int16().size(), 65535u);
    EXPECT_EQ(arrays.read_int8(), 42);  // the next value starts where the count says
    EXPECT_EQ(log.lineCount(), 2);

    // Exactly 65535 bytes is still within the limit, so nothing is cut and the log count stays at
    // 2.
    Vesk_Ext_DataStream exact;
    exact.write_utf8(std::string(65535, 'b'));
    EXPECT_EQ(exact.getLength(), 2 + 65535);
    EXPECT_EQ(log.lineCount(), 2);
}

TEST(DataStream, TimesAsLocalTexts) {
    // The text form is local time, so the zone is pinned to keep the expected string independent
    // of the machine.
    eng::Clock::setTimeZone("UTC");
    Vesk_Ext_DataStream s;
    time_t t = 1700000000;
    s.write(&t);
    s.write(static_cast<const time_t*>(nullptr));
    // Only the first write shows up: a two-byte count plus 19 characters. The null time adds
    // nothing, not even an empty string.
    EXPECT_EQ(s.getLength(), 2 + 19);
    time_t back = 0;
    s.read(&back);
    EXPECT_EQ(back, t);
    s.seek(0, 0);
    EXPECT_EQ(s.read_utf8(), "2023-11-14 22:13:20");
}

TEST(DataStream, ParseAndWrap) {
    Vesk_Ext_DataStream s;
    std::string out = "kept";
    // Wrapping an empty stream succeeds but leaves the output as it was, so a caller cannot take
    // success to mean that the string was replaced.
    EXPECT_TRUE(s.wrap(out, true));
    EXPECT_EQ(out, "kept");
    s.write_utf8("hi");
    EXPECT_TRUE(s.wrap(out, true));
    Vesk_Ext_DataStream back;
    // parse needs the same flag that wrap was given. With false, wrap yields the plain stream
    // bytes, as the last check shows.
    EXPECT_TRUE(back.parse(out, true));
    EXPECT_EQ(back.read_utf8(), "hi");
    EXPECT_TRUE(s.wrap(out, false));
    // The explicit length 4 is needed because the count's high byte is a NUL, which would
    // otherwise end the literal after one character.
    EXPECT_EQ(out, std::string("\x02\x00hi", 4));
}

class DataStreamFiles : public WritableFixture {};

TEST_F(DataStreamFiles, ScrambledSaveAndLoadRoundTrip) {
    Vesk_Ext_DataStream s;
    s.write_int32(123456);
    s.write_utf8("player");
    s.write_int8(-7);
    const std::string path = writable.path() + "userData.txt";
    ASSERT_TRUE(s.save(path, true));
    std::string onDisk = ScratchDir::read(path);
    ASSERT_EQ(onDisk.size(), static_cast<size_t>(s.getLength()));
    for (size_t i = 0; i < onDisk.size(); ++i) {
        // With the flag set, each byte on disk is the stream byte XORed with the table's first
        // entry, so the file keeps the stream's length. Applying the same XOR again restores the
        // bytes, provided load gets the same flag.
        EXPECT_EQ(static_cast<unsigned char>(onDisk[i]), s.bytes()[i] ^ Vesk_Helper::s_scrambleTable[0]);
    }
    Vesk_Ext_DataStream loaded;
    ASSERT_TRUE(loaded.load(path, true));
    EXPECT_EQ(loaded.bytes(), s.bytes());
    EXPECT_EQ(loaded.read_int32(), 123456);
    EXPECT_EQ(loaded.read_utf8(), "player");

    ASSERT_TRUE(s.save("payment.txt", false));  // relative: in the writable directory
    EXPECT_EQ(ScratchDir::read(writable.path() + "payment.txt"), std::string(s.bytes().begin(), s.bytes().end()));
}

TEST_F(DataStreamFiles, ASaveByNameLoadsBackByNameBeforeAnyPackagedFile) {
    const struct Case {
        const char* name;
        bool scrambled;
        // The packaged file stays in the resource folder for the rest of the test, so for each
        // name the case without one has to come first.
        const char* packaged;  // a packaged file of the same name, or none
    } cases[] = {
        {"userData.txt", true, nullptr},
        {"userData.txt", true, "packaged player"},
        {"payment.txt", false, nullptr},
        {"payment.txt", false, "packaged payments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.packaged ? " with a packaged file" : " alone"));
        // Each case gets its own writable folder, so a file saved by an earlier case cannot
        // satisfy the load.
        ScratchDir freshWritable;
        files()->setWritablePath(freshWritable.path());
        if (c.packaged != nullptr) {
            resources.write(c.name, c.packaged);
        }
        Vesk_Ext_DataStream saved;
        saved.write_int32(42);
        saved.write_utf8("player");
        ASSERT_TRUE(saved.save(c.name, c.scrambled));
        Vesk_Ext_DataStream loaded;
        ASSERT_TRUE(loaded.load(c.name, c.scrambled));
        EXPECT_EQ(loaded.bytes(), saved.bytes());
        EXPECT_EQ(loaded.read_int32(), 42);
        EXPECT_EQ(loaded.read_utf8(), "player");
        // Points the file utilities back at the fixture's folder before freshWritable goes out of
        // scope.
        files()->setWritablePath(writable.path());
    }
}

TEST_F(DataStreamFiles, EmptySavesAndFailedLoads) {
    const std::string path = writable.write("userData.txt", "old");
    Vesk_Ext_DataStream empty;
    // Saving an empty stream reports success without touching the file, so the old content
    // survives.
    EXPECT_TRUE(empty.save(path, true));
    EXPECT_EQ(ScratchDir::read(path), "old");

    Vesk_Ext_DataStream s;
    s.write_int32(1);
    // A failed load also drops what the stream held: the four bytes written above are gone. An
    // existing but empty file counts as a failure too.
    EXPECT_FALSE(s.load(writable.path() + "missing.txt", true));
    EXPECT_EQ(s.getLength(), 0);
    writable.write("empty.txt", "");
    EXPECT_FALSE(s.load(writable.path() + "empty.txt", false));

    // The stream needs content here, because an empty one would report success before the path
    // mattered. The first path names a missing folder, and the second climbs out of the writable
    // one.
    s.write_int32(1);
    EXPECT_FALSE(s.save(writable.path() + "no/such/folder/userData.txt", true));
    EXPECT_FALSE(s.save("../outside.txt", false));
}

// A child process saves two different records over and over and is killed
// at an arbitrary moment; the file must then hold one of them whole.
TEST_F(DataStreamFiles, AKilledSaveLeavesTheOldOrTheNewFile) {
    // The records differ in letter and in size, 60002 bytes against 40 * 20002 = 800080, so a
    // truncated or mixed file equals neither.
    Vesk_Ext_DataStream a;
    Vesk_Ext_DataStream b;
    a.write_utf8(std::string(60000, 'A'));
    for (int i = 0; i < 40; ++i) {
        b.write_utf8(std::string(20000, 'B'));
    }
    const std::string path = writable.path() + "userData.txt";
    // A complete file must exist before the first kill, or a child stopped during its very first
    // save could leave nothing to load.
    ASSERT_TRUE(a.save(path, true));
    // The delay before the kill grows from 3000 to 21700 microseconds over the twelve rounds, so
    // the signal lands at different points of the save loop.
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Log::setQuiet(true);
            // The loop has no exit, so the child never returns into the test runner and ends only
            // through the signal.
            for (int i = 0;; ++i) {
                (i % 2 ? a : b).save(path, true);
            }
        }
        ::usleep(static_cast<useconds_t>(3000 + round * 1700));
        ::kill(child, SIGKILL);
        // Waiting for the child before loading ensures that it is no longer writing. The status
        // check then confirms that it died from a signal instead of exiting by itself.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Vesk_Ext_DataStream loaded;
        ASSERT_TRUE(loaded.load(path, true)) << "round " << round;
        EXPECT_TRUE(loaded.bytes() == a.bytes() || loaded.bytes() == b.bytes()) << "round " << round;
        // Drops cached file lookups so that the next round's load does not rely on this one's.
        files()->purgeCachedEntries();
    }
    // The next save clears what the killed ones left behind.
    ASSERT_TRUE(a.save(path, true));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(writable.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"userData.txt"});
}

}  // namespace
