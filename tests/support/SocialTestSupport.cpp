#include "support/SocialTestSupport.h"

#include <map>
#include <memory>
#include <utility>

#include "GameData/DataComponent.h"
#include "GameData/FBComponent.h"
#include "Platform/SocialUserData.h"
#include "net/FakeJavaSide.h"

namespace orbis::test {

std::string friendReply(const std::string& fbId, const std::string& userName, const std::string& records) {
    return R"({"friendName":")" + userName + R"(","friendFBId":")" + fbId + R"(","checkpointData":[)" + records + "]}";
}

void answerFriendRecords(const std::vector<FriendRecords>& friends) {
    std::map<std::string, std::string> replies;
    for (const FriendRecords& f : friends) {
        replies["{\"fbId\":\"" + f.fbId + "\"}"] = friendReply(f.fbId, f.userName, f.records);
    }
    DataComponent::setCustomNetSender(
        [replies](const std::string&, const std::string& body, const DataComponent::BackendCallback& cb) {
            const auto found = replies.find(body);
            cb(found != replies.end(), found != replies.end() ? found->second : std::string());
        });
}

void scriptSocialLogin(const std::vector<SocialFriend>& friends) {
    eng::FakeJavaSide& java = eng::FakeJavaSide::instance();
    java.installDefaultScript();
    // The platform reports the account authorised with its answer to the
    // login, as a device does; the Java side answers at the frame after the
    // request, on the main thread, so the login (and the friend list, asked
    // for on it and answered at once below) are in at a fixed frame before
    // the login's notification goes out at the next logic tick.
    using When = eng::FakeJavaSide::When;
    java.setAnswers(
        33, {{"32", "1", When::AfterFrames, 0},
             {"33", "fake-user-1@_@Fake Player@_@https://127.0.0.1/pictures/fake-user-1.jpg", When::AfterFrames, 0}});
    auto users = std::make_shared<std::vector<SocialUserData>>();
    std::vector<FriendRecords> records;
    for (const SocialFriend& f : friends) {
        users->emplace_back(f.fbId, f.name, "https://127.0.0.1/pictures/" + f.fbId + ".jpg");
        records.push_back({f.fbId, f.userName, f.records});
    }
    answerFriendRecords(records);
    FBComponent::SocialPlatform platform = FBComponent::socialPlatform();
    platform.friendList = [users](const FBComponent::FriendListCallback& callback) {
        std::vector<SocialUserData*> list;
        for (SocialUserData& user : *users) {
            list.push_back(&user);
        }
        callback(list, true);
    };
    FBComponent::setSocialPlatform(std::move(platform));
}

}  // namespace orbis::test
