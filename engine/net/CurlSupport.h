#pragma once
// Settings every libcurl transfer of the engine shares: one global init,
// http/https only, no signals, peer and host verification always on.

#include <curl/curl.h>

#include <string>

namespace eng {

class CurlSupport {
public:
    // Thread-safe; runs curl_global_init once per process.
    static void ensureGlobalInit();

    // Trust store used when a transfer names none (empty = the system's).
    static void setDefaultCaFile(const std::string& path);
    static std::string defaultCaFile();

    // http and https only, redirects limited to them, no signals,
    // certificate and host-name verification, and the trust store
    // (`caFile`, else the default one).
    static void applyCommonOptions(CURL* handle, const std::string& caFile);

    // The libcurl message of a result code.
    static std::string describe(CURLcode code);

    // The URL without its query and fragment, for log lines (a query may
    // carry a key).
    static std::string urlForLog(const std::string& url);
};

}  // namespace eng
