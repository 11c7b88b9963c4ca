/*
 * Fills caller-owned structures with a channel's connection settings and with the product ids of
 * the coin packs. The connection part combines fixed text with the host and keys from
 * DeploymentSettings.
 */
#include "Platform/BaseDefine.h"

#include "Platform/DeploymentSettings.h"
#include "base/Log.h"

// Returns false with config untouched for a channel other than 0, 10 or 11, or one with incomplete
// settings.
bool BaseDefine::getNetConfig(int channel, NetConfig& config) {
    ENG_LOG("渠道ID=,%d", channel);
    if (channel != 0 && channel != 10 && channel != 11) {
        return false;
    }
    const DeploymentSettings::Channel settings = DeploymentSettings::getInstance()->getChannel(channel);
    if (!settings.complete()) {
        ENG_LOG("no backend settings for channel %d: it runs without a backend", channel);
        return false;
    }
    // Channels 10 and 11 put a blank after the colon of the id and key lines.
    const std::string colon = channel == 0 ? ":" : ": ";
    // Ends in a slash because httpSend appends the bare function name.
    config.m_sUrl = "https://" + settings.host + "/2.0/functions/";
    config.m_sContentType = "Content-Type:application/json";
    config.m_sAppId = "X-ZRB-AppId" + colon + settings.appId;
    config.m_sApiKey = "X-ZRB-APIKey" + colon + settings.apiKey;
    config.m_sUserAgent = "http_user_agent:Orbisfall";
    return true;
}

// The ids are the same whatever number is passed.
void BaseDefine::getPayProductId(int /*unused*/, PayProduct& product) {
    product.m_sHandOfCoins = "com.tessaly.plumvale.handofcoins";
    product.m_sPileOfCoins = "com.tessaly.plumvale.pileofcoins";
    product.m_sBagOfCoins = "com.tessaly.plumvale.bagofcoins";
    product.m_sSackOfCoins = "com.tessaly.plumvale.sackofcoins";
    product.m_sBoxOfCoins = "com.tessaly.plumvale.boxofcoins";
}
