// LevelComponent: the records sent to and taken from the backend, and the
// records of friends.

#include <algorithm>

#include "GameData/DecimalText.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Log.h"

namespace {

constexpr int kMostStars = 3;

// One record text: "id|score|stars" and, for the player's own, "|hidden".
// Missing fields read as 0; stars are cut to 0..3, a negative score to 0.
CheckPoint readRecordText(const std::string& text) {
    std::vector<std::string> fields;
    Vesk_Helper::string_splitNoEmptyTail(text, fields, "|");
    // Guards the index, so a short text needs no separate case. "12|-5|7" becomes level 12 with
    // score 0, 3 stars and the hidden level open.
    const auto field = [&fields](size_t i) { return i < fields.size() ? DecimalText::leadingInt(fields[i]) : 0; };
    // The constructor takes the star-total flag before the hidden flag, the reverse of
    // createNewCheckpoint. The flag is not part of the text, so it starts false and merge and
    // overwrite set it themselves.
    return CheckPoint(field(0), std::max(field(1), 0), std::clamp(field(2), 0, kMostStars), false, field(3) != 0);
}

}  // namespace

std::vector<std::string> LevelComponent::getCheckpointTexts() const {
    std::vector<std::string> texts;
    for (const auto& record : m_vCheckpoints) {
        // Level 5 with score 1200, 2 stars and an open hidden level becomes "5|1200|2|0".
        texts.push_back(std::to_string(record->m_nId) + "|" + std::to_string(record->m_nScore) + "|" +
                        std::to_string(record->m_nStars) + "|" + (record->m_bHideDone ? "1" : "0"));
    }
    return texts;
}

void LevelComponent::updateCheckpointToServer() {
    // Starts a fresh object, so members from an earlier request do not end up in this one.
    m_document.SetObject();
    auto& allocator = m_document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const std::string& text : getCheckpointTexts()) {
        // PushBack and AddMember move values instead of copying them, so their memory has to come
        // from the allocator of the document that will hold them.
        list.PushBack(textValue(text, allocator), allocator);
    }
    m_document.AddMember("userName", textValue(getUserName(), allocator), allocator);
    m_document.AddMember("checkpointList", list, allocator);
    // Capturing this is sound however late the reply comes, because the single instance is never
    // released.
    httpSend("updateCheckpointData", JsonGetString(m_document),
             [this](bool ok, const std::string& body) { NET_updateCheckpoint(ok, body); });
}

void LevelComponent::NET_updateCheckpoint(bool ok, const std::string& body) {
    // A reply that is not JSON did not come from the backend's function:
    // the upload is not known to have landed.
    rapidjson::Document reply;
    // Parsing is the whole test: the members of the reply are not read, and the outcome decides
    // nothing but the log line.
    if (ok && !Vesk_Helper::json_readFromString(body, reply)) {
        ENG_LOG_WARN("the reply of \"updateCheckpointData\" is not JSON");
        ok = false;
    }
    ENG_LOG("%s", ok ? "关卡数据同步成功" : "关卡数据同步失败");
}

// Entries read before a bad one remain in records, so callers must drop the vector on false, as
// both do. An empty array is accepted and gives no records.
bool LevelComponent::readServerList(const rapidjson::Value& serverList, std::vector<CheckPoint>& records) {
    if (!serverList.IsArray()) {
        ENG_LOG_WARN("server level records refused: not a list");
        return false;
    }
    for (rapidjson::SizeType i = 0; i < serverList.Size(); ++i) {
        const rapidjson::Value& entry = serverList[i];
        if (!entry.IsString()) {
            ENG_LOG_WARN("server level records refused: entry %u is not a text", static_cast<unsigned>(i));
            return false;
        }
        const CheckPoint record = readRecordText(std::string(entry.GetString(), entry.GetStringLength()));
        // Keeps level n at index n - 1, which position lookups need. A list starting with levels 1
        // and 3 is refused at entry 1, where level 2 is due.
        if (record.m_nId != static_cast<int>(i) + 1) {
            ENG_LOG_WARN("server level records refused: entry %u is level %d", static_cast<unsigned>(i), record.m_nId);
            return false;
        }
        records.push_back(record);
    }
    return true;
}

