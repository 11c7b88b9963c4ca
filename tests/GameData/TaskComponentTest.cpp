// The daily tasks: the stored text and the day's set, the random draw, the
// advance rule of each type, collecting with the header's recount, swaps
// and the table reader, on the recording bus.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameData/DataComponent.h"
#include "GameData/TaskComponent.h"
#include "PlayerStateFixture.h"
#include "Vesk/Vesk_RandomStream.h"
#include "platform/UserDefault.h"

namespace {

// The header (2 collected tasks complete it) and tasks of every type.
// Tasks 3 and 4 both count tool 2; 13 is a type-2 task with parameter 0 and
// a reward kind that pays nothing; 14 waits for level 40.
const char* const kTaskTable =
    "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
    "1,0,t1,1,0,2,j_coin,5,0,0\n"
    "2,0,t2,2,4,10,y_coin,100,0,0\n"
    "3,0,t3,3,2,2,y_coin,150,0,0\n"
    "4,0,t4,3,2,3,j_coin,2,0,0\n"
    "5,0,t5,4,2,5,y_coin,200,0,0\n"
    "6,0,t6,5,0,1,j_coin,1,0,0\n"
    "7,0,t7,6,0,1,j_coin,1,0,0\n"
    "8,0,t8,7,3,1,j_coin,3,0,0\n"
    "9,0,t9,8,0,1,y_coin,100,0,0\n"
    "10,0,t10,9,0,1,y_coin,100,0,0\n"
    "11,0,t11,10,0,1,y_coin,100,0,0\n"
    "12,0,t12,10,2,1,y_coin,100,0,0\n"
    "13,0,t13,2,0,5,gift,9,0,0\n"
    "14,0,t14,3,1,1,y_coin,50,40,0\n";

using Fields = std::vector<int>;

// The component is a singleton that outlives each test, so the fixture gives it a known table, an
// empty list and a known open level before a test and clears it again afterwards. Tests place a
// list with setTaskList or let initTaskData draw one, act through codes or direct calls, then read
// the outcome from listed(), the stored settings and the posts on the bus.
class TaskComponentTest : public PlayerStateFixture {
protected:
    void SetUp() override {
        PlayerStateFixture::SetUp();
        // The file has to exist before loadTaskConfig reads it by name, and the base set-up has to
        // run before that.
        writeConfig("task.txt", kTaskTable);
        tasks()->loadTaskConfig("task.txt");
        tasks()->disposeTaskData();
        // With level 12 open, the rows with minLevel 0 can be drawn and task 14 with its 40
        // cannot, which leaves the ids 2 to 13 beside the header.
        openLevels(12);
        // Cleared last, so that the log checks of a test do not see lines written by the set-up.
        log().clear();
    }
    // The list and the table are replaced while the base fixture still stands; "none.txt" is a
    // name that no test here writes.
    void TearDown() override {
        tasks()->disposeTaskData();
        tasks()->loadTaskConfig("none.txt");
        PlayerStateFixture::TearDown();
    }

    static TaskComponent* tasks() { return TaskComponent::getInstance(); }
    static eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }

