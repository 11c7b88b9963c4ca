// Vesk_Network: file downloads.

#include "Vesk/Vesk_Network.h"

#include <curl/curl.h>

#include <thread>
#include <utility>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "net/FileDownload.h"

namespace {

constexpr int kHttpErrorCode = CURLE_HTTP_RETURNED_ERROR;  // 22

}  // namespace

Vesk_Network::Downloading_Info::Downloading_Info(ProgressCallback progress, ResultCallback result, int tag,
                                                 Download_Info info)
    : m_cbProgress(std::move(progress)), m_cbResult(std::move(result)), m_nTag(tag), m_info(std::move(info)) {}

// A true result means the transfer was started, not that it finished; the outcome arrives later
// through the result callback.
bool Vesk_Network::Http_download(const Download_Info& info, const ResultCallback& result,
                                 const ProgressCallback& progress, int tag) {
    // Created with the one reference the transfer holds.
    auto* download = new Downloading_Info(progress, result, tag, info);
    // From here the object frees itself through doRelease, so the pointer must not be used after
    // this call.
    download->onDownload();
    return true;
}

// Runs on the download thread. Only a changed byte count is posted: received values 0, 4096, 4096,
// 8192 post nothing for the second 4096, which keeps repeated reports off the main queue.
int Vesk_Network::Http_download_progressFunc(Downloading_Info* download, double expected, double received) {
    if (download == nullptr || !download->m_cbProgress) {
        return 0;
    }
    download->m_fExpected = expected;
    if (received != download->m_fReceived) {
        download->m_fReceived = received;
        download->onProgress(received, expected);
    }
    return 0;
}

void Vesk_Network::Downloading_Info::onDownload() {
    // The ticket is taken on the calling thread, before the worker exists. The detached thread
    // cannot be joined, and its raw this stays valid because only doRelease gives up the creation
    // reference.
    const eng::MainThreadQueue::Ticket work = eng::MainThreadQueue::instance().beginWork();
    std::thread([this, work] {
        const eng::MainThreadQueue::WorkScope scope(work);
        doDownload();
    }).detach();
}

void Vesk_Network::Downloading_Info::doDownload() {
    eng::FileDownload::Options options;
    options.url = m_info.m_sUrl;
    options.path = m_info.m_sPath;
    options.lowSpeedLimit = 1;
    options.lowSpeedTime = 5;
    const eng::FileDownloadResult result = eng::FileDownload::run(
        options, [this](double received, double expected) { Http_download_progressFunc(this, expected, received); });
    if (result.status == eng::FileDownloadResult::Status::CannotCreateFile && result.curlCode == 0) {
        ENG_LOG("can not create file %s", m_info.m_sPath.c_str());
        // This path ends with the release alone; the result callback is not called.
        eng::MainThreadQueue::instance().post([this] { doRelease(); });
        return;
    }
    if (result.ok()) {
        onComplete();
    } else {
        // All HTTP error statuses are folded into one code here, so the callback sees 22 and not
        // the status itself.
        onError(result.status == eng::FileDownloadResult::Status::HttpError ? kHttpErrorCode : result.curlCode);
    }
}

void Vesk_Network::Downloading_Info::onProgress(double received, double expected) {
    // The two numbers are captured by value because the worker goes on changing the fields while
    // the closure waits.
    eng::MainThreadQueue::instance().post([this, received, expected] {
        if (m_cbProgress) {
            m_cbProgress(m_nTag, received, expected);
        }
    });
}

void Vesk_Network::Downloading_Info::onComplete() { onError(0); }

// Ends both outcomes, with code 0 for success. The release comes last because it may delete the
// object, and with it the callback and tag used just above.
void Vesk_Network::Downloading_Info::onError(int code) {
    eng::MainThreadQueue::instance().post([this, code] {
        m_nResult = code;
        if (m_cbResult) {
            m_cbResult(m_nTag, code);
        }
        doRelease();
    });
}

void Vesk_Network::Downloading_Info::doRelease() { release(); }
