/*
 * Checks that LogCapture receives what the ENG_LOG macros write, from its construction to the end
 * of its scope. Each line is kept as an entry with level, tag and formatted text; text() joins the
 * entries, one per line, with a non-empty tag in brackets in front.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using eng::LogCapture;

TEST(Log, CaptureReceivesFormattedLinesWithTags) {
    LogCapture cap;
    ENG_LOG("not find file[%s]", "a.txt");
    ENG_LOG_TAG("main", "value %d", 42);
    EXPECT_EQ(cap.lineCount(), 2);
    EXPECT_EQ(cap.text(), "not find file[a.txt]\n[main] value 42\n");
}

TEST(Log, EachCallCarriesItsLevelToTheCapture) {
    LogCapture cap;
    ENG_LOG("plain %d", 1);
    ENG_LOG_WARN("odd %d", 2);
    ENG_LOG_ERROR("broken %d", 3);
    ENG_LOG_AT(eng::LogLevel::Warn, "chosen %d", 4);
    ENG_LOG_TAG("main", "traced %d", 5);
    const std::vector<LogCapture::Entry> entries = cap.entries();
    ASSERT_EQ(entries.size(), 5u);
    // Expected levels in call order: the plain macro logs at Info and the tagged one at Debug.
    const eng::LogLevel levels[] = {eng::LogLevel::Info, eng::LogLevel::Warn, eng::LogLevel::Error, eng::LogLevel::Warn,
                                    eng::LogLevel::Debug};
    const char* lines[] = {"plain 1", "odd 2", "broken 3", "chosen 4", "traced 5"};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, levels[i]) << lines[i];
        EXPECT_EQ(entries[i].line, lines[i]);
    }
    EXPECT_EQ(entries[4].tag, "main");
    EXPECT_EQ(cap.count(eng::LogLevel::Warn), 2);
    EXPECT_EQ(cap.count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(cap.contains(eng::LogLevel::Error, "broken"));
    // Level and text must match in the same entry; "broken" was logged, but as an error.
    EXPECT_FALSE(cap.contains(eng::LogLevel::Info, "broken"));
    // The text form is unchanged by the levels.
    EXPECT_EQ(cap.text(), "plain 1\nodd 2\nbroken 3\nchosen 4\n[main] traced 5\n");
    cap.clear();
    EXPECT_EQ(cap.lineCount(), 0);
    EXPECT_EQ(cap.count(eng::LogLevel::Warn), 0);
}

TEST(Log, NestedCapturesRestoreThePreviousSink) {
    LogCapture outer;
    {
        LogCapture inner;
        // Goes to the inner capture instead of the outer one, not to both.
        ENG_LOG("inner");
        EXPECT_TRUE(inner.contains("inner"));
    }
    ENG_LOG("outer");
    EXPECT_FALSE(outer.contains("inner"));
    EXPECT_TRUE(outer.contains("outer"));
}

TEST(Log, LinesFromManyThreadsAreAllCaptured) {
    LogCapture cap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                ENG_LOG("t%d i%d", t, i);
            }
        });
    }
    for (auto& th : threads) {
        // Joining first ensures that all 4 * 100 lines are written before the count and while cap
        // still exists. Only the total is compared, as the order between threads is not fixed.
        th.join();
    }
    EXPECT_EQ(cap.lineCount(), 400);
}
