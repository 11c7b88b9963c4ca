// The readers of the backend's replies and of the platform's messages over
// arbitrary bodies. An input is a reader's name, a line break and the body;
// the name picks the reader from the table below (an input naming none is
// skipped), which hands it the body as a successful reply, then checks that
// what the reader keeps stays in its range. A new reader is one more row.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameData/CheckPoint.h"
#include "GameData/FBComponent.h"
#include "GameData/Friend.h"
#include "GameData/FriendComponent.h"
#include "GameData/FriendData.h"
#include "GameData/GameData.h"
#include "GameData/LadderComponent.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
#include "Platform/PlatDispatch.h"
#include "Platform/SocialUserData.h"
#include "Scenes/Title/GameView_MainMenu.h"

namespace {

using fuzz::check;

// prepare() builds a map with exactly these levels, and checkOwnRecords() takes the same number as
// its upper limit, so both follow a change made here.
constexpr int kMapLevels = 40;
// A recommended player's records stop at this level.
constexpr size_t kMostPushRecords = 9999;

// Fetched anew on each call. Nothing in this harness resets the components between inputs, so what
// one body leaves behind is still there when the next one is read.
FriendComponent* friends() { return FriendComponent::getInstance(); }

// A friend's level records as the readers keep them.
void checkFriendRecords(const Friend& f) {
    // A friend in the list may have no records yet, and that is accepted here; pushedPlayers() is
    // stricter and demands them.
    if (!f.m_pFriendData) {
        return;
    }
    for (const CheckPoint& record : f.m_pFriendData->m_vCheckpoints) {
        check(record.m_nStars >= 0 && record.m_nStars <= 3, "a friend's stars within 0 to 3");
        check(record.m_nScore >= 0, "a friend's score not below 0");
    }
}

// The player's own records: level n at position n - 1, none past the map.
void checkOwnRecords() {
    const auto& records = LevelComponent::getInstance()->getCheckpointList();
    // Checked before the loop, so the narrowing of the index to int below stays within a small
    // range.
    check(records.size() <= static_cast<size_t>(kMapLevels), "no records past the map");
    for (size_t i = 0; i < records.size(); ++i) {
        // This one comparison catches gaps, duplicates and swaps: with levels 1, 2, 4 the record
        // at index 2 holds 4 where 3 is due.
        check(records[i]->m_nId == static_cast<int>(i) + 1, "the records in level order");
        check(records[i]->m_nStars >= 0 && records[i]->m_nStars <= 3, "stars within 0 to 3");
        check(records[i]->m_nScore >= 0, "a score not below 0");
    }
}

// Shared by the rows whose reply can touch the friend list. It walks the whole list, not only what
// the last body brought, so it also sees records kept from earlier inputs.
void checkFriends() {
    std::vector<Friend*> list;
    friends()->getGameFriendList(list);
    for (const Friend* f : list) {
        checkFriendRecords(*f);
    }
    check(friends()->getReceiveMessageNum() >= 0, "a message count not below 0");
}

// Stands in the table as a plain function, since its checks differ from those of the other friend
// rows: records are required, and they must run 1, 2, 3 and on without a gap.
void pushedPlayers(const std::string& body) {
    friends()->NET_getPushFriendsList(true, body);
    std::vector<Friend*> list;
    friends()->getPushFriend(list);
    for (const Friend* player : list) {
        check(player->m_pFriendData != nullptr, "a recommended player has records");
        // The check above has to come first, because this line follows the pointer without a test
        // of its own.
        const std::vector<CheckPoint>& records = player->m_pFriendData->m_vCheckpoints;
        check(records.size() <= kMostPushRecords, "a recommended player's records within the map's reach");
        for (size_t i = 0; i < records.size(); ++i) {
            check(records[i].m_nId == static_cast<int>(i) + 1, "a recommended player's records in level order");
        }
    }
}

// "https://" in any case, with something after it.
bool isHttps(std::string url) {
    // The address is taken by value, so lowering it leaves the caller's text alone. The lambda
    // takes an unsigned char because tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    std::transform(url.begin(), url.end(), url.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.size() > 8 && url.rfind("https://", 0) == 0;
}

void ladderChecks() { check(LadderComponent::getInstance()->getJJCTime() >= 0, "seconds to the refresh not below 0"); }

// One row of the table. The name must equal the first line of an input exactly, and the function
// gets the text after that line break.
struct Reader {
    const char* name;
    std::function<void(const std::string& body)> read;
};

// Built once, on the first call, and then shared. The search stops at the first row that matches,
// so a second row with the same name would never run.
const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"sendMessage",
         [](const std::string& body) {
             friends()->NET_visitFriends(true, body);
             checkFriends();
         }},
        {"getReceiveMessage",
         [](const std::string& body) {
             friends()->NET_getReceiveMessage(true, body);
             // A negative count fails here too, since the cast turns it into a huge number that no
             // list size equals.
             check(static_cast<size_t>(friends()->getReceiveMessageNum()) == friends()->getFriendMessageList().size(),
                   "the message count is the messages kept");
         }},
        {"getSendMessage",
         [](const std::string& body) {
             friends()->NET_getSendMessage(true, body);
             checkFriends();
         }},
        {"getPushFriendsList", pushedPlayers},
        {"getFriend",
         [](const std::string& body) {
             friends()->NET_getFriendData(true, body);
             checkFriends();
         }},
        {"getInviteList", [](const std::string& body) { friends()->NET_getInviteList(true, body); }},
        {"inviteFriend", [](const std::string& body) { friends()->NET_inviteFriend(true, body); }},
        {"FaceBook_Login",
         [](const std::string& body) {
             // The login reply is checked on both sides, the friends' records and the player's
             // own.
             FBComponent::getInstance()->NET_FBLogin(true, body);
             checkFriends();
             checkOwnRecords();
         }},
        {"userLogin", [](const std::string& body) { GameData::getInstance()->NET_getServerUserData(true, body); }},
        {"updateCheckpointData",
         [](const std::string& body) { LevelComponent::getInstance()->NET_updateCheckpoint(true, body); }},
        {"getLadderNum",
         [](const std::string& body) {
             LadderComponent::getInstance()->NET_getLadderNum(true, body);
             ladderChecks();
         }},
        {"getLadderData",
         [](const std::string& body) {
             LadderComponent::getInstance()->NET_getLadderData(true, body);
             ladderChecks();
         }},
        {"startLadder",
         [](const std::string& body) {
             LadderComponent::getInstance()->NET_startLadderLevel(true, body);
             ladderChecks();
         }},
        {"getVersion",
         [](const std::string& body) {
             // One address starts with a good value and the other empty, so both pass if the
             // reader leaves them alone. Only an address that was taken without https can fail the
             // check.
             std::string configUrl = "https://kept.invalid/config";
             std::string zipUrl;
             GameView_MainMenu::readVersionReply(body, configUrl, zipUrl);
             for (const std::string* url : {&configUrl, &zipUrl}) {
                 check(url->empty() || isHttps(*url), "an address is taken only when it is https");
             }
         }},
        {"getIpByHostname",
         [](const std::string& body) { GameView_MainMenu::hostLookupCode("getIpByHostname", body); }},
        // The platform's social messages: the login, the two friend lists
        // and the invited friends.
        {"plat_33", [](const std::string& body) { plat_onMessageFromPlat("33", body); }},
        {"plat_35", [](const std::string& body) { plat_onMessageFromPlat("35", body); }},
        {"plat_36", [](const std::string& body) { plat_onMessageFromPlat("36", body); }},
        {"plat_37", [](const std::string& body) { plat_onMessageFromPlat("37", body); }},
    };
    return table;
}

