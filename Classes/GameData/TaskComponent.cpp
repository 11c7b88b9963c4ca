/*
 * Holds the day's tasks in memory, moves them on by event codes and copies them to the stored
 * settings. The table has to be loaded before the list, since new tasks are built from its rows.
 * updateTaskTarget raises progress and marks tasks done; collectTaskReward pays, marks a task
 * taken and posts a code that comes back to updateTaskTarget, which then lets recountHeader
 * refresh the header task. Some notifications run their listeners before the post returns, so a
 * task's state is set before they are sent. Collecting and swapping open a SaveStep, which ties
 * the currency to the changed list.
 */
#include "GameData/TaskComponent.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "GameData/ConfigTable.h"
#include "GameData/DecimalText.h"
#include "GameData/GameData_Codes.h"
#include "GameData/LevelComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/SaveStep.h"
#include "GameData/talkData.h"
#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_Helper_RandomNumberGenerator.h"
#include "Vesk/Vesk_RandomStream.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"
#include "platform/UserDefault.h"

namespace {

constexpr int kChangePrice = 1;
constexpr int kTasksAchievement = 35;

int number(const std::string& cell) { return Vesk_Helper::string_atoi(cell, 0); }

// The stored form of one task: its five fields joined by "_".
std::string taskText(const TaskData& task) {
    // initTaskData reads these fields back by position, so the order here must stay the order of
    // the TaskData constructor's arguments.
    return std::to_string(task.m_nId) + "_" + std::to_string(task.m_nProgress) + "_" + std::to_string(task.m_nState) +
           "_" + std::to_string(task.m_nNeedLevel) + "_" + std::to_string(task.m_nCreateLevel);
}

// A reward amount as the currency adds take it; a negative cell pays nothing.
unsigned int rewardAmount(int amount) { return amount > 0 ? static_cast<unsigned int>(amount) : 0u; }

}  // namespace

TaskComponent* TaskComponent::getInstance() {
    static TaskComponent* s_instance = new TaskComponent();
    return s_instance;
}

TaskComponent::TaskComponent() : m_pRes(ResComponent::getInstance()), m_pLevel(LevelComponent::getInstance()) {
    // The constructor runs for the single instance only, so each posted judge code reaches
    // updateTaskTarget once.
    addNotifyListener("notify_task_judge", this, static_cast<NotifyHandler>(&TaskComponent::updateTaskTarget));
}

void TaskComponent::init() {
    loadTaskConfig(kTableFile);
    initTaskData();
}

void TaskComponent::loadTaskConfig(const std::string& fileName) {
    // The reader only adds rows and keeps the first one of an id, so without this step old rows
    // would win over those of the new file.
    m_mTaskConfig.clear();
    ReadTaskConfigFile(m_mTaskConfig, fileName);
}

void TaskComponent::ReadTaskConfigFile(std::map<int, TaskConfig>& table, const std::string& fileName) {
    ConfigTable::readRows(Vesk_IO::file_get_cfgPath(fileName), "task.txt read error!", kColumns, false,
                          [&table](const std::vector<std::string>& cells) {
                              TaskConfig row;
                              row.m_nId = number(cells[0]);
                              row.m_nSpare = number(cells[1]);
                              row.m_sTextKey = cells[2];
                              row.m_nType = number(cells[3]);
                              row.m_nParam = number(cells[4]);
                              row.m_nTarget = number(cells[5]);
                              row.m_sRewardKind = cells[6];
                              row.m_nRewardNum = number(cells[7]);
                              row.m_nMinLevel = number(cells[8]);
                              row.m_nNeedLevelRule = number(cells[9]);
                              table.emplace(row.m_nId, std::move(row));
                          });
}

