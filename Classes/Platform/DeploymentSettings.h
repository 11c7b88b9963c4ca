#pragma once
// The settings a deployment supplies and the tree does not hold: the
// backend's two service hosts, each channel's application id and API key,
// and the support mail address. They are read from "deployment.json",
// found through the search paths like the other configuration files
// (Resources/deployment.sample.json shows its form):
//
//   {"backend": {"firstHost": "host[:port]",     channel 0
//                "secondHost": "host[:port]",    channels 10 and 11
//                "channels": {"0": {"appId": "..", "apiKey": ".."}, "10": {..}, "11": {..}}},
//    "supportAddress": "support@..."}
//
// A value holding a control character is refused (it could split a
// header line) and counts as missing. No value is ever logged.

#include <map>
#include <string>

class DeploymentSettings {
public:
    static const char* const kFileName;

    // What one backend channel needs; complete when none is empty.
    struct Channel {
        std::string host;
        std::string appId;
        std::string apiKey;
        bool complete() const { return !host.empty() && !appId.empty() && !apiKey.empty(); }
    };

    // Read on first use.
    static DeploymentSettings* getInstance();
    // Forgets the settings, as the end of the process does: the next
    // getInstance() reads the file again, through the search paths then in
    // place.
    static void releaseInstance();

    DeploymentSettings(const DeploymentSettings&) = delete;
    DeploymentSettings& operator=(const DeploymentSettings&) = delete;

    // Reads the file again (a new deployment, or a test's own file).
    void reload();

    // The settings of channel 0, 10 or 11 (empty texts for what is missing;
    // all empty for any other channel).
    Channel getChannel(int channel) const;
    const std::string& getSupportAddress() const { return m_sSupportAddress; }

private:
    DeploymentSettings();

    std::map<int, Channel> m_mChannels;
    std::string m_sSupportAddress;
};