// Past the last map level createNewCheckpoint gives null and nothing is appended.
void LevelComponent::appendOpenLevel(int levelId) {
    if (std::unique_ptr<CheckPoint> open = createNewCheckpoint(levelId, 0, 0, false, false)) {
        m_vCheckpoints.push_back(std::move(open));
    }
}

void LevelComponent::mergeCheckpointData(const rapidjson::Value& serverList) {
    std::vector<CheckPoint> server;
    if (!readServerList(serverList, server)) {
        return;
    }
    const size_t n = server.size();
    const size_t c = m_vCheckpoints.size();
    // The last local record counts as the open level, leaving c - 1 won ones. With 5 records, 4
    // server entries go to the other branch and 5 are taken here. Zero is tested first because c -
    // 1 would wrap around.
    if (c == 0 || c - 1 < n) {
        // The old records are set aside for the comparison and freed at the end of this block, so
        // pointers to them must not be kept across a merge.
        std::vector<std::unique_ptr<CheckPoint>> local = std::move(m_vCheckpoints);
        m_vCheckpoints.clear();
        for (size_t i = 0; i < n; ++i) {
            CheckPoint best = server[i];
            if (i < local.size() && local[i]->m_nId == best.m_nId) {
                best.m_nScore = std::max(best.m_nScore, local[i]->m_nScore);
                best.m_nStars = std::max(best.m_nStars, local[i]->m_nStars);
                best.m_bHideDone = best.m_bHideDone || local[i]->m_bHideDone;
            }
            // Server levels without a map point are dropped here. The final true makes the record
            // count in getStars.
            if (std::unique_ptr<CheckPoint> record =
                    createNewCheckpoint(best.m_nId, best.m_nScore, best.m_nStars, best.m_bHideDone, true)) {
                m_vCheckpoints.push_back(std::move(record));
            }
        }
        // c is at most n in this branch, so there was no local record n + 1 that this blank one
        // could replace.
        appendOpenLevel(static_cast<int>(n) + 1);
    } else {
        // n is at most c - 1 here, so the index stays in range and the last local record, the open
        // level, is not touched.
        for (size_t i = 0; i < n; ++i) {
            CheckPoint* record = m_vCheckpoints[i].get();
            if (levelPoint(server[i].m_nId) == nullptr || record->m_nId != server[i].m_nId) {
                continue;
            }
            record->m_nScore = std::max(record->m_nScore, server[i].m_nScore);
            record->m_nStars = std::max(record->m_nStars, server[i].m_nStars);
            record->m_bHideDone = server[i].m_bHideDone;
        }
    }
    postNotify("notify_get_overwrite_checkpoint", "", true);
}

void LevelComponent::overwriteCheckpointData(const rapidjson::Value& serverList) {
    std::vector<CheckPoint> server;
    // Checked before anything is cleared, so a refused list leaves the records, the map position
    // and the pending unlock as they were.
    if (!readServerList(serverList, server)) {
        return;
    }
    m_vCheckpoints.clear();
    for (const CheckPoint& entry : server) {
        if (std::unique_ptr<CheckPoint> record =
                createNewCheckpoint(entry.m_nId, entry.m_nScore, entry.m_nStars, entry.m_bHideDone, true)) {
            m_vCheckpoints.push_back(std::move(record));
        }
    }
    // An empty server list leaves level 1 as the only record, provided the map has it.
    appendOpenLevel(static_cast<int>(server.size()) + 1);
    GameData::getInstance()->m_fMapOffset = 0.0f;
    m_bUnlockPending = false;
    postNotify("notify_get_overwrite_checkpoint", "", true);
}

// Unlike createNewCheckpoint this asks for no map point, so the result is not null even for a
// friend's level beyond this map. A hidden field in the text is ignored.
std::unique_ptr<CheckPoint> LevelComponent::createFriendCheckpoint(const std::string& text) {
    const CheckPoint read = readRecordText(text);
    return std::make_unique<CheckPoint>(read.m_nId, read.m_nScore, read.m_nStars, false, false);
}
