#pragma once
// The daily tasks: each day a header task (id 1, counting today's other
// collected tasks) and up to five tasks drawn at random from "task.txt".
// Progress arrives as task event codes ("type_sub_count", type 2 with a
// fourth field, the extra value) on "notify_task_judge" or through the
// facade. A task that reaches its target is done; collecting pays its gold
// or silver, and a task can be swapped for another for 1 gold. Today's set
// lives in the stored settings "taskData" and "taskTime", not in the player
// record. One instance for the whole program; its listener stays for the
// whole run.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/TaskConfig.h"
#include "GameData/TaskData.h"

class LevelComponent;
class ResComponent;

class TaskComponent : public DataComponent {
public:
    // Created on first use, never released; subscribes to
    // "notify_task_judge".
    static TaskComponent* getInstance();

    static constexpr const char* kTableFile = "task.txt";
    static constexpr const char* kDataKey = "taskData";
    static constexpr const char* kTimeKey = "taskTime";
    // Random tasks tried for each new day.
    static constexpr int kRandomTasks = 5;
    // Cells a row is read from; a narrower header rejects the table.
    static constexpr size_t kColumns = 10;

    // Reads the table from the configuration folder, then restores today's
    // set or makes a new one. The loading step runs it once, after the
    // player record is loaded.
    void init();
    // Fills the table from "game_cfg/<fileName>": rows whose cell count is
    // the header's, the first row of an id kept. Under three lines, a
    // header under ten cells or a row of another count logs
    // "task.txt read error!".
    static void ReadTaskConfigFile(std::map<int, TaskConfig>& table, const std::string& fileName);
    // Restores today's set from "taskData", or makes a new one (the header,
    // then up to five random tasks) when it is empty, "taskTime" is 0 or
    // the stored time is on another local day.
    void initTaskData();
    // Empties today's list.
    void disposeTaskData();
    // A new task (the header task when asked, with id 1) or null when no
    // random id qualifies or the id has no row; the caller adds it.
    std::unique_ptr<TaskData> createNewTask(bool header);
    // The ids 2 to N (N rows) that have a row, shuffled with the framework
    // generator; the first one not in today's list whose minimum level the
    // player has reached. -1 when none qualifies.
    int createRandomTaskId();
    // Every task's need level.
    static int getTaskNeedLevel(const TaskConfig* row);
    // Writes "taskData" (an empty list leaves it as it was) and, for a new
    // day, "taskTime"; flushes.
    void saveTaskData(bool newDay);

    // Applies one task event code (the listener).
    void updateTaskTarget(const std::string& code);
    // Pays a done task, marks it collected, posts "notify_update_task",
    // achievement "35_1" and, past the header, task code "1_<id>_1" (all at
    // once, so the header is recounted before this returns). False for a
    // task that is missing, without row or not done.
    bool collectTaskReward(int id);
    // Swaps a task for a new random one for 1 gold. The replacement is
    // drawn and checked before the gold is taken: false, and nothing
    // spent, without the task, without a replacement or a row for it, or
    // with less than 1 gold.
    bool changeNewTask(int id);

    // Appends today's tasks (still owned here); true.
    bool getCurrentTaskList(std::vector<TaskData*>& list);
    TaskConfig* getTaskById(int id);
    TaskData* findTaskData(int id);
    TaskData* findTaskDataByIndex(int index);
    // The list index of the task with that id; -1 when absent.
    int getTaskIndex(int id) const;
    // Tasks done and not yet collected.
    int getCompleteNum() const;

    // The table read from another file of the configuration folder
    // (tests); replaces the table.
    void loadTaskConfig(const std::string& fileName);
    // Replaces today's list (tests and the badges' tests).
    void setTaskList(const std::vector<TaskData>& tasks);
    // The stored text of today's list: "id_progress_state_need_level"
    // per task, joined by "|".
    std::string taskDataText() const;

private:
    TaskComponent();

    // Whether a running task of this row advances on the code's values.
    static bool advances(const TaskConfig& row, int subValue, int extraValue);
    int currentLevel() const;
    void recountHeader();

    ResComponent* m_pRes = nullptr;
    LevelComponent* m_pLevel = nullptr;
    std::vector<std::unique_ptr<TaskData>> m_vTasks;  // in creation order, the header first
    std::map<int, TaskConfig> m_mTaskConfig;
};
