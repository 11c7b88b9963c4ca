// The facade's player record "userData.txt": one scrambled binary file
// that gathers the state of the components (lives, currencies, tools, the
// social reward, the level records, the pets, the achievements, the ladder
// score) and the facade's own head icon, user name and finished tutorial
// steps. Changes are coalesced into one write at the end of the frame; the
// write replaces the file atomically.

#include "GameData/GameData.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "GameData/AchieveComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/LadderComponent.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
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
#include "platform/FileBatch.h"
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

// After the last field, the record may hold a block of purchase marks: the
// orders already credited and the first-purchase flag, beside their own
// file ("paymentOrders.txt") and setting ("isFirstCharge"), so that losing
// one of them never lets an order be credited again. It starts with this
// text; a reader that knows only the fields ignores it.
const char* const kMarksTag = "marks:1";
constexpr int64_t kOrderBytes = 2;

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
    bool firstCharge = false;
    std::vector<std::string> orders;
};

// Reads a record from the stream, after the head icon and the version.
// Past the end every value reads as 0, and the first field the file ends
// inside is noted (a cut record); a count or text length larger than what
// is left of the file (or than the ceiling) means a damaged file.
class RecordReader {
public:
    explicit RecordReader(Vesk_Ext_DataStream& stream) : m_stream(stream) {}

