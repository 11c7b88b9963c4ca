#pragma once
// The backend settings of one network channel: the base URL and four
// complete header lines. All empty when the channel has no backend; an
// empty content type is the sign both backend clients test.

#include <string>

class NetConfig {
public:
    std::string m_sUrl;          // https://<host>/2.0/functions/
    std::string m_sContentType;  // "Content-Type:application/json"
    std::string m_sAppId;        // "X-ZRB-AppId:" + id (a blank after the colon on channels 10 and 11)
    std::string m_sApiKey;       // "X-ZRB-APIKey:" + key (likewise)
    std::string m_sUserAgent;    // "http_user_agent:Orbisfall"

    bool hasBackend() const { return !m_sContentType.empty(); }
};
