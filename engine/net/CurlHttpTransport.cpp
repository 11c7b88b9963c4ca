/*
 * Performs one blocking libcurl transfer and sorts its outcome into completed, over the size cap,
 * or failed with a message. perform sets the options, then libcurl calls onBody, onHeader and
 * onProgress from within curl_easy_perform. The three share one TransferState, which points at the
 * result being filled and at the caller's cancel flag.
 */
#include "net/CurlHttpTransport.h"

#include <cstring>

#include "net/CurlSupport.h"

namespace eng {
namespace {

// Lives on perform's stack and owns nothing; its pointers are good only while perform runs.
struct TransferState {
    HttpTransferResult* result;
    const std::atomic<bool>* cancel;
    size_t cap;  // 0 = none
    bool overCap;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t n = size * count;
    // Compares with the room left, so no sum can overflow: with a cap of 100 and 90 bytes held, a
    // chunk of 10 fits and one of 11 aborts. The body never grows past the cap, so the subtraction
    // can not wrap.
    if (state->cap > 0 && n > state->cap - state->result->body.size()) {
        state->overCap = true;
        return 0;  // aborts the transfer
    }
    state->result->body.insert(state->result->body.end(), data, data + n);
    return n;
}

// libcurl passes one header line per call, line ending included. The blank line that closes the
// headers is dropped, yet the full n is returned, since any other count makes libcurl abort.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // A new status line starts the headers of the next reply (after a redirect).
    if (line.rfind("HTTP/", 0) == 0) {
        state->result->headers.clear();
    }
    if (!line.empty()) {
        state->result->headers.push_back(line);
    }
    return n;
}

// A non-zero return aborts the transfer, so a cancel set on another thread takes effect at the
// next progress call and ends as a failed result.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    return state->cancel->load() ? 1 : 0;
}

}  // namespace

HttpTransferResult CurlHttpTransport::perform(const HttpRequest& request, const HttpTransferSettings& settings,
                                              const std::atomic<bool>& cancel) {
    CurlSupport::ensureGlobalInit();
    HttpTransferResult result;
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        result.error = "can not init curl";
        return result;
    }
    TransferState state{&result, &cancel, request.getMaxResponseSize(), false};
    char errorBuffer[CURL_ERROR_SIZE];
    // Emptied first, so that after a failure an empty buffer means libcurl left no text and
    // describe supplies it.
    errorBuffer[0] = '\0';

    CurlSupport::applyCommonOptions(handle, request.getUrl(), settings.caFile);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &state);
    // Progress calls are off by default; without this line onProgress would not run and cancel
    // would be ignored.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(settings.readTimeoutSeconds));
    if (state.cap > 0) {
        // A declared length past the cap fails before the body is read.
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(state.cap));
    }

    curl_slist* headers = nullptr;
    for (const std::string& line : request.getHeaders()) {
        // The append copies the line, but libcurl does not copy the list: it has to last until the
        // transfer is over.
        headers = curl_slist_append(headers, line.c_str());
    }
    if (headers != nullptr) {
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    }

    if (request.getRequestType() == HttpRequest::Type::POST) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.getRequestDataSize()));
        // libcurl reads the bytes during perform; the request outlives it.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.getRequestDataSize() > 0 ? request.getRequestData() : "");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    }

    CURLcode code = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
    // Tested before the code, because the abort from onBody comes back as a general write error.
    // The second test catches a declared length over the cap.
    if (state.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        markOverSizeCap(result, state.cap);
    } else if (code == CURLE_OK) {
        // Completed means that a whole reply arrived, not that it was a success: a 404 ends here
        // too, with its status in responseCode.
        result.completed = true;
    } else {
        result.completed = false;
        result.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : CurlSupport::describe(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    return result;
}

}  // namespace eng