void TaskComponent::initTaskData() {
    disposeTaskData();
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const time_t now = Vesk_Helper::time_now();
    const time_t stored = settings->getIntegerForKey(kTimeKey, 0);
    const std::string text = settings->getStringForKey(kDataKey, "");
    if (text.empty() || stored == 0 || !Vesk_Helper::time_isSameDay(&now, &stored)) {
        if (std::unique_ptr<TaskData> header = createNewTask(true)) {
            m_vTasks.push_back(std::move(header));
        }
        // Each task joins the list before the next draw, because the draw skips ids already
        // listed; that keeps the day's tasks different. If only three ids qualify, the last two
        // passes return null and the day has three random tasks.
        for (int i = 0; i < kRandomTasks; ++i) {
            if (std::unique_ptr<TaskData> task = createNewTask(false)) {
                m_vTasks.push_back(std::move(task));
            }
        }
        saveTaskData(true);
        return;
    }
    std::vector<std::string> pieces;
    Vesk_Helper::string_splitNoEmptyTail(text, pieces, "|");
    for (const std::string& piece : pieces) {
        std::vector<std::string> fields;
        Vesk_Helper::string_splitNoEmptyTail(piece, fields, "_");
        // A piece with another number of fields is dropped alone, and the pieces after it are
        // still restored.
        if (fields.size() != 5) {
            continue;
        }
        m_vTasks.push_back(std::make_unique<TaskData>(
            DecimalText::leadingInt(fields[0]), DecimalText::leadingInt(fields[1]), DecimalText::leadingInt(fields[2]),
            DecimalText::leadingInt(fields[3]), DecimalText::leadingInt(fields[4])));
    }
}

void TaskComponent::disposeTaskData() { m_vTasks.clear(); }

int TaskComponent::currentLevel() const { return m_pLevel->getCurrentCheckpointId(); }

std::unique_ptr<TaskData> TaskComponent::createNewTask(bool header) {
    // The draw is made for the header as well, and its result is then replaced by id 1. So when no
    // random task qualifies, no header is made either.
    int id = createRandomTaskId();
    if (id == -1) {
        return nullptr;
    }
    if (header) {
        id = TaskConfig::kHeaderId;
    }
    const TaskConfig* row = getTaskById(id);
    if (row == nullptr) {
        return nullptr;
    }
    // The level at creation is kept only for the type that deals with newly cleared levels; other
    // tasks store 0.
    const int createLevel = row->m_nType == TASK_NEW_LEVEL_CLEARED ? currentLevel() : 0;
    return std::make_unique<TaskData>(id, 0, TaskData::kRunning, getTaskNeedLevel(row), createLevel);
}

int TaskComponent::createRandomTaskId() {
    const int rows = static_cast<int>(m_mTaskConfig.size());
    std::vector<int> pool;
    // The upper bound is the number of rows, not the highest id. With ids 1, 2, 3 and 9 the range
    // is 2 to 4, where 4 has no row and 9 is not reached, so ids should run on without gaps.
    for (int id = TaskConfig::kHeaderId + 1; id <= rows; ++id) {
        if (m_mTaskConfig.count(id) != 0) {
            pool.push_back(id);
        }
    }
    Vesk_Helper_RandomNumberGenerator::shuffle(pool.begin(), pool.end(),
                                               Vesk_Helper_RandomNumberGenerator(Vesk_RandomStream::gameState()));
    const int level = currentLevel();
    for (int id : pool) {
        // Collected tasks stay in the list, so they are not drawn again that day. In a swap the
        // old task is still listed too, so it cannot replace itself.
        if (findTaskData(id) != nullptr) {
            continue;
        }
        const TaskConfig* row = getTaskById(id);
        // A minimum of 0 is tested by itself because the level can be -1, which would fail a plain
        // comparison with 0.
        if (row != nullptr && (row->m_nMinLevel == 0 || row->m_nMinLevel <= level)) {
            ENG_LOG("生成新任务，ID=%d", id);
            return id;
        }
    }
    return -1;
}

int TaskComponent::getTaskNeedLevel(const TaskConfig* /*row*/) { return 0; }

std::string TaskComponent::taskDataText() const {
    std::string text;
    for (const auto& task : m_vTasks) {
        if (!text.empty()) {
            text += "|";
        }
        text += taskText(*task);
    }
    return text;
}

void TaskComponent::saveTaskData(bool newDay) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string text = taskDataText();
    if (!text.empty()) {
        settings->setStringForKey(kDataKey, text);
    }
    // Saves of mere progress leave the time alone. If they renewed it, a set still played after
    // midnight would pass for the new day's set.
    if (newDay) {
        settings->setIntegerForKey(kTimeKey, Vesk_Helper::time_now());
    }
    settings->flush();
}

