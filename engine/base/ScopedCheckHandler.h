#pragma once
// Installs a check handler while it lives and restores the previous one.
// A test fixture makes every unexpected failed check fail the test:
//
//   eng::ScopedCheckHandler failing([](const eng::CheckFailure& f) {
//       ADD_FAILURE() << "check failed: " << f.message << " [" << f.condition << "] " << f.file << ":" << f.line;
//   });

#include "base/Check.h"

namespace eng {

class ScopedCheckHandler {
public:
    explicit ScopedCheckHandler(Check::Handler handler);
    ~ScopedCheckHandler();
    ScopedCheckHandler(const ScopedCheckHandler&) = delete;
    ScopedCheckHandler& operator=(const ScopedCheckHandler&) = delete;

private:
    Check::Handler m_previous;
};

}  // namespace eng