    // Today's tasks as (id, progress, state, need level, level at creation).
    static std::vector<Fields> listed() {
        // The numbers are copied out of the component's records, so a result kept in a variable
        // still shows the old state after a later call changes or replaces the list. The order of
        // the fields is that of the stored text.
        std::vector<TaskData*> list;
        tasks()->getCurrentTaskList(list);
        std::vector<Fields> out;
        for (const TaskData* task : list) {
            out.push_back({task->m_nId, task->m_nProgress, task->m_nState, task->m_nNeedLevel, task->m_nCreateLevel});
        }
        return out;
    }
    static std::vector<int> listedIds() {
        std::vector<int> ids;
        for (const Fields& task : listed()) {
            ids.push_back(task[0]);
        }
        return ids;
    }
    // Tasks 2 to 13, all running at 0.
    static void everyTaskRunning() {
        // The header and task 14 are left out on purpose: a code for tool 1 then has no task to
        // find, and no header stands in the results.
        std::vector<TaskData> list;
        for (int id = 2; id <= 13; ++id) {
            list.emplace_back(id, 0, TaskData::kRunning);
        }
        tasks()->setTaskList(list);
    }
    // A code reads "type_sub-value_amount", with an optional fourth field: "3_2_5" reports 5 uses
    // of tool 2. Posted as immediate, it is handled before the call returns, so a test can read
    // the list on the next line.
    static void code(const std::string& text) { DataComponent::postNotify("notify_task_judge", text, true); }
    // The payloads posted under a name, deferred ones marked.
    std::vector<std::string> payloadsOf(const std::string& name) {
        std::vector<std::string> payloads;
        for (const auto& post : bus().postsOf(name)) {
            payloads.push_back(post.payload + (post.immediate ? "" : " (next tick)"));
        }
        return payloads;
    }
};

TEST_F(TaskComponentTest, TheStoredTextIsFiveFieldsPerTaskAndReadsBackTheSameDay) {
    // The short constructor takes id, progress and state and leaves need level and creation level
    // at 0; the third task sets all five, so that a lost or swapped last field would show in the
    // text.
    tasks()->setTaskList({TaskData(1, 2, 0), TaskData(7, 13, 1), TaskData(30, 0, 0, 0, 41)});
    EXPECT_EQ(tasks()->taskDataText(), "1_2_0_0_0|7_13_1_0_0|30_0_0_0_41");
    tasks()->saveTaskData(true);
    EXPECT_EQ(settings()->getStringForKey("taskData", ""), "1_2_0_0_0|7_13_1_0_0|30_0_0_0_41");
    EXPECT_EQ(settings()->getIntegerForKey("taskTime", 0), now());

    // The clock moves between saving and restoring so that the stored time differs from the
    // present one. Had the restore written the time again, the setting would read now() and not
    // now() - 3600.
    eng::Clock::setNow(eng::Clock::now() + 3600.0);  // 23:13, the same day
    tasks()->initTaskData();
    EXPECT_EQ(listed(), (std::vector<Fields>{{1, 2, 0, 0, 0}, {7, 13, 1, 0, 0}, {30, 0, 0, 0, 41}}));
    EXPECT_EQ(settings()->getIntegerForKey("taskTime", 0), now() - 3600) << "a restored set writes nothing";
}

TEST_F(TaskComponentTest, RestoringKeepsPiecesOfFiveFieldsReadFromTheirStart) {
    // Today's time is needed for the stored text to be read at all; with no time stored, a new set
    // would be drawn in its place.
    settings()->setIntegerForKey("taskTime", now());
    // "7_13" has two fields and "99_1_0_0_0_0" six, so both are dropped. The others have five, and
    // each is read as a number from its start: "x" gives 0, " 8" gives 8, "+3" gives 3 and "0z"
    // gives 0.
    settings()->setStringForKey("taskData", "1_2_0_0_0|7_13|x_5_1_0_0| 8_+3_1_0_0z|99_1_0_0_0_0|40_0_0_0_0");
    tasks()->initTaskData();
    // Task 40 has no row and stays; it can never advance or be collected.
    EXPECT_EQ(listed(), (std::vector<Fields>{{1, 2, 0, 0, 0}, {0, 5, 1, 0, 0}, {8, 3, 1, 0, 0}, {40, 0, 0, 0, 0}}));
    EXPECT_FALSE(tasks()->collectTaskReward(40));
}

