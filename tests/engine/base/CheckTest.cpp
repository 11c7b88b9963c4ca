/*
 * Checks what a failing ENG_CHECK does: it logs one error line, passes a CheckFailure to the
 * current handler and yields false, so the caller can back out. Most tests trigger it through
 * refuseNegative. LogCapture collects the lines, while CheckRecorder or a ScopedCheckHandler
 * receives the failures. They work from construction to the end of their scope, so they have to be
 * declared before the check runs.
 */
#include "base/Check.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CheckRecorder.h"
#include "base/Log.h"
#include "base/ScopedCheckHandler.h"

namespace eng {
namespace {

// The tests compare the condition text and the formatted message literally, so rewording either
// one here breaks them.
bool refuseNegative(int value) {
    if (!ENG_CHECK(value >= 0, "negative value %d", value)) {
        return false;
    }
    return true;
}

TEST(Check, AFailedCheckLogsOneErrorLineAndTheCallerGoesOn) {
    LogCapture log;
    CheckRecorder checks;
    EXPECT_FALSE(refuseNegative(-3));
    ASSERT_EQ(log.lineCount(), 1);
    const LogCapture::Entry entry = log.entries().front();
    EXPECT_EQ(entry.level, LogLevel::Error);
    EXPECT_EQ(entry.tag, "");
    // With start position 0, rfind can match only at the front, which makes this a starts-with
    // test. The line number stays open here and is compared further down through failures[0].line.
    EXPECT_EQ(entry.line.rfind("assert: negative value -3 [value >= 0] (CheckTest.cpp:", 0), 0u) << entry.line;

    const std::vector<CheckFailure> failures = checks.failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].condition, "value >= 0");
    EXPECT_EQ(failures[0].message, "negative value -3");
    EXPECT_EQ(failures[0].file, "CheckTest.cpp");
    EXPECT_EQ(entry.line,
              "assert: negative value -3 [value >= 0] (CheckTest.cpp:" + std::to_string(failures[0].line) + ")");
}

TEST(Check, AHoldingCheckIsSilentAndDoesNotEvaluateItsMessage) {
    LogCapture log;
    CheckRecorder checks;
    int evaluated = 0;
    // The side effect is the probe: if the macro evaluated its arguments while the condition
    // holds, evaluated would become 1.
    const auto count = [&evaluated] { return ++evaluated; };
    EXPECT_TRUE(ENG_CHECK(1 + 1 == 2, "never shown %d", count()));
    EXPECT_TRUE(refuseNegative(0));
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(log.lineCount(), 0);
    EXPECT_TRUE(checks.failures().empty());
}

TEST(Check, WithoutAHandlerTheFailureIsOnlyLogged) {
    // The default handler: the call is refused and the program goes on.
    LogCapture log;
    EXPECT_FALSE(refuseNegative(-1));
    EXPECT_FALSE(refuseNegative(-2));
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

// A failure goes to the innermost handler alone: -3 reaches only the recorder and so is absent
// from seen. As each scope closes, the handler before it takes over again, and -6 finds none of
// the scoped ones left.
TEST(Check, ScopedHandlersNestAndRestoreThePreviousOne) {
    LogCapture log;
    std::vector<std::string> seen;
    {
        ScopedCheckHandler outer([&seen](const CheckFailure& f) { seen.push_back("outer " + f.message); });
        refuseNegative(-1);
        {
            ScopedCheckHandler inner([&seen](const CheckFailure& f) { seen.push_back("inner " + f.message); });
            refuseNegative(-2);
            {
                CheckRecorder recorder;
                refuseNegative(-3);
                EXPECT_EQ(recorder.messages(), std::vector<std::string>{"negative value -3"});
                recorder.clear();
                EXPECT_TRUE(recorder.messages().empty());
            }
            refuseNegative(-4);
        }
        refuseNegative(-5);
    }
    refuseNegative(-6);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer negative value -1", "inner negative value -2",
                                              "inner negative value -4", "outer negative value -5"}));
    // Every failure was logged, whichever handler took it.
    EXPECT_EQ(log.count(LogLevel::Error), 6);
}

TEST(Check, AHandlerMayFailTheTestThatInstalledIt) {
    // The fixture form: an unexpected failed check becomes a test failure.
    const auto failingCheck = [] {
        ScopedCheckHandler failing([](const CheckFailure& f) { ADD_FAILURE() << "check failed: " << f.message; });
        // Keeps the error line of this deliberate failure in a capture.
        LogCapture log;
        refuseNegative(-7);
    };
    // Passes only if the statement produces exactly one non-fatal failure containing this text, so
    // the failure added by the handler does not fail this test.
    EXPECT_NONFATAL_FAILURE(failingCheck(), "check failed: negative value -7");
}

}  // namespace
}  // namespace eng
