#pragma once
// The backend client on an HTTP client of its own, with its own worker, so
// friend records and payment reports never wait behind the shared client's
// calls and pictures. See BackendClient.

#include <memory>

#include "Platform/BackendClient.h"

namespace eng {
class HttpClient;
}

class CustomNet : public BackendClient {
public:
    // The client of the runtime configuration's network channel, made on
    // first use and kept for the run.
    static CustomNet* getInstance();
    // Ends the client and its worker, as the end of the process does: the
    // next getInstance() makes a new one of the configuration then in
    // place. Requests not yet answered are dropped unanswered.
    static void releaseInstance();

    // A client of a given channel (tests; the game uses getInstance()).
    explicit CustomNet(int channel);
    ~CustomNet() override;

private:
    explicit CustomNet(std::unique_ptr<eng::HttpClient> client, int channel);

    std::unique_ptr<eng::HttpClient> m_ownClient;
};
