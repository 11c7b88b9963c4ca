/*
 * Turns a backend call into one HTTP request and its reply into one call of the caller's callback.
 * The constructor fills the channel's settings, which httpSend then reads to decide whether to
 * send at all and to build the URL and headers. The callback travels as the request's user data,
 * where the static completion picks it up, so the two halves share the request and not the client
 * object.
 */
#include "Platform/BackendClient.h"

#include <memory>

#include "Platform/BaseDefine.h"
#include "Vesk/Abs_Vesk_GameModel.h"
#include "Vesk/Vesk_App.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

// The result of getNetConfig is not kept: on failure m_config stays as constructed, and httpSend
// asks hasBackend before each call.
BackendClient::BackendClient(eng::HttpClient* client, int channel) : m_client(client) {
    BaseDefine::getNetConfig(channel, m_config);
}

BackendClient::~BackendClient() = default;

// The fallback -1 is none of the channels getNetConfig accepts, so the settings stay unfilled.
int BackendClient::configuredChannel() {
    Vesk_App* app = Vesk_App::getInstance();
    Abs_Vesk_GameModel* model = app != nullptr ? app->getModel() : nullptr;
    if (model == nullptr) {
        ENG_LOG("backend client made before the runtime configuration: no backend");
        return -1;
    }
    return model->m_nNetChannelID;
}

void BackendClient::httpSend(const std::string& function, const std::string& body, const Callback& callback) {
    if (!m_config.hasBackend()) {
        if (callback) {
            callback(false, std::string());
        }
        return;
    }
    auto* request = new eng::HttpRequest();
    request->setRequestType(eng::HttpRequest::Type::POST);
    request->setUrl(m_config.m_sUrl + function);
    // The request carries its own copy of the callback; the completion
    // lambda owns it, so it goes with the request.
    auto copy = std::make_shared<Callback>(callback);
    request->setUserData(copy.get());
    request->setResponseCallback(
        [copy](eng::HttpClient* client, eng::HttpResponse* response) { onHttpRequestCompleted(client, response); });
    request->setHeaders({m_config.m_sContentType, m_config.m_sAppId, m_config.m_sApiKey, m_config.m_sUserAgent});
    request->setMaxResponseSize(kMaxReplyBytes);
    if (eng::Utf8::isWellFormed(body)) {
        request->setRequestData(body.data(), body.size());
    } else {
        ENG_LOG_WARN("the body of \"%s\" holds bytes that are not UTF-8: they are sent as U+FFFD", function.c_str());
        const std::string sent = eng::Utf8::wellFormed(body);
        request->setRequestData(sent.data(), sent.size());
    }
    m_client->setTimeoutForConnect(kTimeoutSeconds);
    m_client->setTimeoutForRead(kTimeoutSeconds);
    m_client->send(request);
    // Gives up the reference held since new; the request must not be touched here afterwards.
    request->release();
}

void BackendClient::onHttpRequestCompleted(eng::HttpClient* /*client*/, eng::HttpResponse* response) {
    if (response == nullptr) {
        return;
    }
    const long code = response->getResponseCode();
    ENG_LOG("response code: %ld", code);
    eng::HttpRequest* request = response->getHttpRequest();
    const auto* callback = request != nullptr ? static_cast<const Callback*>(request->getUserData()) : nullptr;
    // Both tests must hold: a completed transfer with status 204 takes the failure path below.
    if (response->isSucceed() && code == 200) {
        if (callback != nullptr && *callback) {
            const std::vector<char>& data = response->responseData();
            (*callback)(true, std::string(data.begin(), data.end()));
        }
        return;
    }
    ENG_LOG("response failed，error buffer: %s", response->getErrorBuffer());
    // A non-null callback implies a non-null request, because it was read from it. The body handed
    // back is the one sent, so it carries any U+FFFD replacements.
    if (callback != nullptr && *callback) {
        (*callback)(false, std::string(request->getRequestData(), request->getRequestDataSize()));
    }
}
