/*
 * Stands in for the app's Java side: each message the game sends is logged under one mutex, then
 * matched by its numeric id to fixed answers or to a responder that builds them from the payload.
 * Immediate and responder answers go out on worker threads, delayed ones wait in a list that
 * onFrame() empties as the frame count reaches them, and both end in JavaMessageRouter::deliver.
 * The mutex covers the records, scripts and frame count, and is released before a responder runs
 * or an answer is delivered. The host lookup near the top is the one default responder; it does
 * real name resolution, which is why responders run off the calling thread.
 */
#include "net/FakeJavaSide.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/Clock.h"
#include "base/Json.h"
#include "base/MainThreadQueue.h"
#include "net/JavaMessageRouter.h"

namespace eng {
namespace {

// The host of a URL ("https://user@host:443/path") or of a bare host name.
std::string hostOf(const std::string& text) {
    std::string rest = text;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) {
        rest = rest.substr(scheme + 3);
    }
    rest = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        rest = rest.substr(at + 1);
    }
    // A bracketed IPv6 literal has colons of its own, so it is taken whole before the port cut:
    // "[::1]:80" gives "::1". Without a closing bracket the host is empty, which the lookup
    // answers with code 1.
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find(':'));
}

bool isPlainHostName(const std::string& host) {
    if (host.empty()) {
        return false;
    }
    // The colon is let through for IPv6 literals, which hostOf() returns without brackets. The
    // cast to unsigned char is needed because isalnum is undefined for negative char values.
    for (char c : host) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '.' && c != ':') {
            return false;
        }
    }
    return true;
}

// The first address of the host as text; empty when it does not resolve.
std::string resolve(const std::string& host) {
    if (!isPlainHostName(host)) {
        return std::string();
    }
    addrinfo hints{};
    // Either address family will do. Naming one socket type keeps getaddrinfo from listing the
    // same address once per type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::string();
    }
    char text[INET6_ADDRSTRLEN] = {0};
    const void* address = nullptr;
    if (found->ai_family == AF_INET) {
        address = &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    } else if (found->ai_family == AF_INET6) {
        address = &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr;
    }
    std::string ip;
    if (address != nullptr && inet_ntop(found->ai_family, address, text, sizeof(text)) != nullptr) {
        ip = text;
    }
    // The list owns the memory `address` points into, so it is freed only after inet_ntop has
    // written the text out.
    freeaddrinfo(found);
    return ip;
}

// Reads info.hostname from the request. A payload that does not parse, or lacks that string,
// leaves the name empty, so the game still gets a reply, with code 1, rather than silence.
std::vector<FakeJavaSide::Answer> answerHostLookup(const std::string& payload) {
    rapidjson::Document request;
    std::string hostname;
    if (Json::parse(payload, request) && request.IsObject()) {
        const auto info = request.FindMember("info");
        if (info != request.MemberEnd() && info->value.IsObject()) {
            const auto name = info->value.FindMember("hostname");
            if (name != info->value.MemberEnd() && name->value.IsString()) {
                hostname.assign(name->value.GetString(), name->value.GetStringLength());
            }
        }
    }
    const std::string host = hostOf(hostname);
    const std::string ip = resolve(host);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("func");
    writer.String("getIpByHostname");
    writer.Key("info");
    writer.StartObject();
    writer.Key("code");
    writer.Int(ip.empty() ? 1 : 0);
    writer.Key("hostname");
    writer.String(host.c_str(), static_cast<rapidjson::SizeType>(host.size()));
    if (!ip.empty()) {
        writer.Key("ip");
        writer.String(ip.c_str(), static_cast<rapidjson::SizeType>(ip.size()));
    }
    writer.EndObject();
    writer.EndObject();
    return {{"90", std::string(buffer.GetString(), buffer.GetSize())}};
}

}  // namespace

FakeJavaSide& FakeJavaSide::instance() {
    // Allocated once and never destroyed, so threads still running while the process exits find
    // the object and its mutex intact.
    static FakeJavaSide* side = new FakeJavaSide();
    return *side;
}

void FakeJavaSide::reset() {
    // Joined before the lock is taken: a responder may call back into this object, and joining it
    // while holding m_mutex would deadlock.
    waitForWorkers();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
    m_configs.clear();
    m_scripts.clear();
    m_responders.clear();
    m_start.clear();
    m_delayed.clear();
    m_frame = 0;
}

// Records the message first, so it is logged whether or not an answer is set. A responder is run
// on a worker; otherwise the fixed answers go to schedule(), where an empty list does nothing.
void FakeJavaSide::onPostMsgFromC(const std::string& id, const std::string& payload) {
    std::vector<Answer> answers;
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back(Sent{id, payload, m_frame, Clock::now()});
        // atoi gives 0 for text that is not a number, so such an id is looked up as request 0.
        const int requestId = std::atoi(id.c_str());
        auto it = m_scripts.find(requestId);
        if (it != m_scripts.end()) {
            answers = it->second;
        }
        auto made = m_responders.find(requestId);
        if (made != m_responders.end()) {
            // Copied out, like the fixed answers above, so that it runs without the lock and a
            // later setResponder() or clearAnswers() cannot pull it away from a running worker.
            responder = made->second;
        }
    }
    if (responder) {
        // Made and given on an answer worker (a lookup may block).
        const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
        // The lambda captures copies, since the caller's strings may be gone when it runs. A
        // responder's answers are delivered in list order as soon as they are made; their `when`
        // and `frames` are not looked at.
        m_workers.start([responder, payload, work] {
            const MainThreadQueue::WorkScope scope(work);
            for (const Answer& a : responder(payload)) {
                JavaMessageRouter::deliver(a.id, a.payload);
            }
        });
        return;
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
    // Compared as decimal text, so only the plain form of the number matches: a message sent as
    // "033" is not found by sent(33), though atoi matches it to script 33.
    const std::string text = std::to_string(id);
    for (const Sent& s : m_sent) {
        if (s.id == text) {
            out.push_back(s);
        }
    }
    return out;
}

