#pragma once
// Set-up of the social state's tests: the player of PlayerStateFixture
// (named "ann"), the backend stand-in reached by both backend clients
// (NetManager for the game's calls, CustomNet for the friends' records),
// the in-process Java side answering the platform's social messages from
// its worker threads through the platform bridge, the language text of the
// invitation and a waiting dialog that counts what it is asked. The
// social components start as at a new start of the program; a restart is
// the record loaded again with the components made anew on it.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "Platform/CustomNet.h"
#include "Platform/PlatDispatch.h"
#include "Platform/PlatMsg.h"
#include "Platform/SDKManager.h"
#include "PlayerStateFixture.h"
#include "StandInLink.h"
#include "Vesk/Vesk_App.h"
#include "base/MainThreadQueue.h"
#include "net/FakeJavaSide.h"
#include "support/SocialTestSupport.h"

using Texts = std::vector<std::string>;

class SocialFixture : public PlayerStateFixture {
protected:
    // Tiers 1 to 6 need 0, 1, 2, 3, 5 and 10 friends and pay 100 silver,
    // 5 gold, 5 gold and 200 silver (gold only), nothing, and 20 gold.
    static constexpr const char* kTiers =
        "id,friends,silver,gold\n"
        "1,0,100,0\n"
        "2,1,0,5\n"
        "3,2,200,5\n"
        "4,3,0,0\n"
        "5,5,300,0\n"
        "6,10,0,20\n";

    void SetUp() override {
        PlayerStateFixture::SetUp();
        m_link = std::make_unique<StandInLink>(
            [this](const std::string& name, const std::string& text) { writeResource(name, text); });
        m_friendsClient = std::make_unique<CustomNet>(0);
        DataComponent::setCustomNetSender([this](const std::string& function, const std::string& body,
                                                 const DataComponent::BackendCallback& cb) {
            ENG_LOG("send %s", function.c_str());
            m_friendsClient->httpSend(function, body, [replies = m_friendReplies, cb](bool ok, const std::string& r) {
                ++*replies;
                if (cb) {
                    cb(ok, r);
                }
            });
        });
        DataComponent::setLanguageStringSource([this](const std::string& section, const std::string& key) {
            return section == "fb_share" && key == "tips" ? m_inviteText : key;
        });
        GameData::setWaitDialogHost(
            {[this](float seconds) { m_dialog.push_back("show " + std::to_string(int(seconds))); },
             [this] { m_dialog.push_back("remove"); }});
        eng::FakeJavaSide::instance().reset();
        eng::FakeJavaSide::instance().installDefaultScript();
        plat_installMessageHandler();
        plat_setAuthorized(false);
        plat_clearUserData();
        SDKManager::connectSocial();
        Vesk_App::getInstance()->m_appInfo.m_sAppName = "Orbisfall";
        state()->setUserName("ann");
        writeResource(FriendComponent::kShareRewardFile, kTiers);
        restartSocial();
        bus().clear();
        log().clear();
    }

    void TearDown() override {
        eng::FakeJavaSide::instance().waitForWorkers();
        eng::MainThreadQueue::instance().runPending();
        SDKManager::disconnectSocial();
        plat_removeMessageHandler();
        eng::FakeJavaSide::instance().reset();
        GameData::setWaitDialogHost({});
        DataComponent::setLanguageStringSource(nullptr);
        DataComponent::setCustomNetSender(nullptr);
        m_friendsClient.reset();
        m_link.reset();
        FBComponent::getInstance()->reset();
        FriendComponent::getInstance()->reload();
        Vesk_App::releaseInstance();
        PlayerStateFixture::TearDown();
    }

    // The social components as a new start of the program finds them, on
    // the saved record and the stored settings.
    void restartSocial() {
        FBComponent::getInstance()->reset();
        FriendComponent::getInstance()->reload();
    }
    // A new start: the record written, then read back.
    void restart() {
        state()->flushUserData();
        state()->loadLocalUserData();
        restartSocial();
    }

    // The platform's list; the records are the caller's.
    struct PlatformList {
        std::vector<std::unique_ptr<SocialUserData>> owned;
        std::vector<SocialUserData*> list;
        PlatformList() = default;
        PlatformList(std::initializer_list<SocialUserData> users) {
            for (const SocialUserData& user : users) {
                owned.push_back(std::make_unique<SocialUserData>(user));
                list.push_back(owned.back().get());
            }
        }
    };
    static std::string friendReply(const std::string& fbId, const std::string& name, const std::string& records) {
        return orbis::test::friendReply(fbId, name, records);
    }
    // Friends answered at once by a backend of the test's own: social id,
    // display name, game user name and records for each.
    struct Known {
        std::string fbId;
        std::string name;
        std::string userName;
        std::string records;
    };
    void knownFriends(const std::vector<Known>& known) {
        std::vector<orbis::test::FriendRecords> records;
        PlatformList platform;
        for (const Known& k : known) {
            records.push_back({k.fbId, k.userName, k.records});
            platform.owned.push_back(std::make_unique<SocialUserData>(k.fbId, k.name, "https://p/" + k.fbId));
            platform.list.push_back(platform.owned.back().get());
        }
        orbis::test::answerFriendRecords(records);
        friends()->initFriendList(platform.list, true);
    }
    static FBComponent* fb() { return FBComponent::getInstance(); }
    static FriendComponent* friends() { return FriendComponent::getInstance(); }
    StandInLink& link() { return *m_link; }
    BackendStandIn& backend() { return m_link->backend(); }

    void script(const std::string& function, const std::string& body, int status = 200) {
        BackendStandIn::Step step;
        step.status = status;
        step.body = body;
        backend().script(function, step);
    }
    Texts bodiesOf(const std::string& function) const { return m_link->bodiesOf(function); }
    // Hands what the Java side's workers answered to the main thread and
    // runs it.
    static void settle() {
        eng::FakeJavaSide::instance().waitForWorkers();
        eng::MainThreadQueue::instance().runPending();
    }
    // Runs the main thread's queue (the Java side's answers, the backend
    // replies) until `done`.
    static bool waitFor(const std::function<bool()>& done) {
        return nettest::pumpUntil(
            [&] {
                eng::FakeJavaSide::instance().waitForWorkers();
                return done();
            },
            20000);
    }
    // Until `count` replies in all came back to the game's client, or to
    // the friends' client.
    bool waitForReplies(size_t count) const { return m_link->waitForReplies(count); }
    bool waitForFriendReplies(size_t count) const {
        return waitFor([this, count] { return *m_friendReplies >= count; });
    }
    // The friends' texts "user name|social id|name|records" in list order.
    static Texts friendTexts(const std::vector<Friend*>& list) {
        Texts texts;
        for (const Friend* f : list) {
            std::string records = f->m_pFriendData ? std::to_string(f->m_pFriendData->m_vCheckpoints.size()) : "-";
            texts.push_back(f->m_sUserName + "|" + f->m_sFBId + "|" + f->m_sName + "|" + records);
        }
        return texts;
    }
    std::vector<std::string> postsOf(const std::string& name) {
        std::vector<std::string> payloads;
        for (const RecordingBus::Post& post : bus().postsOf(name)) {
            payloads.push_back(post.payload + (post.immediate ? "" : " (next tick)"));
        }
        return payloads;
    }

    std::string m_inviteText = "Play %gameName% with me! %gameName% is fun.";
    std::vector<std::string> m_dialog;

private:
    std::unique_ptr<StandInLink> m_link;
    std::unique_ptr<CustomNet> m_friendsClient;
    std::shared_ptr<size_t> m_friendReplies = std::make_shared<size_t>(0);
};
