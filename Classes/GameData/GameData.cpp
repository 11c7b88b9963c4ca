/*
 * Gives the rest of the game one object through which it reaches player state. The first
 * getInstance call builds it; the constructor stores a pointer to each state component, and the
 * forwarding methods use these pointers without a null check. A forwarder adds no checks or saving
 * of its own, so the answer and the side effects of such a call are the component's. What the
 * facade handles here itself is the tutorial steps, a few flags for the current run, and the
 * listener that turns a changed setting into a write of the player record. The device identifier
 * source and the task code observer live outside the object and can be installed before it exists.
 */
#include "GameData/GameData.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

#include "GameData/AchieveComponent.h"
#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/DreamComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/FriendComponent.h"
#include "GameData/GiftComponet.h"
#include "GameData/LadderComponent.h"
#include "GameData/LevelComponent.h"
#include "GameData/LifeComponent.h"
#include "GameData/MallComponet.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ShopComponent.h"
#include "GameData/TaskComponent.h"
#include "GameData/ToolComponent.h"
#include "base/MainThreadQueue.h"
#include "platform/UserDefault.h"

namespace {

GameData* s_pInstance = nullptr;

// The function object is a local static, built on the first call, so a source can be installed at
// any point of start-up without depending on the order in which globals are initialised.
std::function<std::string()>& deviceIdSource() {
    static std::function<std::string()> s_source;
    return s_source;
}

}  // namespace

GameData* GameData::getInstance() {
    if (s_pInstance == nullptr) {
        // The pointer is assigned only after the constructor has returned. Code the constructor
        // reaches must therefore not call getInstance: it would still find null and begin a second
        // construction.
        s_pInstance = new GameData();
    }
    return s_pInstance;
}

// Still false while the constructor is running, for the same reason.
bool GameData::hasInstance() { return s_pInstance != nullptr; }

GameData::GameData() {
    // The components in the order in which those with a configuration table
    // read it: lives, currencies, tools, social login, friends, level
    // records, pets, sale shop, ladder, achievements, tasks, dream mode,
    // activities, gift packs, mall. Each later component takes its place
    // in this order.
    m_pLifeComponent = LifeComponent::getInstance();
    m_pResComponent = ResComponent::getInstance();
    m_pToolComponent = ToolComponent::getInstance();
    m_pFBComponent = FBComponent::getInstance();
    m_pFriendComponent = FriendComponent::getInstance();
    m_pLevelComponent = LevelComponent::getInstance();
    m_pPetComponent = PetComponent::getInstance();
    m_pShopComponent = ShopComponent::getInstance();
    m_pLadderComponent = LadderComponent::getInstance();
    m_pAchieveComponent = AchieveComponent::getInstance();
    m_pTaskComponent = TaskComponent::getInstance();
    m_pDreamComponent = DreamComponent::getInstance();
    m_pActivityComponent = ActivityComponent::getInstance();
    m_pGiftComponet = GiftComponet::getInstance();
    m_pMallComponet = MallComponet::getInstance();
    // A new rapidjson document holds null, and members can be added only to an object.
    m_requestDocument.SetObject();
    initWatch();
    // A setting that is set reaches the disk with the record, at the end of
    // the frame (a change on another thread is handed to the main one).
    const std::thread::id mainThread = std::this_thread::get_id();
    // The listener keeps a bare pointer to this object, which is why the destructor removes it.
    // The thread that runs this constructor is the one taken as the main thread, so the first
    // getInstance call has to come from there.
    eng::UserDefault::getInstance()->setChangeListener([this, mainThread] {
        if (std::this_thread::get_id() == mainThread) {
            scheduleUserDataWrite();
        } else {
            // Only the request is queued here; scheduleUserDataWrite itself runs when the main
            // thread takes the closure from the queue, so its state is not touched from the
            // calling thread.
            eng::MainThreadQueue::instance().post([this] { scheduleUserDataWrite(); });
        }
    });
}

// Without this, a setting changed later would call a listener whose captured pointer is no longer
// valid.
GameData::~GameData() { eng::UserDefault::getInstance()->setChangeListener(nullptr); }

bool GameData::setGuideIndex(int id) {
    // The list stays free of duplicates and in the order of completion. With steps 3 and 5
    // recorded, id 5 returns false and causes no save, while id 7 gives 3, 5, 7 and marks the
    // record changed. The id itself is not checked against a range.
    if (std::find(m_vGuideIndex.begin(), m_vGuideIndex.end(), id) != m_vGuideIndex.end()) {
        return false;
    }
    m_vGuideIndex.push_back(id);
    saveUserDataLocal();
    return true;
}

