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

    // The URL, http and https only, no signals, certificate and host-name
    // verification, and the trust store (`caFile`, else the default one).
    // A redirect (for a transfer that follows them) may keep or raise the
    // scheme, never lower it: after an https URL only https is followed, so
    // header lines never go out in clear.
    static void applyCommonOptions(CURL* handle, const std::string& url, const std::string& caFile);

    // The libcurl message of a result code.
    static std::string describe(CURLcode code);

    // The URL's scheme, host and path only, for log lines: no user
    // information ("user:password@"), port, query or fragment (a query may
    // carry a key or a token). Control bytes are written as %XX, so a URL
    // cannot break a log line.
    static std::string urlForLog(const std::string& url);
};

}  // namespace eng
