#include "support/SocialTestSupport.h"

#include <map>

#include "GameData/DataComponent.h"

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

}  // namespace orbis::test
