#include "Platform/CustomNet.h"

#include <utility>

#include "net/HttpClient.h"

namespace {

// Left to the end of the process unless released: its worker is not
// joined while the process's other statics go away.
CustomNet* s_instance = nullptr;

}  // namespace

CustomNet* CustomNet::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new CustomNet(configuredChannel());
    }
    return s_instance;
}

void CustomNet::releaseInstance() {
    delete s_instance;
    s_instance = nullptr;
}

CustomNet::CustomNet(int channel) : CustomNet(eng::HttpClient::create(), channel) {}

CustomNet::CustomNet(std::unique_ptr<eng::HttpClient> client, int channel)
    : BackendClient(client.get(), channel), m_ownClient(std::move(client)) {}

CustomNet::~CustomNet() = default;