// The table is static because its address is handed to LevelPointTable::setCurrent() and has to
// stay valid for all later inputs.
LevelPointTable& mapPoints() {
    static LevelPointTable points;
    return points;
}

// Sets up the state the readers work on. It returns a value only so that a static variable can be
// initialised with it, which makes it run once.
bool prepare() {
    fuzz::scratchFolder();
    std::string xml = "<map>";
    for (int id = 1; id <= kMapLevels; ++id) {
        xml += "<p id=\"" + std::to_string(id) + "\"><x>1</x><y>1</y><hide>0</hide></p>";
    }
    // The map is loaded before it is made current, so the current table already holds its 40
    // levels.
    mapPoints().loadText(xml + "</map>");
    LevelPointTable::setCurrent(&mapPoints());
    GameData::getInstance()->setUserName("fuzz");
    // One social friend, whose records a "getFriend" reply can bring.
    SocialUserData mate("f1", "Ann", "");
    friends()->initFriendList({&mate}, true);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    // The input has no terminating zero, so the size is given; zero bytes inside the body are kept
    // as well.
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Only the first break divides the input; later ones belong to the body. "getFriend\n{}" gives
    // the name "getFriend" and the body "{}".
    const size_t line = input.find('\n');
    if (line == std::string::npos) {
        return 0;
    }
    const std::string name = input.substr(0, line);
    for (const Reader& reader : readers()) {
        if (name == reader.name) {
            // When the break is the last character, line + 1 equals the size and substr gives an
            // empty body instead of throwing.
            reader.read(input.substr(line + 1));
            break;
        }
    }
    return 0;
}
