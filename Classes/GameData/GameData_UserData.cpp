// The facade's player record "userData.txt": one scrambled binary file
// that gathers the state of the components (lives, currencies, tools, the
// social reward, the level records, the pets, the achievements, the ladder
// score) and the facade's own head icon, user name and finished tutorial
// steps. Changes are coalesced into one write at the end of the frame; the
// write replaces the file atomically.

#include "GameData/GameData.h"

#include <cstdio>
#include <string>
#include <vector>

#include "GameData/AchieveComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/LadderComponent.h"
#include "GameData/LevelComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/Tool.h"
#include "GameData/ToolComponent.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_IO.h"
#include "Vesk/Vesk_RandomStream.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"

const char* const GameData::kUserDataFile = "userData.txt";

namespace {

const char* const kWriteKey = "userData_write";
const std::string kDataVersion = std::string("ver:") + "1.50";
// Shorter than a head icon and a version's count: not a record.
constexpr int kShortestRecord = 7;
// No list of the record holds more entries than this.
constexpr int32_t kMaxEntries = 65535;
// Bytes of one entry of each list.
constexpr int64_t kAchieveBytes = 16;
constexpr int64_t kGuideBytes = 4;
constexpr int64_t kCheckpointBytes = 18;
constexpr int64_t kToolBytes = 12;
constexpr int64_t kPetBytes = 11;
constexpr int kPetPastLevel = 30;
constexpr int kPetOfLevel = 6;

// Everything a record holds, read before anything of it is applied.
struct LoadedRecord {
    std::vector<AchieveData> achievements;
    std::string userName;
    int lives = 0;
    int nextLifeTime = 0;
    int balances[5] = {0, 0, 0, 0, 0};
    bool fbReward = false;
    std::vector<int> guides;
    std::vector<CheckPoint> checkpoints;
    std::vector<Tool> tools;
    std::vector<PetData> pets;
    int ladderScore = 0;
};

// Reads a record from the stream, after the head icon and the version.
// Past the end every value reads as 0; a count or text length larger than
// what is left of the file (or than the ceiling) means a damaged file.
class RecordReader {
public:
    explicit RecordReader(Vesk_Ext_DataStream& stream) : m_stream(stream) {}

    bool read(LoadedRecord& record) {
        int32_t count = 0;
        if (!readCount(kAchieveBytes, count)) {
            return fail("achievement count");
        }
        for (int32_t i = 0; i < count; ++i) {
            AchieveData achievement;
            achievement.m_nId = m_stream.read_int32();
            achievement.m_nProgress = m_stream.read_int32();
            achievement.m_nCollected = m_stream.read_int32();
            achievement.m_nReached = m_stream.read_int32();
            record.achievements.push_back(achievement);
        }
        if (!readText(record.userName)) {
            return fail("user name length");
        }
        record.lives = m_stream.read_int32();
        record.nextLifeTime = m_stream.read_int32();
        for (int& balance : record.balances) {
            balance = m_stream.read_int32();
        }
        record.fbReward = m_stream.read_int8() != 0;
        if (!readCount(kGuideBytes, count)) {
            return fail("guide count");
        }
        for (int32_t i = 0; i < count; ++i) {
            record.guides.push_back(m_stream.read_int32());
        }
        if (!readCount(kCheckpointBytes, count)) {
            return fail("level record count");
        }
        for (int32_t i = 0; i < count; ++i) {
            CheckPoint checkpoint;
            checkpoint.m_nId = m_stream.read_int32();
            checkpoint.m_nScore = m_stream.read_int32();
            checkpoint.m_nStars = m_stream.read_int32();
            checkpoint.m_nReserved = m_stream.read_int32();
            checkpoint.m_bStarTotal = m_stream.read_int8() != 0;
            checkpoint.m_bHideDone = m_stream.read_int8() != 0;
            record.checkpoints.push_back(checkpoint);
        }
        if (!readCount(kToolBytes, count)) {
            return fail("tool count");
        }
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = m_stream.read_int32();
            const int32_t stock = m_stream.read_int32();
            record.tools.emplace_back(id, stock, m_stream.read_int32());
        }
        if (!readCount(kPetBytes, count)) {
            return fail("pet count");
        }
        for (int32_t i = 0; i < count; ++i) {
            PetData pet;
            pet.m_nId = m_stream.read_int32();
            pet.m_nLevel = m_stream.read_int32();
            pet.m_bTalent1 = m_stream.read_int8() != 0;
            pet.m_bTalent2 = m_stream.read_int8() != 0;
            pet.m_bTalent3 = m_stream.read_int8() != 0;
            record.pets.push_back(pet);
        }
        record.ladderScore = m_stream.read_int32();
        return true;
    }

    const char* failure() const { return m_szFailure; }

private:
    int64_t bytesLeft() const { return static_cast<int64_t>(m_stream.getLength()) - m_stream.tell(); }

    bool readCount(int64_t entryBytes, int32_t& count) {
        count = m_stream.read_int32();
        return count >= 0 && count <= kMaxEntries && count * entryBytes <= bytesLeft();
    }

