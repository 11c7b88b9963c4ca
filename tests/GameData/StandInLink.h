#pragma once
// The game state's backend requests sent to a backend stand-in of its own
// (over HTTPS on 127.0.0.1) through a backend client of channel 0, and the
// login's device identifier "device-7". Every request is logged as
// "send <function>" when it leaves, so a test can read the order of the
// start-up steps in the log.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BackendStandIn.h"
#include "GameData/DataComponent.h"
#include "GameData/GameData.h"
#include "NetTestSupport.h"
#include "Platform/DeploymentSettings.h"
#include "Platform/NetManager.h"
#include "base/Log.h"

class StandInLink {
public:
    using ResourceWriter = std::function<void(const std::string& name, const std::string& text)>;

    static constexpr const char* kDevice = "device-7";

    // With `reachable` false the channel names no backend: every request
    // fails at once.
    explicit StandInLink(const ResourceWriter& writeResource, bool reachable = true) : m_writeResource(writeResource) {
        EXPECT_TRUE(m_backend.start());
        writeResource(DeploymentSettings::kFileName,
                      reachable ? deploymentJson(m_backend.host(), m_backend.host()) : std::string("{}"));
        DeploymentSettings::getInstance()->reload();
        m_client = std::make_unique<NetManager>(0);
        DataComponent::setBackendSender(
            [this](const std::string& function, const std::string& body, const DataComponent::BackendCallback& cb) {
                ENG_LOG("send %s", function.c_str());
                // A reply may come after this link has gone: it counts in
                // a share of its own.
                m_client->httpSend(function, body, [replies = m_replies, cb](bool ok, const std::string& reply) {
                    ++*replies;
                    if (cb) {
                        cb(ok, reply);
                    }
                });
            });
        GameData::setDeviceIdSource([] { return std::string(kDevice); });
    }
    // Leaves no backend behind: no sender, and the channel's settings
    // empty again.
    ~StandInLink() {
        DataComponent::setBackendSender(nullptr);
        GameData::setDeviceIdSource(nullptr);
        m_writeResource(DeploymentSettings::kFileName, "{}");
        DeploymentSettings::getInstance()->reload();
    }

    BackendStandIn& backend() { return m_backend; }
    StandInLink(const StandInLink&) = delete;
    StandInLink& operator=(const StandInLink&) = delete;

    // Runs the main-thread queue until `count` replies in all have come
    // back.
    bool waitForReplies(size_t count) const {
        return nettest::pumpUntil([this, count] { return *m_replies >= count; }, 20000);
    }
    size_t replies() const { return *m_replies; }

    // The bodies the stand-in received for a function, in order.
    std::vector<std::string> bodiesOf(const std::string& function) const {
        std::vector<std::string> bodies;
        for (const BackendStandIn::Request& request : m_backend.requests()) {
            if (request.path == "/2.0/functions/" + function) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }

private:
    ResourceWriter m_writeResource;
    BackendStandIn m_backend;
    std::unique_ptr<NetManager> m_client;
    std::shared_ptr<size_t> m_replies = std::make_shared<size_t>(0);
};
