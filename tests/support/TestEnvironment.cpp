// Linked into every test program: whatever environment the program was
// started in, it runs with the time zone UTC, the build's own scratch
// folder as TMPDIR and a writable directory of its own for what a test
// that names none stores. The suites of two checkouts run at the same time
// then never share a scratch folder, and no test writes into the user's
// data. (The settings run before main, so every singleton reads them.)

#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        ::setenv("TZ", "UTC", 1);
        ::setenv("TMPDIR", ORBIS_TEST_TMPDIR, 1);
        ::setenv("ORBIS_WRITABLE_PATH", ORBIS_TEST_WRITABLE_PATH, 1);
    }
};

const TestEnvironment environment;

}  // namespace
