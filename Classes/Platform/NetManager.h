#pragma once
// The backend client on the engine's shared HTTP client, which the remote
// pictures also use: calls wait behind picture downloads and the other way
// round, one request at a time in send order. See BackendClient.

#include <string>

#include "Platform/BackendClient.h"

class NetManager : public BackendClient {
public:
    // The client of the runtime configuration's network channel ("NetChannelID"),
    // made on first use and kept for the run; load the configuration first.
    static NetManager* getInstance();
    // Ends the client, as the end of the process does: the next
    // getInstance() makes a new one of the configuration then in place.
    // Requests already sent stay with the shared HTTP client and still
    // answer.
    static void releaseInstance();

    // A client of a given channel (tests; the game uses getInstance()).
    explicit NetManager(int channel);

    // The whole base URL (scheme and path included), for the platform's
    // host lookup.
    std::string getServerHostName() const { return getNetConfig().m_sUrl; }
};