// Restoring needs a stored text, a stored time and the same calendar day; what counts is the day
// and not the hours passed. The last case lies 80001 seconds back, less than a full day, and still
// gives a new set because midnight lies between.
TEST_F(TaskComponentTest, ANewSetWhenNothingIsStoredTheTimeIsZeroOrTheDayChanged) {
    // The clock stands at 22:13:20 on 14 November (UTC).
    const std::string stored = "1_1_0_0_0|3_2_1_0_0";
    const struct {
        const char* what;
        int storedTime;
        std::string text;
        bool newSet;
    } cases[] = {
        {"same day", now() - 3600, stored, false},
        {"no time stored", 0, stored, true},
        {"no tasks stored", now() - 3600, "", true},
        {"the day before", now() - 86400, stored, true},
        {"23:59:59 the day before", now() - (22 * 3600 + 13 * 60 + 21), stored, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are written anew for each case, since a case that draws a new set leaves
        // its own time and text behind.
        settings()->setIntegerForKey("taskTime", c.storedTime);
        settings()->setStringForKey("taskData", c.text);
        tasks()->initTaskData();
        if (!c.newSet) {
            EXPECT_EQ(listed(), (std::vector<Fields>{{1, 1, 0, 0, 0}, {3, 2, 1, 0, 0}}));
            EXPECT_EQ(settings()->getIntegerForKey("taskTime", 0), c.storedTime);
            continue;
        }
        // The header, then five of the twelve tasks open at level 12; the
        // done task 3 of the old set is gone with the rest.
        const std::vector<Fields> list = listed();
        // The draw is random, so the checks below hold for whichever five ids come out: in range,
        // at their starting values, and without repeats.
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(list[0], (Fields{1, 0, 0, 0, 0}));
        std::vector<int> ids;
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_GE(list[i][0], 2);
            EXPECT_LE(list[i][0], 13) << "task 14 waits for level 40";
            EXPECT_EQ(list[i][1] + list[i][2], 0);
            // Task 9 is the one type-8 row of the table, and its creation level is the 12 opened
            // by the set-up. The level has to be noted when the task is made, as it changes later
            // while the player advances.
            EXPECT_EQ(list[i][4], list[i][0] == 9 ? 12 : 0) << "a type-8 task notes the current level";
            EXPECT_EQ(std::count(ids.begin(), ids.end(), list[i][0]), 0) << "drawn twice";
            ids.push_back(list[i][0]);
        }
        EXPECT_EQ(settings()->getIntegerForKey("taskTime", 0), now());
        EXPECT_EQ(settings()->getStringForKey("taskData", ""), tasks()->taskDataText());
    }
}

// The minLevel limit is inclusive: with level 12 open, the row asking 12 is eligible and the row
// asking 13 is not. With tasks 2, 3 and 5 left, the set is shorter than the usual five and is not
// filled up with repeats.
TEST_F(TaskComponentTest, ThreeEligibleTasksGiveTheHeaderAndThree) {
    writeConfig("small.txt",
                "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
                "1,0,t1,1,0,3,j_coin,5,0,0\n"
                "2,0,t2,8,0,1,y_coin,100,12,0\n"
                "3,0,t3,3,2,2,y_coin,150,0,0\n"
                "4,0,t4,5,0,1,y_coin,150,13,0\n"
                "5,0,t5,9,0,1,y_coin,150,5,0\n");
    tasks()->loadTaskConfig("small.txt");
    tasks()->initTaskData();
    std::vector<Fields> list = listed();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], (Fields{1, 0, 0, 0, 0}));
    // The header keeps the first place, so only the drawn part is sorted to make the comparison
    // independent of the draw.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, (std::vector<Fields>{{1, 0, 0, 0, 0}, {2, 0, 0, 0, 12}, {3, 0, 0, 0, 0}, {5, 0, 0, 0, 0}}));
}

