/*
 * Drives a Python HTTPS server through two files in a temporary folder: script.json carries the
 * replies out to it, and requests.jsonl brings back what it received. The scripted replies are
 * kept in two maps, and each change writes the whole script again. Nothing received is cached, so
 * each query reads the log afresh. Bodies cross in hex, which keeps zero bytes and invalid UTF-8
 * intact inside JSON. start() has to succeed before a test uses the address.
 */
#include "BackendStandIn.h"

#include <algorithm>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "net/CurlSupport.h"

namespace {

std::string fromHex(const std::string& hex) {
    std::string out;
    // Two digits make one byte, so "7b7d" becomes "{}". A single digit left at the end is ignored,
    // and std::stoi throws on a pair such as "zz".
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type matters: as a signed char, a byte such as c3 would be negative and index
    // outside the digits. Here it gives "c" and then "3".
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

BackendStandIn::~BackendStandIn() { stop(); }

bool BackendStandIn::start() {
    // The certificates come first, because both the CA setting and the server need them. The CA
    // file stays set until stop(), even if the server then fails to start.
    if (!nettest::makeCertificates(m_dir.path(), &m_certs)) {
        return false;
    }
    eng::CurlSupport::setDefaultCaFile(m_certs.caFile);
    return m_server.start(m_dir.path(), &m_certs,
                          std::string(ORBIS_SOURCE_DIR) + "/tests/Platform/fixtures/backend_standin.py");
}

// Undoes both halves of start(). The destructor calls it too, so it also runs a second time after
// an explicit stop.
void BackendStandIn::stop() {
    m_server.stop();
    eng::CurlSupport::setDefaultCaFile("");
}

void BackendStandIn::script(const std::string& function, const Step& step) {
    m_script[function] = step;
    writeScript();
}

void BackendStandIn::scriptWhen(const std::string& function, const std::string& bodyPart, const Step& step) {
    auto& cases = m_cases[function];
    const auto same =
        std::find_if(cases.begin(), cases.end(), [&bodyPart](const auto& c) { return c.first == bodyPart; });
    if (same != cases.end()) {
        // Replacing in place keeps the case's position, and with it its priority over later cases
        // that match the same body.
        same->second = step;
    } else {
        cases.emplace_back(bodyPart, step);
    }
    writeScript();
}

namespace {

// Writes its four members into an object the caller has already opened and will close, so the same
// code serves a function's fixed reply and each of its cases.
void writeStep(rapidjson::Writer<rapidjson::StringBuffer>& writer, const BackendStandIn::Step& step) {
    writer.Key("status");
    writer.Int(step.status);
    writer.Key("body_hex");
    writer.String(toHex(step.body).c_str());
    writer.Key("delay_ms");
    writer.Int(step.delayMs);
    writer.Key("close");
    writer.Bool(step.close);
}

}  // namespace

void BackendStandIn::writeScript() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // Used as a sorted set of names: a function that is in both maps gets one entry, not two with
    // the same key.
    std::map<std::string, bool> functions;
    for (const auto& entry : m_script) {
        functions[entry.first] = true;
    }
    for (const auto& entry : m_cases) {
        functions[entry.first] = true;
    }
    for (const auto& function : functions) {
        writer.Key(function.first.c_str());
        writer.StartObject();
        const auto fixed = m_script.find(function.first);
        // A function with cases only still gets a fixed reply, the default Step with status 200,
        // for bodies that match none of them.
        writeStep(writer, fixed != m_script.end() ? fixed->second : Step());
        const auto cases = m_cases.find(function.first);
        if (cases != m_cases.end()) {
            writer.Key("cases");
            writer.StartArray();
            for (const auto& c : cases->second) {
                writer.StartObject();
                writer.Key("when_hex");
                writer.String(toHex(c.first).c_str());
                writeStep(writer, c.second);
                writer.EndObject();
            }
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndObject();
    nettest::writeFile(m_dir.file("script.json"), buffer.GetString());
}

std::vector<std::string> BackendStandIn::bodiesOf(const std::string& function) const {
    std::vector<std::string> bodies;
    // The leading slash makes the whole last path segment count, so asking for "Pay" does not find
    // "userPay".
    const std::string tail = "/" + function;
    for (const Request& request : requests()) {
        // The length is tested first because the unsigned subtraction would wrap on a shorter
        // path. For "/2.0/functions/userPay", 22 characters, and the tail "/userPay", 8, the
        // comparison starts at index 14, the last slash.
        if (request.path.size() >= tail.size() &&
            request.path.compare(request.path.size() - tail.size(), tail.size(), tail) == 0) {
            bodies.push_back(request.body);
        }
    }
    return bodies;
}

std::vector<BackendStandIn::Request> BackendStandIn::requests() const {
    std::vector<Request> out;
    std::istringstream lines(nettest::readFile(m_dir.file("requests.jsonl")));
    std::string line;
    while (std::getline(lines, line)) {
        rapidjson::Document entry;
        entry.Parse(line.c_str());
        // A line that is not a complete JSON object, such as one read while half written, is
        // skipped. One that does parse must hold all four members, since rapidjson asserts on a
        // missing one.
        if (entry.HasParseError() || !entry.IsObject()) {
            continue;
        }
        Request request;
        request.method = entry["method"].GetString();
        request.path = entry["path"].GetString();
        for (const auto& header : entry["headers"].GetArray()) {
            request.headers.emplace_back(header.GetString());
        }
        request.body = fromHex(entry["body_hex"].GetString());
        out.push_back(request);
    }
    return out;
}

// Empties only the request log; the scripted replies stay in force.
void BackendStandIn::forget() { nettest::writeFile(m_dir.file("requests.jsonl"), ""); }

std::string BackendStandIn::host() const { return "127.0.0.1:" + std::to_string(m_server.port()); }

std::string BackendStandIn::url(const std::string& path) const { return m_server.url(path); }

std::string BackendStandIn::serve(const std::string& name, const std::string& bytes) {
    // The file is written before its address is handed out, so the caller can fetch it at once.
    nettest::writeFile(m_dir.file(name), bytes);
    return url("/files/" + name);
}

std::string deploymentJson(const std::string& first, const std::string& second, const std::string& supportAddress) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("backend");
    writer.StartObject();
    writer.Key("firstHost");
    writer.String(first.c_str());
    writer.Key("secondHost");
    writer.String(second.c_str());
    writer.Key("channels");
    writer.StartObject();
    // The channel's number is also the suffix of its id and key: channel 10 gets "app10" and
    // "key10", so a test can tell from a header which channel's settings were used.
    for (const char* channel : {"0", "10", "11"}) {
        writer.Key(channel);
        writer.StartObject();
        writer.Key("appId");
        writer.String((std::string("app") + channel).c_str());
        writer.Key("apiKey");
        writer.String((std::string("key") + channel).c_str());
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    writer.Key("supportAddress");
    writer.String(supportAddress.c_str());
    writer.EndObject();
    return buffer.GetString();
}
