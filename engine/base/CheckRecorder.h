#pragma once
// Records every failed check while it lives, instead of the handler that was
// installed (which comes back when the recorder goes): for a test that makes
// a check fail on purpose.
//
//   eng::CheckRecorder checks;
//   node->addChild(nullptr);
//   EXPECT_EQ(checks.messages(), std::vector<std::string>{"addChild of a null node"});

#include <mutex>
#include <string>
#include <vector>

#include "base/Check.h"
#include "base/ScopedCheckHandler.h"

namespace eng {

class CheckRecorder {
public:
    CheckRecorder();
    CheckRecorder(const CheckRecorder&) = delete;
    CheckRecorder& operator=(const CheckRecorder&) = delete;

    std::vector<CheckFailure> failures() const;
    // The messages of the failures, in order.
    std::vector<std::string> messages() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<CheckFailure> m_failures;
    // Last member: installed once the rest is built, removed first.
    ScopedCheckHandler m_scope;
};

}  // namespace eng
