#pragma once
// Downloads one URL into a file with libcurl. The bytes go to a temporary
// file beside the target ("<path>.part"); only a transfer that completed with
// a success status (2xx) is flushed, synced and renamed onto the target, so
// the target never holds a partial or error body. On any failure the
// temporary file is deleted and the target is left as it was.
//
// start() runs the transfer on a detached thread of its own and hands every
// report to the main thread in the order made: progress reports (only when
// the received count changed), then exactly one finished report.

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

struct FileDownloadResult {
    enum class Status {
        Ok,
        CannotCreateFile,  // the temporary file could not be opened (curlCode 0: nothing was
                           // transferred), or the rename failed (curlCode CURLE_WRITE_ERROR)
        TransferFailed,    // transport error, stall abort, truncated body, write error
        HttpError,         // the transfer completed with a status outside 200-299
    };
    Status status = Status::TransferFailed;
    int curlCode = 0;     // libcurl's result code of the transfer (0 = completed)
    long httpStatus = 0;  // 0 when no reply came
    std::string error;

    bool ok() const { return status == Status::Ok; }
};

class FileDownload {
public:
    struct Options {
        std::string url;
        std::string path;
        int connectTimeoutSeconds = 0;  // 0 = libcurl's default
        int totalTimeoutSeconds = 0;    // 0 = none
        // Abort when fewer than lowSpeedLimit bytes per second arrive for
        // lowSpeedTime seconds.
        long lowSpeedLimit = 1;
        long lowSpeedTime = 5;
        std::string caFile;  // empty = the default trust store
    };
    // (bytes received, bytes expected; 0 when unknown)
    using Progress = std::function<void(double received, double expected)>;
    using Finished = std::function<void(const FileDownloadResult&)>;

    // Runs on the calling thread; `progress` is called on it too.
    static FileDownloadResult run(const Options& options, const Progress& progress = {});

    // Detached worker; `progress` (may be empty) and `finished` run on the
    // main thread.
    static void start(const Options& options, Progress progress, Finished finished);

    static std::string temporaryPath(const std::string& path) { return path + ".part"; }
};

}  // namespace eng
