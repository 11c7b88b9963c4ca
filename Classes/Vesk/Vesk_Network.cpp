/*
 * Sends GET and POST requests with an optional cipher envelope and hands the opened reply to the
 * caller's callback. Both verbs go through s_send(), which wraps the body with Http_encryption()
 * and captures callback and mode, so onHttpRequestCompleted() opens the reply in the mode the
 * request used. The key is shared static state, read when sending and again when the reply
 * arrives, so it must be set before the first request and stay the same while one is pending.
 */
#include "Vesk/Vesk_Network.h"

#include "Platform/PlatJsonWriter.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"
#include "net/HttpClient.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace {

constexpr size_t kMaxKeyLength = 32;
// s_open() compares these two markers byte for byte, so a reply with a space after the colon is
// refused although it is valid JSON.
const std::string kEnvelopeOpen = "{\"data\":\"";
const std::string kEnvelopeClose = "\"}";

std::string s_sKey;

// Deciphers Base64 cipher text; false when it is not what the cipher makes
// of some text (the cipher is deterministic, so that text enciphers back to
// the same cipher text).
bool s_decipher(const std::string& cipherText, std::string* plain) {
    if (cipherText.empty()) {
        return false;
    }
    *plain = Vesk_Helper::AES256_decryptFromBase64WithKey(cipherText, s_sKey);
    // On false, *plain still holds the attempted text, so callers must go by the return value.
    return Vesk_Helper::AES256_encryptToBase64WithKey(*plain, s_sKey) == cipherText;
}

// The reply body out of its envelope; false when it is not in it.
bool s_open(const std::string& text, int mode, std::string* body) {
    // Without a key the text passes unchanged in every mode, which mirrors what Http_encryption()
    // does on the way out.
    if (mode == 0 || s_sKey.empty()) {
        *body = text;
        return true;
    }
    if (mode == 1) {
        return s_decipher(text, body);
    }
    // The markers take 9 + 2 = 11 characters. Testing the length first keeps the unsigned
    // subtractions below from wrapping. For {"data":"QUJD"}, 15 characters long, the cut starts at
    // 9 and takes 15 - 11 = 4 characters, "QUJD".
    const size_t wrapping = kEnvelopeOpen.size() + kEnvelopeClose.size();
    if (text.size() < wrapping || text.compare(0, kEnvelopeOpen.size(), kEnvelopeOpen) != 0 ||
        text.compare(text.size() - kEnvelopeClose.size(), kEnvelopeClose.size(), kEnvelopeClose) != 0) {
        return false;
    }
    return s_decipher(text.substr(kEnvelopeOpen.size(), text.size() - wrapping), body);
}

void s_send(eng::HttpRequest::Type type, const Vesk_Network::Request_Info& info, const std::string& path,
            const std::string& data, const Vesk_Network::HttpCallback& callback, const std::string& tag) {
    auto* request = new eng::HttpRequest();
    request->setRequestType(type);
    request->setUrl(info.m_sUrl + path);
    if (!tag.empty()) {
        request->setTag(tag);
    }
    // Mode and callback are captured by value, because the caller's info and callback may be gone
    // when the reply arrives.
    const int mode = info.m_nEnvelope;
    request->setResponseCallback([callback, mode](eng::HttpClient* client, eng::HttpResponse* response) {
        Vesk_Network::onHttpRequestCompleted(client, response, callback, mode);
    });
    std::vector<std::string> headers;
    // m_vHeaders starts out with four empty entries, so slots the caller did not fill are skipped
    // here.
    for (const std::string& line : info.m_vHeaders) {
        if (!line.empty()) {
            headers.push_back(line);
        }
    }
    request->setHeaders(headers);
    const std::string body = mode != 0 ? Vesk_Network::Http_encryption(data, mode) : data;
    request->setRequestData(body.data(), body.size());
    eng::HttpClient* client = eng::HttpClient::getInstance();
    // The time-outs go to the shared client, not to this request.
    if (info.m_nConnectTimeout > 0) {
        client->setTimeoutForConnect(info.m_nConnectTimeout);
    }
    if (info.m_nReadTimeout > 0) {
        client->setTimeoutForRead(info.m_nReadTimeout);
    }
    if (info.m_bImmediate) {
        client->sendImmediate(request);
    } else {
        client->send(request);
    }
    request->release();
}

}  // namespace

// A 40-character key loses its last 8 characters; a shorter one is kept whole.
void Vesk_Network::Http_setCrytionKey(const std::string& key) { s_sKey = key.substr(0, kMaxKeyLength); }

std::string Vesk_Network::Http_encryption(const std::string& text, int mode) {
    if (mode == 0 || s_sKey.empty()) {
        return text;
    }
    std::string cipherText = Vesk_Helper::AES256_encryptToBase64WithKey(text, s_sKey);
    if (mode == 1) {
        return cipherText;
    }
    PlatJsonWriter json;
    json.beginObject().textMember("data", cipherText).endObject();
    return json.str();
}

std::string Vesk_Network::Http_decryption(const std::string& text, int mode) {
    std::string body;
    // An empty result can mean a refused text or one whose content is empty.
    // onHttpRequestCompleted() calls s_open() directly to tell the two apart.
    return s_open(text, mode, &body) ? body : std::string();
}

void Vesk_Network::Http_get(const Request_Info& info, const std::string& path, const std::string& data,
                            const HttpCallback& callback, const std::string& tag) {
    s_send(eng::HttpRequest::Type::GET, info, path, data, callback, tag);
}

void Vesk_Network::Http_post(const Request_Info& info, const std::string& path, const std::string& data,
                             const HttpCallback& callback, const std::string& tag) {
    s_send(eng::HttpRequest::Type::POST, info, path, data, callback, tag);
}

void Vesk_Network::onHttpRequestCompleted(eng::HttpClient* /*client*/, eng::HttpResponse* response,
                                          const HttpCallback& callback, int mode) {
    // Past this test each path calls the callback exactly once.
    if (!callback || response == nullptr) {
        return;
    }
    eng::HttpRequest* request = response->getHttpRequest();
    const std::string tag = request != nullptr ? request->getTag() : std::string();
    if (!tag.empty()) {
        ENG_LOG("%s completed", tag.c_str());
    }
    ENG_LOG("response code: %ld", response->getResponseCode());
    if (!response->isSucceed()) {
        callback(false, std::string(), tag);
        return;
    }
    const std::vector<char>& data = response->responseData();
    std::string body;
    if (!s_open(std::string(data.begin(), data.end()), mode, &body)) {
        ENG_LOG("reply of %s not in its envelope", tag.c_str());
        // body may hold text from the failed attempt, so a new empty string is passed instead.
        callback(false, std::string(), tag);
        return;
    }
    callback(true, body, tag);
}