// Does not mark the record changed, unlike setGuideIndex. The answer is true even when the list
// was already empty.
bool GameData::clearGuideData() {
    m_vGuideIndex.clear();
    m_bGuideRunning = false;
    return true;
}

// Replaces the earlier source; an empty function takes it away, and getDeviceId then returns an
// empty text.
void GameData::setDeviceIdSource(std::function<std::string()> source) { deviceIdSource() = std::move(source); }

// The source is asked again on every call, nothing is cached. The test comes first because calling
// an empty std::function throws.
std::string GameData::getDeviceId() { return deviceIdSource() ? deviceIdSource()() : std::string(); }

std::string GameData::JsonGetString(const rapidjson::Document& document) {
    // Calls share this one member buffer, so two threads must not be in here at the same time.
    return DataComponent::writeCompact(document, m_outputBuffer);
}

// Overlaps with resetRunFlags in the rating reward flag only: this one also lets the pet
// suggestions appear again but leaves the control-money-change flag as it is.
void GameData::clearProgressState() {
    m_bCommentRewardTaken = false;
    m_bPetUpPushShown = false;
    m_bPetBuyPushShown = false;
}

// ---- lives ----

int GameData::getCurrentLife() const { return m_pLifeComponent->getLife(); }

int GameData::getLifeRecoveryTime() const { return m_pLifeComponent->getLifeRecoveryTime(); }

bool GameData::useLife() { return m_pLifeComponent->useLife(); }

void GameData::buyLifeUseMoney(int kind, std::function<void(bool)> callback) {
    m_pLifeComponent->buyLifeUseMoney(kind, callback);
}

void GameData::buyLifeUsePrestige(std::function<void(bool)> callback) {
    m_pLifeComponent->buyLifeUsePrestige(callback);
}

int GameData::getFullLifeTime() const { return m_pLifeComponent->getFullLifeTime(); }

// Leaves the two pet suggestion flags alone; clearProgressState resets those.
void GameData::resetRunFlags() {
    m_bCommentRewardTaken = false;
    m_bControlMoneyChange = false;
}

// ---- level records ----

CheckPoint* GameData::getCheckpointFromUserData(int levelId) {
    return m_pLevelComponent->getCheckpointFromUserData(levelId);
}

int GameData::getCurrentCheckpointId() const { return m_pLevelComponent->getCurrentCheckpointId(); }

int GameData::getCheckpointCount() const { return m_pLevelComponent->getCheckpointCount(); }

bool GameData::cleanCheckPoint(int levelId, int score, int stars, Reward& reward) {
    return m_pLevelComponent->cleanCheckPoint(levelId, score, stars, reward);
}

int GameData::cleanHideLevel(int levelId, bool won) { return m_pLevelComponent->cleanHideLevel(levelId, won); }

// The header only forward-declares LevelComponent, so it has to repeat the value -2. This check
// stops the build if the two constants drift apart, since buyHideLevel passes the component's
// answer on untranslated.
static_assert(GameData::kHideLevelRefused == LevelComponent::kHideLevelRefused, "one refusal answer");

int GameData::buyHideLevel(int levelId) { return m_pLevelComponent->buyHideLevel(levelId); }

void GameData::setCurUnderwayLevelId(int levelId) { m_pLevelComponent->setCurUnderwayLevelId(levelId); }

int GameData::getCurUnderwayLevelId() const { return m_pLevelComponent->getCurUnderwayLevelId(); }

// ---- pets ----

PetConfigData* GameData::getPetById(int petId) { return m_pPetComponent->getPetById(petId); }

PetData* GameData::getPetData(int petId) { return m_pPetComponent->getPetData(petId); }

PetData* GameData::getCurrentPetData() { return m_pPetComponent->getCurrentPetData(); }

void GameData::getOwnPetList(std::vector<PetData*>& list) { m_pPetComponent->getOwnPetList(list); }

void GameData::getAllPetList(std::vector<PetConfigData*>& list) { m_pPetComponent->getAllPetList(list); }

bool GameData::buyPet(int petId, int way) { return m_pPetComponent->buyPet(petId, way); }

bool GameData::addNewPet(int petId) { return m_pPetComponent->addNewPet(petId); }

bool GameData::feedPet(int petId, int n) { return m_pPetComponent->feedPet(petId, n); }

bool GameData::setCurrentPet(int petId) { return m_pPetComponent->setCurrentPet(petId); }

