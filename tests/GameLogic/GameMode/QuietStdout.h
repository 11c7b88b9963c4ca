#pragma once
// Sends the standard output to /dev/null while it lives. The level loader
// and the run breaker print board traces there; plays of many levels (the
// round driver's tests, the benchmark) would drown their reports in them.
// The test framework writes its failures there too: in tests, hold it only
// around calls that check nothing.

class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_saved = -1;
};