TEST_F(TaskComponentTest, WithoutAnEligibleTaskTheDayHasNoTaskNotEvenTheHeader) {
    // Only the text is stored and no time, so initTaskData goes for a new set. Both rows after the
    // header ask for level 40 with 12 open, which leaves nothing to draw.
    settings()->setStringForKey("taskData", "1_0_0_0_0");
    writeConfig("late.txt",
                "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
                "1,0,t1,1,0,3,j_coin,5,0,0\n"
                "2,0,t2,3,2,2,y_coin,150,40,0\n"
                "3,0,t3,3,2,2,y_coin,150,40,0\n");
    tasks()->loadTaskConfig("late.txt");
    tasks()->initTaskData();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(settings()->getStringForKey("taskData", ""), "1_0_0_0_0") << "an empty list leaves the stored text";
    EXPECT_EQ(settings()->getIntegerForKey("taskTime", 0), now());
    code("1_2_1");
    // The bus records the posted code as well, so one post in all means that no task reacted to
    // it.
    EXPECT_EQ(bus().posts().size(), 1u) << "only the code itself";
}

TEST_F(TaskComponentTest, TheDrawShufflesIdsTwoToNWithTheGameStatesStream) {
    // Level 50 lets task 14 in too, so the pool has all thirteen ids from 2 to 14.
    openLevels(50);
    // The pool 2..14, each position i swapped with i + rndInt(0, d - 1),
    // d the positions from i to the end.
    Vesk_RandomStream::gameState().seed(77);
    std::vector<int> expected;
    for (int id = 2; id <= 14; ++id) {
        expected.push_back(id);
    }
    // The first step draws from 0 to 12 and the last from 0 to 1, twelve draws in all. Because d
    // shrinks as i grows, i plus the draw stays inside the pool. The number and the bounds of the
    // draws must match the component's own, or the two sequences part.
    for (size_t i = 0, d = expected.size(); d > 1; ++i, --d) {
        std::swap(
            expected[i],
            expected[i + static_cast<size_t>(Vesk_RandomStream::gameState().nextInt(0, static_cast<int>(d) - 1))]);
    }
    // Seeding again rewinds the shared stream, so the component draws the same numbers as the loop
    // above. Any other draw from this stream in between would spoil the comparison.
    Vesk_RandomStream::gameState().seed(77);
    EXPECT_EQ(tasks()->createRandomTaskId(), expected[0]);
    EXPECT_TRUE(log().contains("生成新任务，ID=" + std::to_string(expected[0])));
    // An id in today's list is passed over, whatever its state.
    tasks()->setTaskList({TaskData(expected[0], 3, TaskData::kRewardTaken)});
    Vesk_RandomStream::gameState().seed(77);
    // The same seed gives the same shuffled order, and the first id is now taken, so the second is
    // returned. Ids in use are therefore skipped after the shuffle; removing them from the pool
    // beforehand would change the order.
    EXPECT_EQ(tasks()->createRandomTaskId(), expected[1]);
}

TEST_F(TaskComponentTest, EachTypeAdvancesByItsRule) {
    const struct {
        const char* code;
        std::vector<int> advanced;
    } cases[] = {
        {"2_1_1_4", {2}},                     // type 2: the extra value is the parameter
        {"2_1_1", {13}},                      // three fields: extra 0
        {"2_1_1_4_9", {13}},                  // five fields: extra 0 as well
        {"3_2_1", {3, 4}},                    // both tasks of tool 2
        {"3_1_1", {}},                        // task 14 (tool 1) is not today's
        {"4_2_3", {5}},                       // gold spent
        {"4_1_3", {}},                        // silver
        {"5_0_1", {6}},      {"6_9_1", {7}},  // types 5, 6, 8 and 9 whatever the sub-value
        {"7_3_1", {8}},                       // the rank reached
        {"7_4_1", {}},       {"8_0_1", {9}},
        {"9_5_1", {10}},     {"10_0_1", {}},  // a pet task of parameter 0 never advances
        {"10_2_1", {12}},    {"11_0_1", {}},  // no such type
        {"3_2", {}},                          // short codes are ignored
        {"3", {}},           {"x_2_1", {}},   // reads as type 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The list is set anew for each case, as progress would otherwise carry over; the bus is
        // cleared after it so that only the code's own effects are compared.
        everyTaskRunning();
        bus().clear();
        code(c.code);
        std::vector<int> advanced;
        std::vector<std::string> refreshed;
        for (const Fields& task : listed()) {
            if (task[1] != 0) {
                advanced.push_back(task[0]);
                refreshed.push_back(std::to_string(task[0]) + " (next tick)");
            }
        }
        EXPECT_EQ(advanced, c.advanced);
        // Each advanced task posts one deferred refresh, in list order. This holds also for a task
        // that the code completes, such as task 6 with its target of 1.
        EXPECT_EQ(payloadsOf("notify_refresh_task"), refreshed);
    }
}

