/*
 * Gathers the libcurl set-up around a transfer: the one-time global start, the common options of a
 * handle, and URLs cut down for the log. The default CA path is shared by the whole process behind
 * a mutex, and applyCommonOptions reads it when the caller names no file. ensureGlobalInit should
 * run before the first handle is made.
 */
#include "net/CurlSupport.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace eng {
namespace {

std::mutex& caMutex() {
    static std::mutex m;
    return m;
}

// Hands out a bare reference, so callers must hold caMutex while they use it.
std::string& caPath() {
    static std::string path;
    return path;
}

// Whether the URL's scheme is https (schemes are case-insensitive).
bool isHttps(const std::string& url) {
    static const char kScheme[] = "https://";
    // sizeof counts the closing zero, 9 for these 8 characters; hence the - 1 here and the i + 1
    // in the loop.
    if (url.size() < sizeof kScheme - 1) {
        return false;
    }
    for (size_t i = 0; i + 1 < sizeof kScheme; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CurlSupport::ensureGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlSupport::setDefaultCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex());
    caPath() = path;
}

// Returns a copy made under the lock, so a later change of the path can not touch it.
std::string CurlSupport::defaultCaFile() {
    std::lock_guard<std::mutex> lock(caMutex());
    return caPath();
}

void CurlSupport::applyCommonOptions(CURL* handle, const std::string& url, const std::string& caFile) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that starts on https may not be redirected down to http.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    // Keeps libcurl from using signals, which do not mix with several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // With 2, the certificate must also carry the host's name.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl copies string options, so this local may go once the option is set.
    std::string trust = caFile.empty() ? defaultCaFile() : caFile;
    if (!trust.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, trust.c_str());
    }
}

std::string CurlSupport::describe(CURLcode code) { return curl_easy_strerror(code); }

// Drops the query, fragment, user information and port: u:p@h:8080/a?k=v becomes h/a.
std::string CurlSupport::urlForLog(const std::string& url) {
    const std::string kept = url.substr(0, url.find_first_of("?#"));
    // The authority runs from after "scheme://" (or "//", or from the start
    // for a URL without either) to the path.
    const size_t scheme = kept.find("://");
    size_t start = 0;
    if (scheme != std::string::npos) {
        start = scheme + 3;
    } else if (kept.compare(0, 2, "//") == 0) {
        start = 2;
    }
    // Without a path find gives npos; min turns it into the end of the string, so the later substr
    // is empty.
    const size_t path = std::min(kept.find('/', start), kept.size());
    std::string host = kept.substr(start, path - start);
    // User information ends at the authority's last "@"; the port follows
    // the last ":" outside an IPv6 host's brackets.
    const size_t at = host.rfind('@');
    if (at != std::string::npos) {
        host.erase(0, at + 1);
    }
    const size_t colon = host.rfind(':');
    const size_t bracket = host.rfind(']');
    // [a:b]:80 loses its port, while [a:b] keeps its colons because the last one lies inside the
    // brackets.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host.erase(colon);
    }
    const std::string shown = kept.substr(0, start) + host + kept.substr(path);
    std::string out;
    out.reserve(shown.size());
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes are written in hex, a newline as %0A, so a URL can not split a log line.
        if (byte < 0x20 || byte == 0x7f) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace eng
