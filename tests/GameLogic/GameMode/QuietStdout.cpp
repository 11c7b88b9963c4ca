/*
 * Swaps the descriptor behind standard output for /dev/null and back, flushing stdio before each
 * swap so that buffered text goes where it was meant to.
 */
#include "QuietStdout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

QuietStdout::QuietStdout() {
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    // Standard output then stays as it was, and m_saved stays -1, so the destructor restores
    // nothing.
    if (null < 0) {
        return;
    }
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
}

QuietStdout::~QuietStdout() {
    std::fflush(stdout);
    if (m_saved >= 0) {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
}
