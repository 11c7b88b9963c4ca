#include "net/FakeJavaSide.h"

#include <cstdlib>

#include "base/Clock.h"
#include "net/JavaMessageRouter.h"

namespace eng {

FakeJavaSide& FakeJavaSide::instance() {
    static FakeJavaSide* side = new FakeJavaSide();
    return *side;
}

void FakeJavaSide::reset() {
    waitForWorkers();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
    m_configs.clear();
    m_scripts.clear();
    m_start.clear();
    m_delayed.clear();
    m_frame = 0;
}

void FakeJavaSide::onPostMsgFromC(const std::string& id, const std::string& payload) {
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back(Sent{id, payload, m_frame, Clock::now()});
        auto it = m_scripts.find(std::atoi(id.c_str()));
        if (it != m_scripts.end()) {
            answers = it->second;
        }
    }
    schedule(answers);
}

void FakeJavaSide::onConfigFromGame(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_configs.push_back(text);
}

std::vector<FakeJavaSide::Sent> FakeJavaSide::sent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

std::vector<FakeJavaSide::Sent> FakeJavaSide::sent(int id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Sent> out;
    const std::string text = std::to_string(id);
    for (const Sent& s : m_sent) {
        if (s.id == text) {
            out.push_back(s);
        }
    }
    return out;
}

std::vector<std::string> FakeJavaSide::configs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_configs;
}

void FakeJavaSide::postMsgFromJava(const std::string& id, const std::string& payload) {
    JavaMessageRouter::deliver(id, payload);
}

void FakeJavaSide::postMsgFromJava(int id, const std::string& payload) {
    JavaMessageRouter::deliver(std::to_string(id), payload);
}

void FakeJavaSide::setAnswers(int requestId, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[requestId] = std::move(answers);
}

void FakeJavaSide::clearAnswers(int requestId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(requestId);
}

void FakeJavaSide::setStartMessages(std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = std::move(answers);
}

void FakeJavaSide::start() {
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        answers = m_start;
    }
    schedule(answers);
}

void FakeJavaSide::installDefaultScript() {
    const std::string appInfo =
        "{\"version\":\"1.0\",\"app_name\":\"Orbisfall\",\"app_channel\":\"desktop\","
        "\"app_dl_url\":\"https://127.0.0.1/orbisfall\",\"phoneVersion\":\"desktop\","
        "\"deviceName\":\"desktop\",\"phoneModel\":\"desktop\"}";
    setStartMessages({{"1", appInfo}, {"100", "00000000-0000-4000-8000-000000000001"}, {"32", "0"}});
    setAnswers(90, {{"90", "{\"func\":\"getIpByHostname\",\"info\":{\"code\":0}}"}});
    // Login: id, name and picture URL; friends: triples of the same.
    setAnswers(33, {{"33", "fake-user-1@_@Fake Player@_@https://127.0.0.1/pictures/fake-user-1.jpg"}});
    const std::string friends =
        "fake-friend-1@_@Friend One@_@https://127.0.0.1/pictures/fake-friend-1.jpg"
        "@_@fake-friend-2@_@Friend Two@_@https://127.0.0.1/pictures/fake-friend-2.jpg";
    setAnswers(35, {{"35", friends}});
    setAnswers(36, {{"36", friends}});
    // Invite: an empty first piece, then the invited ids.
    setAnswers(37, {{"37", ",fake-friend-1,fake-friend-2"}});
    setAnswers(16,
               {{"16", "0{\"channel\":0,\"coins\":0,\"ex\":\"\",\"orderID\":\"fake-order-1\",\"currency\":\"USD\"}"},
                {"17", "{\"orderID\":\"fake-order-1\",\"msg\":\"ok\"}"}});
    setAnswers(38, {{"38", "0"}});
    setAnswers(39, {{"39", "0"}});
    // Showing an ad: the ad was received.
    setAnswers(40, {{"41", "fake-ads"}});
    setAnswers(42, {{"42", "{\"plat\":\"fake-ads\",\"isReady\":true}"}});
    setAnswers(50, {{"50", "{\"func\":\"plus\",\"ret\":0}"}});
}

void FakeJavaSide::schedule(const std::vector<Answer>& answers) {
    std::vector<Answer> now;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Answer& a : answers) {
        if (a.when == When::Immediate) {
            now.push_back(a);
        } else if (a.when == When::AfterFrames) {
            m_delayed.push_back(Delayed{m_frame + static_cast<unsigned long>(a.frames > 0 ? a.frames : 0), a});
        }
    }
    if (now.empty()) {
        return;
    }
    // One worker per request keeps its answers in order.
    m_workers.start([now] {
        for (const Answer& a : now) {
            JavaMessageRouter::deliver(a.id, a.payload);
        }
    });
}

void FakeJavaSide::onFrame() {
    std::vector<Answer> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frame;
        for (auto it = m_delayed.begin(); it != m_delayed.end();) {
            if (it->dueFrame <= m_frame) {
                due.push_back(it->answer);
                it = m_delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Answer& a : due) {
        JavaMessageRouter::deliver(a.id, a.payload);
    }
}

unsigned long FakeJavaSide::frame() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frame;
}

void FakeJavaSide::waitForWorkers() { m_workers.joinAll(); }

size_t FakeJavaSide::pendingAnswers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delayed.size();
}

}  // namespace eng
