/*
 * Fetches a URL into a temporary file and renames it onto the target once the transfer, the disk
 * writes and the HTTP status have all been found good. run() does the whole job on the calling
 * thread, with libcurl calling back for each chunk and for progress through a Transfer on its
 * stack. start() wraps run() in a detached thread and posts the reports to MainThreadQueue. Two
 * downloads to the same path must not overlap, since they would share one temporary file.
 */
#include "net/FileDownload.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/CurlSupport.h"

namespace eng {
namespace {

// State shared by run() and the two libcurl callbacks. lastReceived starts at -1 so that a first
// count of 0 is still reported.
struct Transfer {
    FILE* file = nullptr;
    bool writeFailed = false;
    const FileDownload::Progress* progress = nullptr;
    curl_off_t lastReceived = -1;
};

size_t writeChunk(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (transfer->file == nullptr) {
        return 0;  // no file: abort the transfer
    }
    // Returning a count other than the one given makes libcurl stop with CURLE_WRITE_ERROR, so a
    // full disk ends the transfer at once.
    if (std::fwrite(data, 1, n, transfer->file) != n) {
        transfer->writeFailed = true;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->progress == nullptr || !*transfer->progress) {
        return 0;
    }
    // libcurl calls this repeatedly, also while nothing arrives; only a changed count is passed
    // on. The return value must stay 0, as another value can abort the transfer.
    if (received != transfer->lastReceived) {
        transfer->lastReceived = received;
        (*transfer->progress)(static_cast<double>(received), static_cast<double>(expected));
    }
    return 0;
}

bool isHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

FileDownloadResult FileDownload::run(const Options& options, const Progress& progress) {
    CurlSupport::ensureGlobalInit();
    FileDownloadResult result;
    const std::string temp = temporaryPath(options.path);

    Transfer transfer;
    transfer.progress = &progress;
    // "wb" empties a file left by an earlier run, so a download starts from the first byte and is
    // not resumed.
    transfer.file = std::fopen(temp.c_str(), "wb");
    if (transfer.file == nullptr) {
        Log::write(LogLevel::Error, "net", "can not create file %s", temp.c_str());
        result.status = FileDownloadResult::Status::CannotCreateFile;
        result.error = "can not create file " + temp;
        return result;
    }

    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        Log::write(LogLevel::Error, "net", "can not init curl");
        std::fclose(transfer.file);
        std::remove(temp.c_str());
        result.status = FileDownloadResult::Status::TransferFailed;
        result.curlCode = CURLE_FAILED_INIT;
        result.error = "can not init curl";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE];
    // libcurl may leave the buffer untouched on an error, so an empty first byte later means that
    // the text of the result code is used instead.
    errorBuffer[0] = '\0';
    CurlSupport::applyCommonOptions(handle, options.url, options.caFile);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default in libcurl; without this line onProgress would not run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // With the default options, less than 1 byte per second for 5 seconds ends the transfer with a
    // timeout error.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedLimit);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, options.lowSpeedTime);
    if (options.connectTimeoutSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutSeconds));
    }
    if (options.totalTimeoutSeconds > 0) {
        curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(options.totalTimeoutSeconds));
    }

    CURLcode code = curl_easy_perform(handle);
    // Must come before the cleanup, which frees the handle holding the status.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(handle);
    result.curlCode = static_cast<int>(code);

    // fflush hands the stdio buffer to the system and fsync then puts it on disk, so the order
    // matters. Doing both before the rename keeps the target name from pointing at data that is
    // not yet stored.
    bool flushed = std::fflush(transfer.file) == 0 && fsync(fileno(transfer.file)) == 0;
    // Kept apart from the flush result so the file is closed even when flushing failed. fclose can
    // itself report a late write error.
    bool closed = std::fclose(transfer.file) == 0;
    transfer.file = nullptr;

    // Transport and disk errors are judged before the status: a 404 whose body arrived whole is an
    // HttpError, while one cut off midway is a TransferFailed.
    if (code != CURLE_OK || transfer.writeFailed || !flushed || !closed) {
        result.status = FileDownloadResult::Status::TransferFailed;
        result.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : CurlSupport::describe(code);
        if (code == CURLE_OK) {
            // The transfer itself went well and the disk did not, so the code 0 is replaced;
            // otherwise the result would pair a failure with a success code.
            result.curlCode = CURLE_WRITE_ERROR;
            result.error = "can not write file " + temp;
        }
    } else if (isHttpUrl(options.url) && (result.httpStatus < 200 || result.httpStatus > 299)) {
        result.status = FileDownloadResult::Status::HttpError;
        result.error = "http status " + std::to_string(result.httpStatus);
    } else if (std::rename(temp.c_str(), options.path.c_str()) != 0) {
        result.status = FileDownloadResult::Status::CannotCreateFile;
        result.curlCode = CURLE_WRITE_ERROR;
        result.error = "can not rename " + temp + " to " + options.path;
    } else {
        result.status = FileDownloadResult::Status::Ok;
        // The rename has used up the temporary file, so this path leaves before the removal below.
        return result;
    }
    // Each failure after the transfer ends here, a failed rename included.
    std::remove(temp.c_str());
    Log::write(LogLevel::Warn, "net", "download of %s failed: %s", options.path.c_str(), result.error.c_str());
    return result;
}

void FileDownload::start(const Options& options, Progress progress, Finished finished) {
    // Shared, because each posted report needs the callback and may run after the worker has
    // ended; the last holder frees it.
    auto onMain = std::make_shared<Progress>(std::move(progress));
    const MainThreadQueue::Ticket work = MainThreadQueue::instance().beginWork();
    // The thread is never joined, so everything it uses is captured by value and nothing refers to
    // the caller's stack.
    std::thread([options, onMain, finished = std::move(finished), work] {
        const MainThreadQueue::WorkScope scope(work);
        // Stays empty when no progress was asked for, and onProgress then returns without posting
        // anything.
        Progress toMain;
        if (*onMain) {
            toMain = [onMain](double received, double expected) {
                MainThreadQueue::instance().post([onMain, received, expected] { (*onMain)(received, expected); });
            };
        }
        // run() has returned before the final report is posted, so no progress report can be
        // queued behind it.
        FileDownloadResult result = run(options, toMain);
        MainThreadQueue::instance().post([finished, result] {
            if (finished) {
                finished(result);
            }
        });
    }).detach();
}

}  // namespace eng
