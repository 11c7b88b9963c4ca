#pragma once
// The framework's general network module: HTTP GET and POST on the
// engine's shared HTTP client with an optional cipher envelope around the
// request and reply bodies, and file downloads on worker threads of their
// own whose reports come back on the main thread. The game's backend calls
// use NetManager and CustomNet instead.
//
// The envelope needs a key (Http_setCrytionKey, a setting the application
// supplies; empty switches the envelope off): mode 0 none, 1 the bare
// Base64 cipher text, any other mode {"data":"<cipher text>"}. A reply
// that is not in the envelope's form, or does not decipher, reaches the
// callback as (false, "").
//
// Downloads go through the engine's file download (libcurl; aborted when
// less than 1 byte per second arrives for 5 s; redirects not followed):
// the file is written only for a complete transfer with a 2xx status, so a
// failed download leaves nothing behind. The result code is 0, libcurl's
// code of the failed transfer, or 22 for an error status.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "object/Ref.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class Vesk_Network {
public:
    struct Request_Info {
        std::string m_sUrl;  // the request path is appended
        // Whole header lines; empty entries are not sent.
        std::vector<std::string> m_vHeaders = std::vector<std::string>(4);
        int32_t m_nConnectTimeout = 0;  // seconds; 0 or less keeps the client's
        int32_t m_nReadTimeout = 0;     // likewise
        bool m_bImmediate = false;      // the client's immediate send instead of its queue
        uint8_t m_nEnvelope = 0;
    };

    struct Download_Info {
        std::string m_sUrl;
        std::string m_sPath;
    };

    // (ok, body, the request's tag)
    using HttpCallback = std::function<void(bool ok, const std::string& body, const std::string& tag)>;
    using ProgressCallback = std::function<void(int tag, double received, double expected)>;
    using ResultCallback = std::function<void(int tag, int code)>;

    // One running download; holds one reference for the whole transfer and
    // is released on the main thread once the transfer has been reported.
    class Downloading_Info : public eng::Ref {
    public:
        Downloading_Info(ProgressCallback progress, ResultCallback result, int tag, Download_Info info);

        // Starts the worker thread and detaches it.
        void onDownload();
        // The worker's body.
        void doDownload();
        // Hand reports to the main thread.
        void onProgress(double received, double expected);
        void onComplete();
        void onError(int code);
        // Main thread: drops the transfer's reference.
        void doRelease();

        ProgressCallback m_cbProgress;
        ResultCallback m_cbResult;
        int32_t m_nTag = 0;
        int32_t m_nResult = 0;
        double m_fExpected = 0.0;  // written on the worker only
        double m_fReceived = 0.0;
        Download_Info m_info;
    };

    Vesk_Network() = delete;

    // Keeps the first 32 characters.
    static void Http_setCrytionKey(const std::string& key);
    static std::string Http_encryption(const std::string& text, int mode);
    // "" when the text is not in the envelope's form or does not decipher.
    static std::string Http_decryption(const std::string& text, int mode);

    static void Http_get(const Request_Info& info, const std::string& path, const std::string& data,
                         const HttpCallback& callback, const std::string& tag);
    static void Http_post(const Request_Info& info, const std::string& path, const std::string& data,
                          const HttpCallback& callback, const std::string& tag);
    // Main thread. A completed transfer succeeds whatever its status.
    static void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response,
                                       const HttpCallback& callback, int mode);

    // Starts one download; true when it was started. A path that cannot be
    // created reports nothing.
    static bool Http_download(const Download_Info& info, const ResultCallback& result, const ProgressCallback& progress,
                              int tag);
    // The transfer's progress hook (worker thread): reports a change of the
    // received count; always 0, so progress never aborts a transfer.
    static int Http_download_progressFunc(Downloading_Info* download, double expected, double received);
};
