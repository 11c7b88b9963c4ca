#pragma once
// The backend service for the tests: fixtures/backend_standin.py over HTTPS
// on 127.0.0.1, with a certificate authority made at test time. It records
// every request (method, path, raw header lines in order, body) and answers
// the backend functions as scripted; files put in its folder are served
// under /files/ (the remote pictures), with the loopback server's other
// routes (/status/<code>, /goto/<path>, /bytes/<n>, /stall, ...).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "NetTestSupport.h"

class BackendStandIn {
public:
    struct Request {
        std::string method;
        std::string path;
        std::vector<std::string> headers;
        std::string body;
    };
    // The reply to one backend function.
    struct Step {
        int status = 200;
        std::string body = "{\"ok\":true}";
        int delayMs = 0;
        bool close = false;  // hang up without a reply
    };

    BackendStandIn() = default;
    ~BackendStandIn();
    BackendStandIn(const BackendStandIn&) = delete;
    BackendStandIn& operator=(const BackendStandIn&) = delete;

    // Starts the server and makes the engine's transfers trust its CA.
    bool start();
    void stop();

    void script(const std::string& function, const Step& step);
    // A reply given instead when the request body holds `bodyPart` (a
    // second call with the same part replaces its reply); the first case
    // that matches, in the order scripted, answers.
    void scriptWhen(const std::string& function, const std::string& bodyPart, const Step& step);
    // Every request so far, in arrival order; forget() drops them.
    std::vector<Request> requests() const;
    // The bodies of the requests for one backend function, in order.
    std::vector<std::string> bodiesOf(const std::string& function) const;
    void forget();

    // "127.0.0.1:<port>", the host a deployment names.
    std::string host() const;
    std::string url(const std::string& path) const;
    // Writes a file served as url("/files/" + name).
    std::string serve(const std::string& name, const std::string& bytes);

private:
    void writeScript();

    nettest::TempDir m_dir;
    nettest::TestCertificates m_certs;
    nettest::LoopbackServer m_server;
    std::map<std::string, Step> m_script;
    std::map<std::string, std::vector<std::pair<std::string, Step>>> m_cases;
};

// A "deployment.json" text that gives channel 0 the host `first` and
// channels 10 and 11 the host `second`, with the ids and keys
// "app<channel>" and "key<channel>" and the support address.
std::string deploymentJson(const std::string& first, const std::string& second,
                           const std::string& supportAddress = "support@example.invalid");