TEST_F(TaskComponentTest, ProgressStopsAtTheTargetAndADoneTaskNoLongerAdvances) {
    tasks()->setTaskList({TaskData(3, 0, TaskData::kRunning), TaskData(4, 0, TaskData::kRunning)});
    code("3_2_1");
    EXPECT_EQ(listed()[0], (Fields{3, 1, 0, 0, 0}));
    EXPECT_TRUE(payloadsOf("notify_update_task").empty());
    // Both tasks stand at 1, so 5 more would make 6; progress is cut to the targets 2 and 3 and
    // both become done. The update notification and the checked save belong to this step, while
    // the first code posted no update.
    code("3_2_5");
    EXPECT_EQ(listed(), (std::vector<Fields>{{3, 2, 1, 0, 0}, {4, 3, 1, 0, 0}}));
    EXPECT_EQ(payloadsOf("notify_update_task"), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(settings()->getStringForKey("taskData", ""), "3_2_1_0_0|4_3_1_0_0");
    bus().clear();
    code("3_2_1");
    EXPECT_EQ(listed(), (std::vector<Fields>{{3, 2, 1, 0, 0}, {4, 3, 1, 0, 0}}));
    EXPECT_EQ(bus().posts().size(), 1u) << "nothing but the code";
}

TEST_F(TaskComponentTest, CollectingPaysAndRecountsTheHeaderInsideTheCall) {
    // All resources start at 0, so the later amounts are exactly what was paid: y_coin goes to
    // getCoin, j_coin to getMoney.
    res()->init(0, 0, 0, 0, 0);
    tasks()->setTaskList({TaskData(1, 0, TaskData::kRunning), TaskData(3, 2, TaskData::kDone),
                          TaskData(4, 3, TaskData::kDone), TaskData(6, 0, TaskData::kRunning),
                          TaskData(13, 5, TaskData::kDone)});
    achievements()->setAchieveDataList({AchieveData(35, 0, 0, 0)});

    EXPECT_FALSE(tasks()->collectTaskReward(6)) << "still running";
    EXPECT_FALSE(tasks()->collectTaskReward(2)) << "not today's";
    EXPECT_TRUE(bus().posts().empty());

    ASSERT_TRUE(tasks()->collectTaskReward(3));
    EXPECT_EQ(res()->getCoin(), 150);
    EXPECT_EQ(listed()[1], (Fields{3, 2, 2, 0, 0}));
    // The header's progress is the number of collected tasks. Task 3 is the only one collected so
    // far; tasks 4 and 13 are done but do not count until their reward is taken.
    EXPECT_EQ(listed()[0], (Fields{1, 1, 0, 0, 0})) << "recounted before the call returned";
    // The three notifications, all at once, in this order.
    std::vector<RecordingBus::Post> posted;
    // Only these three names are compared, so other posts made during the call do not disturb the
    // check of their order.
    for (const RecordingBus::Post& post : bus().posts()) {
        if (post.name == "notify_update_task" || post.name == "notify_achieve_target" ||
            post.name == "notify_task_judge") {
            posted.push_back(post);
        }
    }
    EXPECT_EQ(posted, (std::vector<RecordingBus::Post>{{"notify_update_task", "3", true},
                                                       {"notify_achieve_target", "35_1", true},
                                                       {"notify_task_judge", "1_3_1", true}}));
    EXPECT_EQ(achievements()->findAchieveData(35)->m_nProgress, 1);

    // The second collected task completes the header (target 2).
    bus().clear();
    ASSERT_TRUE(tasks()->collectTaskReward(4));
    EXPECT_EQ(res()->getMoney(), 2);
    EXPECT_EQ(listed()[0], (Fields{1, 2, 1, 0, 0}));
    // Task 4 reports its collection first; the type-1 code that follows brings the header to 2 of
    // 2, which posts the same notification for id 1.
    EXPECT_EQ(payloadsOf("notify_update_task"), (std::vector<std::string>{"4", "1"}));

    // The header pays its own reward and posts no type-1 code.
    bus().clear();
    ASSERT_TRUE(tasks()->collectTaskReward(1));
    // The 2 gold of task 4 and the header's own 5 make 7. The header counts for achievement 35
    // like any other task, hence 3 after tasks 3, 4 and 1.
    EXPECT_EQ(res()->getMoney(), 7);
    EXPECT_TRUE(bus().postsOf("notify_task_judge").empty());
    EXPECT_EQ(achievements()->findAchieveData(35)->m_nProgress, 3);

    // A reward kind other than gold or silver: collected, nothing paid.
    ASSERT_TRUE(tasks()->collectTaskReward(13));
    EXPECT_EQ(res()->getMoney(), 7);
    EXPECT_EQ(res()->getCoin(), 150);
    EXPECT_EQ(listed()[4][2], TaskData::kRewardTaken);
    EXPECT_EQ(settings()->getStringForKey("taskData", ""), tasks()->taskDataText());
}

TEST_F(TaskComponentTest, ASwapCostsOneGoldOnlyWhenAReplacementIsFound) {
    tasks()->setTaskList(
        {TaskData(1, 0, TaskData::kRunning), TaskData(3, 2, TaskData::kDone), TaskData(5, 0, TaskData::kRunning)});
    // The first argument of init is the gold. At 0 the swap is refused before anything in the list
    // changes.
    res()->init(0, 0, 0, 0, 0);
    EXPECT_FALSE(tasks()->changeNewTask(3)) << "no gold";
    EXPECT_EQ(listed(), (std::vector<Fields>{{1, 0, 0, 0, 0}, {3, 2, 1, 0, 0}, {5, 0, 0, 0, 0}}));
    EXPECT_FALSE(tasks()->changeNewTask(8)) << "not today's";

    res()->init(5, 0, 0, 0, 0);
    bus().clear();
    // A done task whose reward is still waiting can be swapped as well; its progress and state go
    // with it.
    ASSERT_TRUE(tasks()->changeNewTask(3));
    EXPECT_EQ(res()->getMoney(), 4);
    const std::vector<Fields> list = listed();
    // The replacement may be none of the ids listed at the time of the swap, and that includes the
    // task being swapped out.
    EXPECT_NE(list[1][0], 3);
    EXPECT_NE(list[1][0], 1);
    EXPECT_NE(list[1][0], 5);
    EXPECT_EQ(list[1][1] + list[1][2], 0) << "a new running task in the same place";
    // The gold spent counted for the gold task at once.
    EXPECT_EQ(list[2], (Fields{5, 1, 0, 0, 0}));
    EXPECT_EQ(payloadsOf("notify_change_task"), (std::vector<std::string>{"1 (next tick)"}));
    EXPECT_EQ(settings()->getStringForKey("taskData", ""), tasks()->taskDataText());

    // Every other task in use: no replacement, and the gold stays.
    writeConfig("pair.txt",
                "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
                "1,0,t1,1,0,3,j_coin,5,0,0\n"
                "2,0,t2,3,2,2,y_coin,150,0,0\n"
                "3,0,t3,3,2,2,y_coin,150,0,0\n");
    tasks()->loadTaskConfig("pair.txt");
    tasks()->setTaskList({TaskData(2, 1, TaskData::kRunning), TaskData(3, 0, TaskData::kRunning)});
    // Ids 2 and 3 are the whole pool of this table and both are listed. The gold stays at the 4
    // left from the swap above, so payment depends on a replacement having been found.
    EXPECT_FALSE(tasks()->changeNewTask(2));
    EXPECT_EQ(res()->getMoney(), 4);
    EXPECT_EQ(listed(), (std::vector<Fields>{{2, 1, 0, 0, 0}, {3, 0, 0, 0, 0}}));
}

// Each rejected row logs one error and the rest of the table is still read, while a table refused
// as a whole logs one error and stays empty. The nine-cell rows agree with their nine-cell header
// and are refused all the same. A header with a single row is too short; the repeated-id case
// shows that three lines are enough.
TEST_F(TaskComponentTest, TheTableNeedsTenColumnsAndRowsOfTheHeadersCount) {
    const std::string header = "id,spare,text,type,param,target,award,num,minLevel,needLevel\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<int> ids;
        size_t errors;
    } cases[] = {
        {"rows of other counts",
         header + "1,0,t1,1,0,3,j_coin,5,0,0\n2,0,t2,3,2\n3,0,t3,3,2,2,y_coin,150,0,0,9\n"
                  "4,0,t4,3,2,2,y_coin,150,0,0\n",
         {1, 4},
         2},
        {"the first row of an id",
         header + "2,0,first,3,2,2,y_coin,150,0,0\n2,0,second,3,2,2,y_coin,150,0,0\n",
         {2},
         0},
        {"a header of nine cells",
         "id,spare,text,type,param,target,award,num,minLevel\n1,0,t,1,0,3,j_coin,5,0\n"
         "2,0,t,3,2,2,y_coin,1,0\n",
         {},
         1},
        {"two lines", header + "1,0,t1,1,0,3,j_coin,5,0,0\n", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log().clear();
        writeConfig("table.txt", c.text);
        // The reader fills the map it is given, so each case starts from an empty one of its own.
        std::map<int, TaskConfig> table;
        TaskComponent::ReadTaskConfigFile(table, "table.txt");
        std::vector<int> ids;
        for (const auto& entry : table) {
            ids.push_back(entry.first);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(logLines("task.txt read error!"), c.errors);
        // Only the repeated-id case yields a table that begins with id 2, so the text check
        // applies to that case alone.
        if (!table.empty() && table.begin()->first == 2) {
            EXPECT_EQ(table.begin()->second.m_sTextKey, "first");
        }
    }
}

TEST_F(TaskComponentTest, TheListenerTakesCodesPostedAtOnceOrAtTheNextTick) {
    tasks()->setTaskList({TaskData(6, 0, TaskData::kRunning), TaskData(7, 0, TaskData::kRunning)});
    DataComponent::postNotify("notify_task_judge", "5_0_1", true);
    EXPECT_EQ(listed()[0][2], TaskData::kDone);
    // The deferred code leaves task 7 running until the bus ticks; the immediate one above had
    // finished task 6 by the time the post returned.
    DataComponent::postNotify("notify_task_judge", "6_0_1", false);
    EXPECT_EQ(listed()[1][2], TaskData::kRunning);
    bus().tick();
    EXPECT_EQ(listed()[1][2], TaskData::kDone);
    // The facade applies a code directly.
    tasks()->setTaskList({TaskData(8, 0, TaskData::kRunning)});
    // Rank 3 equals task 8's parameter and its target is 1, so this one call completes it without
    // a post from the test.
    state()->updateTaskTarget("7_3_1");
    EXPECT_EQ(listed()[0][2], TaskData::kDone);
}

}  // namespace
