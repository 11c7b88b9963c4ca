#include "Platform/NetManager.h"

#include "base/Log.h"
#include "net/HttpClient.h"

NetManager* NetManager::getInstance() {
    static NetManager* s_instance = new NetManager(configuredChannel());
    return s_instance;
}

NetManager::NetManager(int channel) : BackendClient(eng::HttpClient::getInstance(), channel) {
    ENG_LOG("通信地址:%s", getNetConfig().m_sUrl.c_str());
}