    bool readText(std::string& text) {
        if (bytesLeft() < 2) {
            m_stream.read_int16();
            text.clear();
            return true;
        }
        const auto length = static_cast<uint16_t>(m_stream.read_int16());
        if (length > bytesLeft()) {
            return false;
        }
        text.resize(length);
        m_stream.readBytes(reinterpret_cast<unsigned char*>(&text[0]), length);
        return true;
    }

    bool fail(const char* what) {
        m_szFailure = what;
        return false;
    }

    Vesk_Ext_DataStream& m_stream;
    const char* m_szFailure = "";
};

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

}  // namespace

std::string GameData::getDataVersion() { return kDataVersion; }

bool GameData::isCurrentVersion(const std::string& text) {
    return text.size() == 8 && text.compare(0, 4, "ver:") == 0 && text.compare(4, 4, "1.50") == 0;
}

void GameData::saveUserDataLocal() {
    if (!m_bUserDataReady || m_bUserDataBlocked) {
        return;
    }
    m_bUserDataDirty = true;
    scheduleUserDataWrite();
}

void GameData::scheduleUserDataWrite() {
    if (scheduler()->isScheduled(kWriteKey, this)) {
        return;
    }
    scheduler()->schedule([this](float) { flushUserData(); }, this, 0.0f, 0, 0.0f, false, kWriteKey);
}

bool GameData::flushUserData() {
    if (!m_bUserDataDirty) {
        return true;
    }
    if (eng::Director* director = eng::Director::getInstance()) {
        director->getScheduler()->unschedule(kWriteKey, this);
    }
    return writeUserDataNow();
}

void GameData::closeUserData() {
    flushUserData();
    m_bUserDataReady = false;
    m_bUserDataDirty = false;
}

bool GameData::writeUserDataNow() {
    if (!m_bUserDataReady || m_bUserDataBlocked) {
        return false;
    }
    m_saveStream.clear();
    writeUserData(m_saveStream);
    if (!m_saveStream.save(kUserDataFile, true)) {
        // The old file stays; the state in memory is written next time.
        ENG_LOG_ERROR("the player record could not be written; kept in memory for the next save");
        m_bUserDataDirty = true;
        return false;
    }
    m_bUserDataDirty = false;
    return true;
}

void GameData::writeUserData(Vesk_Ext_DataStream& stream) {
    stream.write_int8(static_cast<signed char>(m_nHeadIcon));
    stream.write_utf8(kDataVersion);

    std::vector<AchieveData*> achievements;
    m_pAchieveComponent->getAchieveDataList(achievements);
    stream.write_int32(static_cast<int>(achievements.size()));
    for (const AchieveData* achievement : achievements) {
        stream.write_int32(achievement->m_nId);
        stream.write_int32(achievement->m_nProgress);
        stream.write_int32(achievement->m_nCollected);
        stream.write_int32(achievement->m_nReached);
    }

    stream.write_utf8(m_sUserName);
    stream.write_int32(m_pLifeComponent->getLife());
    stream.write_int32(m_pLifeComponent->getLifeRecoveryTime());
    stream.write_int32(m_pResComponent->getMoney());
    stream.write_int32(m_pResComponent->getCoin());
    stream.write_int32(m_pResComponent->getMacaron1());
    stream.write_int32(m_pResComponent->getMacaron2());
    stream.write_int32(m_pResComponent->getPrestige());
    stream.write_int8(m_pFBComponent->m_bFBReward ? 1 : 0);

    stream.write_int32(static_cast<int>(m_vGuideIndex.size()));
    for (int guide : m_vGuideIndex) {
        stream.write_int32(guide);
    }

    const auto& checkpoints = m_pLevelComponent->getCheckpointList();
    stream.write_int32(static_cast<int>(checkpoints.size()));
    for (const auto& checkpoint : checkpoints) {
        stream.write_int32(checkpoint->m_nId);
        stream.write_int32(checkpoint->m_nScore);
        stream.write_int32(checkpoint->m_nStars);
        stream.write_int32(checkpoint->m_nReserved);
        stream.write_int8(checkpoint->m_bStarTotal ? 1 : 0);
        stream.write_int8(checkpoint->m_bHideDone ? 1 : 0);
    }

    const std::vector<Tool>& tools = m_pToolComponent->getUserToolList();
    stream.write_int32(static_cast<int>(tools.size()));
    for (const Tool& tool : tools) {
        stream.write_int32(tool.m_nId);
        stream.write_int32(tool.m_nCount);
        stream.write_int32(tool.m_nRecoveryEnd);
    }

    std::vector<PetData*> pets;
    m_pPetComponent->getOwnPetList(pets);
    stream.write_int32(static_cast<int>(pets.size()));
    for (const PetData* pet : pets) {
        stream.write_int32(pet->m_nId);
        stream.write_int32(pet->m_nLevel);
        stream.write_int8(pet->m_bTalent1 ? 1 : 0);
        stream.write_int8(pet->m_bTalent2 ? 1 : 0);
        stream.write_int8(pet->m_bTalent3 ? 1 : 0);
    }

    stream.write_int32(m_pLadderComponent->m_nLadderScore);
}