bool GameData::buyPetTalent(int petId, int talent) { return m_pPetComponent->buyPetTalent(petId, talent); }

int GameData::getPetBattleScore(int petId) { return m_pPetComponent->getPetBattleScore(petId); }

void GameData::getPetSkillCom(std::vector<int>& list, int petId, int k) {
    m_pPetComponent->getPetSkillCom(list, petId, k);
}

bool GameData::addCurrentPetSp(int amount, int petId) { return m_pPetComponent->addCurrentPetSp(amount, petId); }

bool GameData::clearCurrentPetSp(int petId) { return m_pPetComponent->clearCurrentPetSp(petId); }

// ---- achievements ----

void GameData::getAchieveDataList(std::vector<AchieveData*>& list) { m_pAchieveComponent->getAchieveDataList(list); }

bool GameData::collectAchieveReward(int id) { return m_pAchieveComponent->collectAchieveReward(id); }

// Returns the configuration entry for the id; the player's own state for the same id comes from
// findAchieveData.
AchieveConfig* GameData::getAchieveConfig(int id) { return m_pAchieveComponent->getAchieveById(id); }

void GameData::updateAchieveData(std::string code) { m_pAchieveComponent->updateAchieveData(code); }

AchieveData* GameData::findAchieveData(int id) { return m_pAchieveComponent->findAchieveData(id); }

int GameData::getAchieveCompleteNum() { return m_pAchieveComponent->getCompleteNum(); }

// ---- social login and ladder ----

int GameData::getLadderScore() const { return m_pLadderComponent->m_nLadderScore; }

// Reads the component's public field directly, as getLadderScore does, so no component code runs
// on these two reads.
int GameData::getLadderNum() const { return m_pLadderComponent->m_nLadderNum; }

// ---- daily tasks ----

bool GameData::getCurrentTaskList(std::vector<TaskData*>& list) { return m_pTaskComponent->getCurrentTaskList(list); }

TaskConfig* GameData::getTaskById(int id) { return m_pTaskComponent->getTaskById(id); }

TaskData* GameData::findTaskData(int id) { return m_pTaskComponent->findTaskData(id); }

TaskData* GameData::findTaskDataByIndex(int index) { return m_pTaskComponent->findTaskDataByIndex(index); }

bool GameData::collectTaskReward(int id) { return m_pTaskComponent->collectTaskReward(id); }

bool GameData::changeNewTask(int id) { return m_pTaskComponent->changeNewTask(id); }

int GameData::getTaskCompleteNum() { return m_pTaskComponent->getCompleteNum(); }

namespace {

// One observer for the whole program, kept in a local static rather than in the facade.
GameData::TaskCodeObserver& taskCodeObserver() {
    static GameData::TaskCodeObserver observer;
    return observer;
}

}  // namespace

// There is a single slot: a second observer replaces the first instead of joining it.
void GameData::setTaskCodeObserver(TaskCodeObserver observer) { taskCodeObserver() = std::move(observer); }

// The observer sees a code even if the component then has no use for it, and takes it by const
// reference, so the component gets the same text. Codes given to updateAchieveData do not pass
// through here. An observer must not replace itself during the call, as that would destroy the
// function being run.
void GameData::updateTaskTarget(std::string code) {
    if (taskCodeObserver()) {
        taskCodeObserver()(code);
    }
    m_pTaskComponent->updateTaskTarget(code);
}

// ---- dream mode ----

int GameData::getDreamPlayNum() const { return m_pDreamComponent->getDreamPlayNum(); }

int GameData::getCurRewardCount() const { return m_pDreamComponent->getCurRewardCount(); }

// A static function of the component class, so the answer does not go through the stored component
// pointer as the other dream calls do.
int GameData::getDreamSceneId() const { return DreamComponent::getDreamSceneId(); }

int GameData::getBuyDreamNumCoin() const { return m_pDreamComponent->getBuyDreamNumCoin(); }

void GameData::updateDreamData() { m_pDreamComponent->updateDreamData(); }

void GameData::startDreamBattle() { m_pDreamComponent->startDreamBattle(); }

bool GameData::reduceDreamNum() { return m_pDreamComponent->reduceDreamNum(); }

bool GameData::buyDreamReward(int n) { return m_pDreamComponent->buyDreamReward(n); }

void GameData::getDreamReward(int n) { m_pDreamComponent->getDreamReward(n); }

void GameData::finishDreamBattle() { m_pDreamComponent->finishDreamBattle(); }