bool TaskComponent::advances(const TaskConfig& row, int subValue, int extraValue) {
    switch (row.m_nType) {
    // The only type matched on the extra value, the code's fourth field; the cases below compare
    // the second field or nothing.
    case TASK_PIECES_REMOVED:
        return extraValue == row.m_nParam;
    case TASK_TOOL_USED:
    case TASK_CURRENCY_SPENT:
    case TASK_LADDER_RANK:
        return subValue == row.m_nParam;
    case TASK_PET_LEVEL:
        // A sub value of 0 does not count here, even for a row whose parameter is 0.
        return subValue == row.m_nParam && subValue != 0;
    case TASK_LIVES_BOUGHT:
    case TASK_LADDER_STARTED:
    case TASK_NEW_LEVEL_CLEARED:
    case TASK_THREE_STARS:
        return true;
    // Codes for collected tasks do not get this far, since updateTaskTarget sends them to
    // recountHeader.
    default:
        return false;
    }
}

void TaskComponent::recountHeader() {
    TaskData* header = findTaskData(TaskConfig::kHeaderId);
    const TaskConfig* row = getTaskById(TaskConfig::kHeaderId);
    if (header == nullptr || row == nullptr) {
        return;
    }
    // The progress is counted afresh from the task states, not raised by one, so a repeated code
    // cannot count a task twice. Nothing is saved here; collectTaskReward stores the list after
    // its code has been handled.
    header->m_nProgress = static_cast<int32_t>(std::count_if(m_vTasks.begin(), m_vTasks.end(), [](const auto& task) {
        return task->m_nId > TaskConfig::kHeaderId && task->m_nState == TaskData::kRewardTaken;
    }));
    if (header->m_nProgress == row->m_nTarget) {
        header->m_nState = TaskData::kDone;
        postNotify("notify_update_task", std::to_string(TaskConfig::kHeaderId), true);
    }
}

void TaskComponent::updateTaskTarget(const std::string& code) {
    ENG_LOG("任务判断-----------------%s", code.c_str());
    std::vector<std::string> fields;
    Vesk_Helper::string_splitNoEmptyTail(code, fields, "_");
    if (fields.size() < 3) {
        return;
    }
    const int type = DecimalText::leadingInt(fields[0]);
    const int subValue = DecimalText::leadingInt(fields[1]);
    const int count = DecimalText::leadingInt(fields[2]);
    // The extra value is read only from a code of exactly four fields; otherwise it is 0.
    const int extraValue = fields.size() == 4 ? DecimalText::leadingInt(fields[3]) : 0;
    if (type == TASK_TASKS_COLLECTED) {
        recountHeader();
        return;
    }
    // By index: the notifications below run listeners inside this loop.
    for (size_t i = 0; i < m_vTasks.size(); ++i) {
        TaskData* task = m_vTasks[i].get();
        const TaskConfig* row = getTaskById(task->m_nId);
        // A done or collected task ignores further codes, so its progress stays at the target.
        if (task->m_nState != TaskData::kRunning || row == nullptr || row->m_nType != type ||
            !advances(*row, subValue, extraValue)) {
            continue;
        }
        // The sum is made in 64 bits because progress plus count may exceed a 32-bit integer. With
        // progress 8, count 5 and target 10 the sum is 13, so the task is stored as 10 and done. A
        // negative count can lower the progress, but not below the 32-bit minimum.
        const int64_t progress = static_cast<int64_t>(task->m_nProgress) + count;
        if (progress < row->m_nTarget) {
            task->m_nProgress = static_cast<int32_t>(std::max<int64_t>(progress, std::numeric_limits<int32_t>::min()));
        } else {
            task->m_nProgress = row->m_nTarget;
            task->m_nState = TaskData::kDone;
            // The task is already marked done, so a listener that runs now sees the final state,
            // and a nested code passes over this task.
            postNotify("notify_update_task", std::to_string(task->m_nId), true);
        }
        saveTaskData(false);
        postNotify("notify_refresh_task", std::to_string(task->m_nId), false);
    }
}

