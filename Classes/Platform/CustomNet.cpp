#include "Platform/CustomNet.h"

#include <utility>

#include "net/HttpClient.h"

CustomNet* CustomNet::getInstance() {
    static CustomNet* s_instance = new CustomNet(configuredChannel());
    return s_instance;
}

CustomNet::CustomNet(int channel) : CustomNet(eng::HttpClient::create(), channel) {}

CustomNet::CustomNet(std::unique_ptr<eng::HttpClient> client, int channel)
    : BackendClient(client.get(), channel), m_ownClient(std::move(client)) {}

CustomNet::~CustomNet() = default;
