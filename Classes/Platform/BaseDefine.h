#pragma once
// The game's fixed definitions: the backend settings of a network channel
// and the store product ids of the gold packs.

#include "Platform/NetConfig.h"
#include "Platform/PayProduct.h"

class BaseDefine {
public:
    BaseDefine() = delete;

    // Channels 0, 10 and 11 have a backend: with its deployment settings
    // complete, fills all five fields and answers true. Any other channel,
    // or one whose settings are missing (one log line naming the channel),
    // leaves the record unchanged and answers false.
    static bool getNetConfig(int channel, NetConfig& config);
    // The five product ids; the argument is not used.
    static void getPayProductId(int unused, PayProduct& product);
};
