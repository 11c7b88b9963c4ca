#pragma once
// Helpers of the network tests: a temporary folder, bounded child
// processes, the loopback HTTP(S) server of fixtures/loopback_server.py with
// a certificate authority made by openssl at test time, and a main-thread
// pump with a deadline.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace nettest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Runs a program (no shell) and waits at most timeoutMs; returns its exit
// status, or -1 when it could not start or was killed at the deadline.
int runProgram(const std::vector<std::string>& argv, int timeoutMs, const std::string& workDir = "");

// A test CA and a server certificate for 127.0.0.1 signed by it.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};
bool makeCertificates(const std::string& folder, TestCertificates* out);

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Plain HTTP, or HTTPS when `certs` is given; files under `root`. The
    // server is fixtures/loopback_server.py, or `script` (a server built on
    // it, taking the same arguments).
    bool start(const std::string& root, const TestCertificates* certs = nullptr, const std::string& script = "");
    void stop();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path (https for a TLS server).
    std::string url(const std::string& path) const;
    std::string urlWithHost(const std::string& host, const std::string& path) const;

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
    bool m_tls = false;
};

// A temporary folder served over plain HTTP by a loopback server.
struct ServedFolder {
    TempDir root;
    LoopbackServer server;
    bool start() { return server.start(root.path()); }
    // Writes a file into the folder; returns its URL.
    std::string serve(const std::string& name, const std::string& bytes);
};

// Every regular file below `folder`, relative to it, sorted.
std::vector<std::string> listFiles(const std::string& folder);

// Runs the main-thread queue until `done` or the deadline; true when done.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);

std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

}  // namespace nettest