    bool read(LoadedRecord& record) {
        int32_t count = 0;
        if (!readCount(kAchieveBytes, count, "the achievement count")) {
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
        if (!readText(record.userName, "the user name")) {
            return fail("user name length");
        }
        record.lives = int32("the lives");
        record.nextLifeTime = int32("the next-life time");
        for (int& balance : record.balances) {
            balance = int32("the balances");
        }
        record.fbReward = flag("the social reward");
        if (!readCount(kGuideBytes, count, "the guide count")) {
            return fail("guide count");
        }
        for (int32_t i = 0; i < count; ++i) {
            record.guides.push_back(m_stream.read_int32());
        }
        if (!readCount(kCheckpointBytes, count, "the level record count")) {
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
        if (!readCount(kToolBytes, count, "the tool count")) {
            return fail("tool count");
        }
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = m_stream.read_int32();
            const int32_t stock = m_stream.read_int32();
            record.tools.emplace_back(id, stock, m_stream.read_int32());
        }
        if (!readCount(kPetBytes, count, "the pet count")) {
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
        record.ladderScore = int32("the ladder score");
        readMarks(record);
        return true;
    }

    const char* failure() const { return m_szFailure; }
    // The first field the file ended inside; null when the record is whole.
    const char* cutAt() const { return m_szCutAt; }
    // A block after the fields that this reader does not know (ignored).
    bool hasUnknownBlock() const { return m_bUnknownBlock; }

private:
    int64_t bytesLeft() const { return static_cast<int64_t>(m_stream.getLength()) - m_stream.tell(); }

    void cut(const char* field) {
        if (m_szCutAt == nullptr) {
            m_szCutAt = field;
        }
    }

    int32_t int32(const char* field) {
        if (bytesLeft() < 4) {
            cut(field);
        }
        return m_stream.read_int32();
    }

    bool flag(const char* field) {
        if (bytesLeft() < 1) {
            cut(field);
        }
        return m_stream.read_int8() != 0;
    }

    // A count the bytes left can hold; a file that ends before the count
    // gives 0 (a cut record).
    bool readCount(int64_t entryBytes, int32_t& count, const char* field) {
        count = int32(field);
        return count >= 0 && count <= kMaxEntries && count * entryBytes <= bytesLeft();
    }

    bool readText(std::string& text, const char* field) {
        if (bytesLeft() < 2) {
            cut(field);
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

    // The purchase marks, when the record has them. A damaged block keeps
    // what was read before the damage.
    void readMarks(LoadedRecord& record) {
        if (m_szCutAt != nullptr || bytesLeft() <= 0) {
            return;
        }
        std::string tag;
        if (!readText(tag, "the purchase marks") || tag != kMarksTag) {
            m_bUnknownBlock = true;
            return;
        }
        record.firstCharge = flag("the purchase marks");
        int32_t count = 0;
        if (!readCount(kOrderBytes, count, "the purchase marks")) {
            cut("the purchase marks");
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            std::string order;
            if (!readText(order, "the purchase marks") || m_szCutAt != nullptr) {
                cut("the purchase marks");
                return;
            }
            record.orders.push_back(order);
        }
    }

    bool fail(const char* what) {
        m_szFailure = what;
        return false;
    }

    Vesk_Ext_DataStream& m_stream;
    const char* m_szFailure = "";
    const char* m_szCutAt = nullptr;
    bool m_bUnknownBlock = false;
};

// The values of a loaded record out of their range, brought into it: the
// count and the first few, for the one log line of the file.
class RecordClamps {
public:
    template <class T>
    T within(T value, T low, T high, const char* what) {
        if (value >= low && value <= high) {
            return value;
        }
        const T kept = value < low ? low : high;
        note(std::string(what) + " " + std::to_string(value) + " as " + std::to_string(kept));
        return kept;
    }

    void note(const std::string& what) {
        if (++m_nCount <= kShown) {
            m_sShown += (m_sShown.empty() ? "" : ", ") + what;
        }
    }

    int count() const { return m_nCount; }
    std::string text() const {
        return m_sShown + (m_nCount > kShown ? ", and " + std::to_string(m_nCount - kShown) + " more" : "");
    }

private:
    static constexpr int kShown = 4;
    int m_nCount = 0;
    std::string m_sShown;
};

// The entries of a list whose id comes first, each brought into range by
// `fix`; an entry whose id came before is dropped.
template <class Entry, class Fix>
void keepFirstOfEachId(std::vector<Entry>& list, const char* what, RecordClamps& clamps, Fix fix) {
    std::vector<Entry> kept;
    for (Entry& entry : list) {
        if (std::any_of(kept.begin(), kept.end(), [&entry](const Entry& k) { return k.m_nId == entry.m_nId; })) {
            clamps.note(std::string(what) + " " + std::to_string(entry.m_nId) + " twice, the second dropped");
            continue;
        }
        fix(entry);
        kept.push_back(entry);
    }
    list.swap(kept);
}

constexpr int kHeadIcons = 19;
constexpr int kMostStars = 3;

// Brings every value of the record into its range: balances from 0 to
// below the cap, lives from 0 to 99, stocks from 0 to 99, stars from 0 to
// 3, pet levels from 1 to 4, times and counts from 0; level records in
// level order, once each, only for levels of the map (when the map is
// known); a tool or a pet once each; purchase marks only of usable order
// ids.
void clampRecord(LoadedRecord& record, RecordClamps& clamps) {
    for (AchieveData& achievement : record.achievements) {
        achievement.m_nProgress = clamps.within(achievement.m_nProgress, 0, INT32_MAX, "achievement progress");
        achievement.m_nCollected = clamps.within(achievement.m_nCollected, 0, INT32_MAX, "achievement tiers");
        achievement.m_nReached = clamps.within(achievement.m_nReached, 0, INT32_MAX, "achievement tiers");
    }
    record.lives = clamps.within(record.lives, 0, LifeComponent::kMaxLives, "lives");
    record.nextLifeTime = clamps.within(record.nextLifeTime, 0, INT32_MAX, "next-life time");
    static const char* const kBalances[5] = {"gold", "silver", "macaron 1", "macaron 2", "prestige"};
    for (int i = 0; i < 5; ++i) {
        record.balances[i] =
            clamps.within(record.balances[i], 0, static_cast<int>(ResComponent::kBalanceCap - 1), kBalances[i]);
    }

    const LevelPointTable* map = LevelPointTable::getCurrent();
    const bool mapKnown = map != nullptr && !map->points().empty();
    if (!std::is_sorted(record.checkpoints.begin(), record.checkpoints.end(),
                        [](const CheckPoint& a, const CheckPoint& b) { return a.m_nId < b.m_nId; })) {
        clamps.note("level records out of order, sorted");
        std::stable_sort(record.checkpoints.begin(), record.checkpoints.end(),
                         [](const CheckPoint& a, const CheckPoint& b) { return a.m_nId < b.m_nId; });
    }
    std::vector<CheckPoint> levels;
    for (CheckPoint& checkpoint : record.checkpoints) {
        if (checkpoint.m_nId < 1 || (mapKnown && map->getLevelPoint(checkpoint.m_nId) == nullptr)) {
            clamps.note("level " + std::to_string(checkpoint.m_nId) + " not on the map, dropped");
            continue;
        }
        if (!levels.empty() && levels.back().m_nId == checkpoint.m_nId) {
            clamps.note("level " + std::to_string(checkpoint.m_nId) + " twice, the second dropped");
            continue;
        }
        checkpoint.m_nScore = clamps.within(checkpoint.m_nScore, 0, INT32_MAX, "level score");
        checkpoint.m_nStars = clamps.within(checkpoint.m_nStars, 0, kMostStars, "level stars");
        levels.push_back(checkpoint);
    }
    record.checkpoints.swap(levels);

    keepFirstOfEachId(record.tools, "tool", clamps, [&clamps](Tool& tool) {
        tool.m_nCount = clamps.within(tool.m_nCount, 0, ToolComponent::kMaxStock, "tool stock");
        tool.m_nRecoveryEnd = clamps.within(tool.m_nRecoveryEnd, 0, INT32_MAX, "tool recovery time");
    });
    keepFirstOfEachId(record.pets, "pet", clamps, [&clamps](PetData& pet) {
        pet.m_nLevel = clamps.within(pet.m_nLevel, 1, PetComponent::kMaxLevel, "pet level");
    });

    const size_t marks = record.orders.size();
    record.orders.erase(std::remove_if(record.orders.begin(), record.orders.end(),
                                       [](const std::string& order) { return !ResComponent::isUsableOrderId(order); }),
                        record.orders.end());
    if (record.orders.size() != marks) {
        clamps.note(std::to_string(marks - record.orders.size()) + " purchase marks that are no order id, dropped");
    }
}

eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }

// Clamps what the record holds and reports a record that was cut or held
// values out of range: one warning line, and a copy of the file as it was.
void reportLoadedRecord(const std::string& path, const char* cutAt, bool unknownBlock, int& headIcon,
                        LoadedRecord& record) {
    if (unknownBlock) {
        ENG_LOG_WARN("the player record ends with a block this game does not know; it is not kept");
    }
    RecordClamps clamps;
    if (headIcon < 1 || headIcon > kHeadIcons) {
        clamps.note("head icon " + std::to_string(headIcon) + " as 1");
        headIcon = 1;
    }
    clampRecord(record, clamps);
    if (cutAt == nullptr && clamps.count() == 0) {
        return;
    }
    // The file as it was stays beside the one the next save writes.
    const std::string copy = Vesk_IO::file_copy_aside(path);
    const std::string kept = copy.empty() ? std::string("no copy could be kept") : "a copy kept as " + copy;
    if (cutAt != nullptr) {
        ENG_LOG_WARN("the player record is cut inside %s: the fields from there read as 0 or empty%s%s; %s", cutAt,
                     clamps.count() > 0 ? "; out of range: " : "", clamps.text().c_str(), kept.c_str());
    } else {
        ENG_LOG_WARN("the player record holds values out of range, used within it: %s; %s", clamps.text().c_str(),
                     kept.c_str());
    }
}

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
    if (eng::Director* director = eng::Director::peekInstance()) {
        director->getScheduler()->unschedule(kWriteKey, this);
    }
    const bool written = !m_bUserDataDirty || writeUserDataNow();
    // The settings changed in the same frame go with the record.
    return eng::UserDefault::getInstance()->flushIfDirty() && written;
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

    const std::vector<std::string>& orders = m_pResComponent->getHandledOrders();
    const bool firstCharge = m_pResComponent->isFirstCharge();
    if (!orders.empty() || firstCharge) {
        stream.write_utf8(kMarksTag);
        stream.write_int8(firstCharge ? 1 : 0);
        stream.write_int32(static_cast<int>(orders.size()));
        for (const std::string& order : orders) {
            stream.write_utf8(order);
        }
    }
}

void GameData::loadLocalUserData() {
    m_bUserDataReady = false;
    m_bUserDataBlocked = false;
    m_bUserDataDirty = false;
    const std::string folder = eng::FileUtils::getInstance()->getWritablePath();
    const std::string path = folder + kUserDataFile;
    // A purchase or spending that a stopped run left half written is
    // finished before the record is read.
    eng::FileBatch::recover(folder);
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
            reportLoadedRecord(path, reader.cutAt(), reader.hasUnknownBlock(), m_nHeadIcon, record);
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
            m_pResComponent->takeRecordMarks(record.orders, record.firstCharge);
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
