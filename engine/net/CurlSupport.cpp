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

std::string& caPath() {
    static std::string path;
    return path;
}

// Whether the URL's scheme is https (schemes are case-insensitive).
bool isHttps(const std::string& url) {
    static const char kScheme[] = "https://";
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

std::string CurlSupport::defaultCaFile() {
    std::lock_guard<std::mutex> lock(caMutex());
    return caPath();
}

void CurlSupport::applyCommonOptions(CURL* handle, const std::string& url, const std::string& caFile) {
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, isHttps(url) ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string trust = caFile.empty() ? defaultCaFile() : caFile;
    if (!trust.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, trust.c_str());
    }
}

std::string CurlSupport::describe(CURLcode code) { return curl_easy_strerror(code); }

std::string CurlSupport::urlForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    // The authority runs from after "scheme://" (or from the start, for a URL
    // without a scheme) to the path; user information ends at its last "@".
    const size_t scheme = shown.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = std::min(shown.find('/', start), shown.size());
    const size_t at = shown.rfind('@', end == 0 ? 0 : end - 1);
    if (at != std::string::npos && at >= start && at < end) {
        shown.erase(start, at + 1 - start);
    }
    return shown;
}

}  // namespace eng
