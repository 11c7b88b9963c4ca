#include "net/CurlSupport.h"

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

void CurlSupport::applyCommonOptions(CURL* handle, const std::string& caFile) {
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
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
    size_t cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut);
}

}  // namespace eng
