/*
 * Gathers failed checks through a handler the constructor installs, which appends them to a list
 * that the getters return as copies. One mutex guards that list, so a check may fail on one thread
 * while another reads.
 */
#include "base/CheckRecorder.h"

namespace eng {

CheckRecorder::CheckRecorder()
    : m_scope([this](const CheckFailure& failure) {
          std::lock_guard<std::mutex> lock(m_mutex);
          m_failures.push_back(failure);
      }) {}

std::vector<CheckFailure> CheckRecorder::failures() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failures;
}

std::vector<std::string> CheckRecorder::messages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> messages;
    for (const CheckFailure& failure : m_failures) {
        messages.push_back(failure.message);
    }
    return messages;
}

void CheckRecorder::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failures.clear();
}

}  // namespace eng