void FakeJavaSide::clearSent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.clear();
}

std::vector<std::pair<std::string, std::string>> FakeJavaSide::takeSent() {
    // Copying and clearing happen under one lock, so a message sent from another thread is either
    // in this result or kept for the next call.
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    for (const Sent& s : m_sent) {
        out.emplace_back(s.id, s.payload);
    }
    m_sent.clear();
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
    // onPostMsgFromC() prefers a responder when an id has both, so a leftover one would hide these
    // answers.
    m_responders.erase(requestId);
    m_scripts[requestId] = std::move(answers);
}

void FakeJavaSide::setResponder(int requestId, Responder responder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(requestId);
    m_responders[requestId] = std::move(responder);
}

void FakeJavaSide::clearAnswers(int requestId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(requestId);
    m_responders.erase(requestId);
}

void FakeJavaSide::setStartMessages(std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_start = std::move(answers);
}

void FakeJavaSide::start() {
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied under the lock and scheduled after it, because schedule() takes the same
        // non-recursive mutex.
        answers = m_start;
    }
    schedule(answers);
}

// Sets the start messages and the answers id by id, replacing what those ids had; scripts for
// other ids stay. No `when` is given, so all of them are immediate.
void FakeJavaSide::installDefaultScript() {
    const std::string appInfo =
        "{\"version\":\"1.0\",\"app_name\":\"Orbisfall\",\"app_channel\":\"desktop\","
        "\"app_dl_url\":\"https://127.0.0.1/orbisfall\",\"phoneVersion\":\"desktop\","
        "\"deviceName\":\"desktop\",\"phoneModel\":\"desktop\"}";
    setStartMessages({{"1", appInfo}, {"100", "00000000-0000-4000-8000-000000000001"}, {"32", "0"}});
    setResponder(90, answerHostLookup);
    // Login: id, name and picture URL; friends: triples of the same.
    setAnswers(33, {{"33", "fake-user-1@_@Fake Player@_@https://127.0.0.1/pictures/fake-user-1.jpg"}});
    const std::string friends =
        "fake-friend-1@_@Friend One@_@https://127.0.0.1/pictures/fake-friend-1.jpg"
        "@_@fake-friend-2@_@Friend Two@_@https://127.0.0.1/pictures/fake-friend-2.jpg";
    setAnswers(35, {{"35", friends}});
    setAnswers(36, {{"36", friends}});
    // Invite: an empty first piece, then the invited ids.
    setAnswers(37, {{"37", ",fake-friend-1,fake-friend-2"}});
    // Both answers belong to one request and so to one worker, which delivers the purchase reply
    // 16 before the verification 17.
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

// Splits the answers by `when`: immediate ones go to a single worker, delayed ones into m_delayed,
// and those marked Never are dropped. Takes m_mutex itself, so callers must not hold it.
void FakeJavaSide::schedule(const std::vector<Answer>& answers) {
    std::vector<Answer> now;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Answer& a : answers) {
        if (a.when == When::Immediate) {
            now.push_back(a);
        } else if (a.when == When::AfterFrames) {
            // onFrame() raises the count before it compares. At frame 5, an answer with frames = 2
            // is due at 7, the second onFrame() from now; frames = 0 gives 5 and frames = 1 gives
            // 6, and both go out at the next call. Negative values count as 0.
            m_delayed.push_back(Delayed{m_frame + static_cast<unsigned long>(a.frames > 0 ? a.frames : 0), a});
        }
    }
    if (now.empty()) {
        return;
    }
    // One worker per request keeps its answers in order.
    const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
    m_workers.start([now, work] {
        const MainThreadQueue::WorkScope scope(work);
        for (const Answer& a : now) {
            JavaMessageRouter::deliver(a.id, a.payload);
        }
    });
}

// Moves the due answers out under the lock and delivers them after it, on the calling thread, in
// the order they were scheduled.
void FakeJavaSide::onFrame() {
    std::vector<Answer> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frame;
        for (auto it = m_delayed.begin(); it != m_delayed.end();) {
            if (it->dueFrame <= m_frame) {
                due.push_back(it->answer);
                // erase returns the next element, so the iterator is advanced only in the other
                // branch.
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

// Takes no lock, so workers that need m_mutex can finish. Delayed answers have no worker and are
// not waited for.
void FakeJavaSide::waitForWorkers() { m_workers.joinAll(); }

size_t FakeJavaSide::pendingAnswers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delayed.size();
}

}  // namespace eng
