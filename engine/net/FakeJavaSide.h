#pragma once
// The Java side of the app as the desktop host and the tests see it. It
// records every message the game sends (id, payload, frame and clock time)
// and every configFromGame text, and answers like the Java side would:
// scripted answers per request id, each given at once from a worker thread,
// after a number of frames, or never. Answers and injected messages enter
// through JavaMessageRouter, like the native entry on the device, so they
// reach the game on the main thread in arrival order.
//
// The host (or a test) calls onFrame() once per engine frame.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/WorkerThreads.h"

namespace eng {

class FakeJavaSide {
public:
    enum class When { Immediate, AfterFrames, Never };

    struct Answer {
        std::string id;
        std::string payload;
        When when = When::Immediate;
        int frames = 0;  // for AfterFrames
    };

    struct Sent {
        std::string id;
        std::string payload;
        unsigned long frame = 0;
        double time = 0.0;  // eng::Clock::now() when it was sent
    };

    static FakeJavaSide& instance();

    // Forgets records, scripts, queued answers and the frame count; waits
    // for the answer workers.
    void reset();

    // --- what the fake JNI calls reach ---
    void onPostMsgFromC(const std::string& id, const std::string& payload);
    void onConfigFromGame(const std::string& text);

    // --- what the game sent ---
    std::vector<Sent> sent() const;
    std::vector<Sent> sent(int id) const;
    std::vector<std::string> configs() const;
    // Forgets what the game sent (scripts stay).
    void clearSent();
    // What the game sent as (id, payload), forgetting it.
    std::vector<std::pair<std::string, std::string>> takeSent();

    // --- the Java side speaking (any thread) ---
    void postMsgFromJava(const std::string& id, const std::string& payload);
    void postMsgFromJava(int id, const std::string& payload);

    // --- scripting ---
    // Answers given each time the game sends `requestId`, in list order.
    void setAnswers(int requestId, std::vector<Answer> answers);
    // Answers made from each request's payload, on an answer worker, and
    // given at once from it; replaces the fixed answers of the id, and
    // they replace it.
    using Responder = std::function<std::vector<Answer>(const std::string& payload)>;
    void setResponder(int requestId, Responder responder);
    void clearAnswers(int requestId);
    // What start() sends (messages 1, 100, 32 on the device).
    void setStartMessages(std::vector<Answer> answers);
    void start();
    // The answers and start messages the Java side gives by default (app
    // info 1, device id 100, social flag 32; host lookup 90; login 33;
    // friends 35 and 36; invite 37; purchase 16 then verification 17;
    // share 39, like 38, ad shown 40 (answered with 41), ad ready 42,
    // Google 50). Other ids are recorded only.
    //
    // The host lookup takes the host out of the "hostname" it is given (a
    // whole URL or a bare host, with or without a port) and answers
    // {"func":"getIpByHostname","info":{"code":0,"hostname":..,"ip":..}}
    // when it resolves, code 1 (and no "ip") when it does not. Only names
    // of letters, digits, "-" and "." and address literals are looked up.
    void installDefaultScript();

    void onFrame();
    unsigned long frame() const;

    // Waits until every immediate answer has been handed over.
    void waitForWorkers();
    // Answers scheduled for a later frame and not yet given.
    size_t pendingAnswers() const;

private:
    FakeJavaSide() = default;
    void schedule(const std::vector<Answer>& answers);

    struct Delayed {
        unsigned long dueFrame;
        Answer answer;
    };

    mutable std::mutex m_mutex;
    std::vector<Sent> m_sent;
    std::vector<std::string> m_configs;
    std::map<int, std::vector<Answer>> m_scripts;
    std::map<int, Responder> m_responders;
    std::vector<Answer> m_start;
    std::vector<Delayed> m_delayed;
    WorkerThreads m_workers;
    unsigned long m_frame = 0;
};

}  // namespace eng
