/*
 * Gives the network tests their surroundings: temporary folders, child programs with a time limit,
 * certificates, a local web server and file helpers. Programs and the server are both forked
 * children, collected by the same bounded wait. The server is tied to the test by two pipes: it
 * announces its port on standard output, and its standard input stays open until stop. Code
 * waiting for engine callbacks uses pumpUntil, which runs the main-thread queue on the calling
 * thread.
 */
#include "NetTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/MainThreadQueue.h"

// The folder of loopback_server.py (the test's own fixtures, unless the
// test lives elsewhere and says where they are).
#ifndef ORBIS_NET_TEST_FIXTURES
#define ORBIS_NET_TEST_FIXTURES ORBIS_TEST_FIXTURES
#endif

namespace nettest {
namespace {

// Waits for a child at most timeoutMs; kills it at the deadline.
int waitBounded(pid_t pid, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs, so the loop can keep looking
        // at the clock.
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            // A child ended by a signal has no exit status and gives -1, the same as a timeout.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (r < 0) {
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon; without it the child
            // would stay as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The pointers lead into the strings of argv, which must outlive the result and stay unchanged.
// execvp needs the null pointer at the end.
std::vector<char*> cArgs(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    return args;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbis-net-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer with a terminating NUL. If
    // it fails, the path stays empty and the destructor removes nothing.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    m_path = made != nullptr ? std::string(made) : std::string();
}

TempDir::~TempDir() {
    if (!m_path.empty()) {
        // The error_code form is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}

int runProgram(const std::vector<std::string>& argv, int timeoutMs, const std::string& workDir) {
    std::vector<char*> args = cArgs(argv);
    pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) {
            // _exit leaves the child without running the exit handlers or flushing the stdio
            // buffers copied from the test process. A caller sees 126 for a work folder that
            // cannot be entered and 127 for a program that cannot be executed.
            _exit(126);
        }
        execvp(args[0], args.data());
        _exit(127);
    }
    return waitBounded(pid, timeoutMs);
}

// The steps build on each other: the CA key and certificate, then the server key and its request,
// then the certificate signed by the CA. *out is written only after the last one succeeded.
bool makeCertificates(const std::string& folder, TestCertificates* out) {
    const std::string caKey = folder + "/ca.key";
    const std::string ca = folder + "/ca.pem";
    const std::string key = folder + "/server.key";
    const std::string csr = folder + "/server.csr";
    const std::string cert = folder + "/server.pem";
    const std::string ext = folder + "/server.ext";
    if (!writeFile(ext,
                   "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\n"
                   "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")) {
        return false;
    }
    // The limit is 20 s for each openssl command, so the three together take at most about a
    // minute.
    const int t = 20000;
    if (runProgram({"openssl",
                    "req",
                    "-x509",
                    "-newkey",
                    "ec",
                    "-pkeyopt",
                    "ec_paramgen_curve:prime256v1",
                    "-nodes",
                    "-keyout",
                    caKey,
                    "-out",
                    ca,
                    "-days",
                    "2",
                    "-subj",
                    "/CN=Orbisfall Test CA",
                    "-addext",
                    "basicConstraints=critical,CA:TRUE",
                    "-addext",
                    "keyUsage=keyCertSign,cRLSign"},
                   t) != 0) {
        return false;
    }
    if (runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    key, "-out", csr, "-subj", "/CN=127.0.0.1"},
                   t) != 0) {
        return false;
    }
    if (runProgram({"openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", cert,
                    "-days", "2", "-extfile", ext},
                   t) != 0) {
        return false;
    }
    *out = TestCertificates{ca, cert, key};
    return true;
}

LoopbackServer::~LoopbackServer() { stop(); }

bool LoopbackServer::start(const std::string& root, const TestCertificates* certs, const std::string& script) {
    const std::string server = script.empty() ? std::string(ORBIS_NET_TEST_FIXTURES) + "/loopback_server.py" : script;
    std::vector<std::string> argv = {"python3", server, "--root", root, "--lifetime", "300"};
    if (certs != nullptr) {
        argv.insert(argv.end(), {"--cert", certs->certFile, "--key", certs->keyFile});
    }
    m_tls = certs != nullptr;
    int in[2];
    int out[2];
    if (pipe(in) != 0) {
        return false;
    }
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    std::vector<char*> args = cArgs(argv);
    pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // The child must give up the parent's ends. If it kept the write end of its own standard
        // input, it would not see end of file when the test closes the other copy.
        close(in[1]);
        close(out[0]);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    // With this copy closed, a child that dies before printing its port gives end of file at once
    // and not a wait of 15 s.
    close(out[1]);
    // Programs executed later must not inherit this end, or closing it in stop would not reach the
    // server as end of file.
    fcntl(in[1], F_SETFD, FD_CLOEXEC);
    m_pid = pid;
    m_stdin = in[1];

    // The first line is "PORT <n>"; wait for it at most 15 s.
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Polling in steps of 100 ms keeps the deadline in view, and the loop joins a line that
        // arrives in pieces.
        if (poll(&p, 1, 100) > 0) {
            char buf[64];
            ssize_t n = read(out[0], buf, sizeof(buf));
            if (n <= 0) {
                break;
            }
            line.append(buf, static_cast<size_t>(n));
        }
    }
    close(out[0]);
    if (line.rfind("PORT ", 0) != 0) {
        stop();
        return false;
    }
    // For "PORT 8080\n" the number starts at offset 5 and atoi stops at the line break, giving
    // 8080. Text that is not a number gives 0, which counts as a failed start.
    m_port = std::atoi(line.c_str() + 5);
    return m_port > 0;
}

// Calling this again does nothing, because both handles are reset to -1. The server gets end of
// file and SIGTERM first, and waitBounded kills it if it still runs after 5 s.
void LoopbackServer::stop() {
    if (m_stdin >= 0) {
        close(m_stdin);
        m_stdin = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitBounded(m_pid, 5000);
        m_pid = -1;
    }
}

std::string LoopbackServer::url(const std::string& path) const { return urlWithHost("127.0.0.1", path); }

std::string LoopbackServer::urlWithHost(const std::string& host, const std::string& path) const {
    return std::string(m_tls ? "https://" : "http://") + host + ":" + std::to_string(m_port) + path;
}

// The server must be started first, since the URL contains its port.
std::string ServedFolder::serve(const std::string& name, const std::string& bytes) {
    writeFile(root.file(name), bytes);
    return server.url("/files/" + name);
}

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (!e.is_directory()) {
            out.push_back(std::filesystem::relative(e.path(), folder).string());
        }
    }
    // Directory iteration has no fixed order; sorting lets tests compare the list with an expected
    // one.
    std::sort(out.begin(), out.end());
    return out;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The queue runs before the condition is tested, so work already queued counts even with a
        // time limit of 0.
        eng::MainThreadQueue::instance().runPending();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A missing file reads as an empty string, so use fileExists where the difference matters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace nettest
