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

TEST(Log, NestedCapturesRestoreThePreviousSink) {
    LogCapture outer;
    {
        LogCapture inner;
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
        th.join();
    }
    EXPECT_EQ(cap.lineCount(), 400);
}
