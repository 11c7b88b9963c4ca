/*
 * Makes the backend client of the configured channel on first use, on the HTTP client shared with
 * the engine, and hands out that one instance until it is released.
 */
#include "Platform/NetManager.h"

#include "base/Log.h"
#include "net/HttpClient.h"

namespace {

// Kept to the end of the process unless released.
NetManager* s_instance = nullptr;

}  // namespace

NetManager* NetManager::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new NetManager(configuredChannel());
    }
    return s_instance;
}

void NetManager::releaseInstance() {
    delete s_instance;
    s_instance = nullptr;
}

NetManager::NetManager(int channel) : BackendClient(eng::HttpClient::getInstance(), channel) {
    ENG_LOG("通信地址:%s", getNetConfig().m_sUrl.c_str());
}