void GameData::loadLocalUserData() {
    m_bUserDataReady = false;
    m_bUserDataBlocked = false;
    m_bUserDataDirty = false;
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + kUserDataFile;
    eng::FileUtils::getInstance()->purgeCachedEntries();
    const bool exists = Vesk_IO::file_exists(path);
    const bool loaded = m_saveStream.load(path, true);
    m_nHeadIcon = m_saveStream.read_int8();

    const char* damage = nullptr;
    LoadedRecord record;
    if (!loaded) {
        // A missing or empty file holds nothing to keep.
        damage = exists && !Vesk_IO::file_get_contents(path, 0, -1).empty() ? "cannot be unscrambled" : nullptr;
    } else if (m_saveStream.getLength() < kShortestRecord) {
        damage = "shorter than 7 bytes";
    } else if (!isCurrentVersion(m_saveStream.read_utf8())) {
        damage = "another data version";
    } else {
        RecordReader reader(m_saveStream);
        if (reader.read(record)) {
            m_pAchieveComponent->setAchieveDataList(record.achievements);
            m_sUserName = record.userName;
            m_pLifeComponent->init(record.lives, record.nextLifeTime);
            const int* b = record.balances;
            m_pResComponent->init(b[0], b[1], b[2], b[3], b[4]);
            m_pFBComponent->m_bFBReward = record.fbReward;
            m_vGuideIndex.insert(m_vGuideIndex.end(), record.guides.begin(), record.guides.end());
            m_pLevelComponent->setCheckpointList(record.checkpoints);
            m_pToolComponent->setUserToolList(record.tools);
            m_pPetComponent->setOwnPetList(record.pets);
            m_pLadderComponent->m_nLadderScore = record.ladderScore;
            m_bUserDataReady = true;
            grantFreePets();
            // A record that names the player lets the payment records of
            // earlier runs be reported.
            m_pResComponent->onUserNameKnown();
            return;
        }
        damage = reader.failure();
    }
    if (damage != nullptr && !keepDamagedRecordAside(path, damage)) {
        // The file stays where it is, and the new player is not written
        // over it.
        m_bUserDataBlocked = true;
    }
    createNewDataFile();
}

bool GameData::keepDamagedRecordAside(const std::string& path, const char* reason) {
    const std::string aside = Vesk_IO::file_keep_aside(path);
    if (aside.empty()) {
        ENG_LOG_ERROR("the player record %s does not load (%s) and cannot be kept aside; it is left as it is",
                      path.c_str(), reason);
        return false;
    }
    ENG_LOG_WARN("the player record does not load (%s); kept as %s", reason, aside.c_str());
    return true;
}

void GameData::createNewDataFile() {
    ENG_LOG("init new userData,first play!!");
    initUserData();
    m_bUserDataReady = true;
    saveUserDataLocal();
    flushUserData();
}

void GameData::initUserData() {
    m_nHeadIcon = Vesk_RandomStream::gameState().nextInt(1, 19);
    // The lists are empty at start-up, when this runs; they start empty
    // whenever it runs.
    m_pAchieveComponent->setAchieveDataList({});
    m_pLevelComponent->setCheckpointList({});
    m_pPetComponent->setOwnPetList({});
    m_vGuideIndex.clear();
    m_pFBComponent->m_bFBReward = false;
    m_pLadderComponent->m_nLadderScore = 0;

    m_pAchieveComponent->init();
    m_sUserName.clear();
    m_pResComponent->init(10, 500, 0, 0, 1000);
    talkData::getInstance()->createItem("金币", "新手赠送", "10");
    talkData::getInstance()->createItem("银币", "新手赠送", "500");
    m_pLifeComponent->init(5, 0);
    m_pLevelComponent->addCheckpoint(CheckPoint(1, 0, 0, false, false));
    std::vector<ToolConfigData*> rows;
    m_pToolComponent->getToolList(rows);
    std::vector<Tool> tools;
    for (const ToolConfigData* row : rows) {
        tools.emplace_back(row->m_nId, 0, 0);
    }
    m_pToolComponent->setUserToolList(tools);
    grantFreePets();
}

void GameData::grantFreePets() {
    std::vector<PetConfigData*> rows;
    m_pPetComponent->getAllPetList(rows);
    for (const PetConfigData* row : rows) {
        if (row->m_nKind != PetConfigData::kKindFree) {
            continue;
        }
        m_pPetComponent->addNewPet(row->m_nId);
        m_pPetComponent->setCurrentPet(eng::UserDefault::getInstance()->getIntegerForKey("CurrentPetId", row->m_nId));
    }
    if (getCurrentCheckpointId() > kPetPastLevel) {
        m_pPetComponent->addNewPet(kPetOfLevel);
    }
}