bool TaskComponent::collectTaskReward(int id) {
    TaskData* task = findTaskData(id);
    const TaskConfig* row = getTaskById(id);
    // Requiring the done state also refuses a second collection, because the first one moves the
    // task on to taken.
    if (task == nullptr || row == nullptr || task->m_nState != TaskData::kDone) {
        return false;
    }
    // The reward and the task's taken state are written together.
    SaveStep step;
    const std::string amount = std::to_string(row->m_nRewardNum);
    // A reward kind that is neither gold nor silver pays nothing, yet the task still becomes
    // taken.
    if (row->m_sRewardKind == TASK_REWARD_GOLD) {
        m_pRes->AddMoney(rewardAmount(row->m_nRewardNum));
        talkData::getInstance()->createItem("金币", "任务奖励", amount);
    } else if (row->m_sRewardKind == TASK_REWARD_SILVER) {
        m_pRes->AddCoin(rewardAmount(row->m_nRewardNum));
        talkData::getInstance()->createItem("银币", "任务奖励", amount);
    }
    // This must come before the codes below: recountHeader counts taken tasks and would otherwise
    // miss this one.
    task->m_nState = TaskData::kRewardTaken;
    postNotify("notify_update_task", std::to_string(id), true);
    postNotify("notify_achieve_target", std::to_string(kTasksAchievement) + "_1", true);
    // The header sends no code for itself. A recount would find its progress still at the target
    // and set it back to done.
    if (id > TaskConfig::kHeaderId) {
        postNotify("notify_task_judge", taskEventCode(TASK_TASKS_COLLECTED, id, 1), true);
    }
    // Saved after the codes, so the text includes the header's new count.
    saveTaskData(false);
    return true;
}

bool TaskComponent::changeNewTask(int id) {
    // The position is remembered because the id in that slot is about to change.
    const int index = getTaskIndex(id);
    if (findTaskData(id) == nullptr) {
        return false;
    }
    const int newId = createRandomTaskId();
    if (newId == -1) {
        return false;
    }
    const TaskConfig* row = getTaskById(newId);
    if (row == nullptr) {
        return false;
    }
    // The gold and the new task are written together.
    SaveStep step;
    // The spending's own task and achievement codes are applied inside.
    if (!m_pRes->ReduceMoney(kChangePrice)) {
        return false;
    }
    talkData::getInstance()->useItem("金币", "刷新任务", std::to_string(kChangePrice));
    // The slot is fetched again after the payment, whose own codes may have moved tasks on, this
    // one included. All five fields are then overwritten, so a task at 4 of 10 leaves no progress
    // to its successor.
    TaskData* task = findTaskDataByIndex(index);
    task->m_nId = newId;
    task->m_nProgress = 0;
    task->m_nState = TaskData::kRunning;
    task->m_nNeedLevel = getTaskNeedLevel(row);
    task->m_nCreateLevel = row->m_nType == TASK_NEW_LEVEL_CLEARED ? currentLevel() : 0;
    saveTaskData(false);
    // Listeners get the position in the list, not an id, since the slot is what stays the same.
    postNotify("notify_change_task", std::to_string(index), false);
    return true;
}

bool TaskComponent::getCurrentTaskList(std::vector<TaskData*>& list) {
    for (const auto& task : m_vTasks) {
        // These are plain pointers into the owned list; they end when the list is emptied or
        // replaced.
        list.push_back(task.get());
    }
    return true;
}

TaskConfig* TaskComponent::getTaskById(int id) {
    const auto found = m_mTaskConfig.find(id);
    // The pointer leads into the table and holds until loadTaskConfig clears it.
    return found == m_mTaskConfig.end() ? nullptr : &found->second;
}

TaskData* TaskComponent::findTaskData(int id) {
    const int index = getTaskIndex(id);
    return index < 0 ? nullptr : m_vTasks[static_cast<size_t>(index)].get();
}

TaskData* TaskComponent::findTaskDataByIndex(int index) {
    // A -1 from getTaskIndex ends here as null.
    if (index < 0 || static_cast<size_t>(index) >= m_vTasks.size()) {
        return nullptr;
    }
    return m_vTasks[static_cast<size_t>(index)].get();
}

int TaskComponent::getTaskIndex(int id) const {
    for (size_t i = 0; i < m_vTasks.size(); ++i) {
        if (m_vTasks[i]->m_nId == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TaskComponent::getCompleteNum() const {
    // The header is counted like the other tasks once it is done.
    return static_cast<int>(std::count_if(m_vTasks.begin(), m_vTasks.end(),
                                          [](const auto& task) { return task->m_nState == TaskData::kDone; }));
}

void TaskComponent::setTaskList(const std::vector<TaskData>& tasks) {
    // Pointers handed out earlier end here, even for tasks whose ids come back in the new list,
    // because each task is copied into a new object.
    m_vTasks.clear();
    for (const TaskData& task : tasks) {
        m_vTasks.push_back(std::make_unique<TaskData>(task));
    }
}
