// A purchase, a first purchase, a store delivery again, a backend
// confirmation and every kind of spending, each run in a child process
// that is killed at every atomic write in turn: before the new file
// replaces the old one, and right after it has. The next start must show
// the whole step or nothing of it, and a purchase delivered again (or a
// confirmation answered again) after that start must end in the whole
// step, credited exactly once.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/DreamComponent.h"
#include "GameData/FBComponent.h"
#include "GameData/GiftComponet.h"
#include "GameData/LadderComponent.h"
#include "GameData/MallComponet.h"
#include "GameData/ShopComponent.h"
#include "GameData/TaskComponent.h"
#include "GameData/TaskData.h"
#include "PurchaseFixture.h"
#include "base/Log.h"
#include "platform/AtomicFile.h"
#include "platform/FileBatch.h"

namespace {

namespace fs = std::filesystem;

// The child's exit when the kill point was reached.
constexpr int kKilled = 42;

struct KillPoint {
    eng::AtomicFile::Step step = eng::AtomicFile::Step::Rename;
    int nth = 0;  // 0: never
};

class SaveStepKillTest : public PurchaseFixture {
protected:
    struct StepCase {
        const char* what;
        std::function<void()> prepare;  // the state before the step
        std::function<void()> step;
        std::function<void()> again;  // the same delivery after a start; null for none
        bool changes;                 // the whole step differs from none of it
    };

    void TearDown() override {
        eng::AtomicFile::setStepObserver(nullptr);
        TaskComponent::getInstance()->disposeTaskData();
        TaskComponent::getInstance()->loadTaskConfig("none.txt");
        PurchaseFixture::TearDown();
    }

    // A new process on the writable directory as it is: the settings (and
    // with them a half-written step), the payment files and the player
    // record are read again.
    void restart() {
        eng::UserDefault::getInstance()->reload();
        res()->reloadPurchases();
        state()->loadLocalUserData();
    }

    // What the next start shows of everything a step may touch.
    std::string summary() {
        std::ostringstream out;
        out << "gold " << state()->getMoney() << ", silver " << state()->getCoin() << ", macarons "
            << state()->getMacaron1() << "/" << state()->getMacaron2() << ", prestige " << res()->getPrestige()
            << ", lives " << state()->getCurrentLife() << "\ntools";
        for (const Tool& tool : tools()->getUserToolList()) {
            out << " " << tool.m_nId << ":" << tool.m_nCount;
        }
        std::vector<PetData*> pets;
        state()->getOwnPetList(pets);
        out << "\npets";
        for (const PetData* pet : pets) {
            out << " " << pet->m_nId << ":" << pet->m_nLevel << (pet->m_bTalent1 ? "t" : "")
                << (pet->m_bTalent2 ? "t" : "") << (pet->m_bTalent3 ? "t" : "");
        }
        std::vector<AchieveData*> stages;
        achievements()->getAchieveDataList(stages);
        out << "\nachievement stages collected";
        for (const AchieveData* stage : stages) {
            out << " " << stage->m_nCollected;
        }
        out << "\nsocial reward " << FBComponent::getInstance()->m_bFBReward << "\nhidden levels done";
        for (const auto& record : levels()->getCheckpointList()) {
            out << (record->m_bHideDone ? " " + std::to_string(record->m_nId) : "");
        }
        out << "\nfirst purchase " << res()->isFirstCharge() << "\nrecords";
        for (const std::string& record : res()->getPaymentRecords()) {
            out << " " << record;
        }
        out << "\nhandled";
        for (const std::string& order : res()->getHandledOrders()) {
            out << " " << order;
        }
        eng::UserDefault* settings = eng::UserDefault::getInstance();
        out << "\nsettings";
        for (const char* key : {"activityState", "shopGoods", TaskComponent::kDataKey}) {
            out << " " << key << "=" << settings->getStringForKey(key, "-");
        }
        for (const char* key : {DreamComponent::kPlaysKey, "turntableNum", "turntableIndex"}) {
            out << " " << key << "=" << settings->getIntegerForKey(key, -1);
        }
        for (const char* key : {"turntableReward", "isFirstCharge"}) {
            out << " " << key << "=" << settings->getBoolForKey(key, false);
        }
        return out.str();
    }

    // Runs the step in a child killed at `kill`; true when the child was
    // killed there, false when it ran the step to its end first.
    static bool runChild(const std::function<void()>& step, KillPoint kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            eng::Log::setQuiet(true);
            int seen = 0;
            eng::AtomicFile::setStepObserver([&seen, kill](const std::string&, eng::AtomicFile::Step at) {
                if (kill.nth > 0 && at == kill.step && ++seen == kill.nth) {
                    ::_exit(kKilled);
                }
            });
            step();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the child ended with status " << status;
        return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
    }

    void replaceWritable(const fs::path& image) {
        fs::remove_all(writable());
        fs::copy(image, writable(), fs::copy_options::recursive);
        eng::FileUtils::getInstance()->purgeCachedEntries();
    }

    void runCase(const StepCase& c) {
        SCOPED_TRACE(c.what);
        // A new player for each step.
        fs::remove_all(writable());
        fs::create_directories(writable());
        restart();
        res()->init(1000, 5000, 100, 100, 1000);
        c.prepare();
        state()->saveUserDataLocal();
        state()->flushUserData();
        // The state before, as a start reads it.
        restart();
        state()->flushUserData();
        const fs::path image = writable().parent_path() / "before";
        fs::remove_all(image);
        fs::copy(writable(), image, fs::copy_options::recursive);
        const std::string none = summary();

        ASSERT_FALSE(runChild(c.step, KillPoint{}));
        restart();
        const std::string whole = summary();
        if (c.changes) {
            ASSERT_NE(whole, none) << "the step changed nothing";
        } else {
            ASSERT_EQ(whole, none);
        }

        int kills = 0;
        for (eng::AtomicFile::Step step : {eng::AtomicFile::Step::Rename, eng::AtomicFile::Step::Published}) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(step == eng::AtomicFile::Step::Rename ? "before" : "after") +
                             " the publication of write " + std::to_string(nth));
                replaceWritable(image);
                restart();
                if (!runChild(c.step, KillPoint{step, nth})) {
                    break;
                }
                ++kills;
                log().clear();
                restart();
                // Before the first file (the journal, when the step writes
                // several) is published the start sees none of the step;
                // from then on, all of it.
                const bool first = step == eng::AtomicFile::Step::Rename && nth == 1;
                EXPECT_EQ(summary(), first ? none : whole) << (first ? "none" : "whole") << " was due";
                EXPECT_FALSE(fs::exists(writable() / eng::FileBatch::kJournalName)) << "the start finished it";
                if (c.again) {
                    c.again();
                    restart();
                    EXPECT_EQ(summary(), whole) << "delivered again after the start";
                }
            }
        }
        if (c.changes) {
            EXPECT_GE(kills, 2) << "the step writes something";
        }
    }

    void useTables() {
        writeConfig("giftreward.txt", "id,name,kinds,counts,old,price\n7,starter,1|8|4,100|5|2,60,30\n");
        GiftComponet::getInstance()->reloadConfig();
        writeConfig("shop.txt", "id,kind,count,price\n3,4,3,-300\n");
        MallComponet::getInstance()->reloadConfig();
        writeResource("sale.xml",
                      "<shop><g key=\"1\"><life a=\"1\" b=\"0\" c=\"5\" d=\"0\" e=\"100\"/>"
                      "<item_1 a=\"2\" b=\"0\" c=\"3\" d=\"0\" e=\"50\"/></g></shop>");
        ShopComponent::getInstance()->loadShopXml("sale.xml");
        writeConfig("task.txt",
                    "id,spare,text,type,param,target,award,num,minLevel,needLevel\n"
                    "1,0,t1,1,0,2,j_coin,5,0,0\n2,0,t2,2,4,10,y_coin,100,0,0\n3,0,t3,6,0,1,j_coin,1,0,0\n");
        TaskComponent::getInstance()->loadTaskConfig("task.txt");
    }
};

const char* const kRedelivered = R"({"channel":"google","coins":60,"ex":"2","orderID":"again-1"})";
const char* const kConfirmed = R"({"channel":"google","coins":60,"ex":"2","orderID":"confirm-1"})";

TEST_F(SaveStepKillTest, EveryStepIsWholeOrNoneAfterAKillAtAnyWrite) {
    useTables();
    const std::string bought = storeResult("bought-1", 2, 60);
    const std::string first = storeResult("first-1", 1, 10);
    const StepCase cases[] = {
        {"a purchase", [this] { firstPurchaseDone(); }, [bought] { purchase(bought); }, [bought] { purchase(bought); },
         true},
        {"a first purchase", [] {}, [first] { purchase(first); }, [first] { purchase(first); }, true},
        {"the store delivers a handled purchase again",
         [this] {
             firstPurchaseDone();
             purchase(kRedelivered);
             answerAll(true, R"({"order":"again-1"})");
         },
         [] { purchase(kRedelivered); }, nullptr, false},
        {"the backend confirms a record",
         [this] {
             firstPurchaseDone();
             purchase(kConfirmed);
         },
         [] { res()->NET_buyCoin(true, R"({"order":"confirm-1"})"); },
         [] { res()->NET_buyCoin(true, R"({"order":"confirm-1"})"); }, true},
        {"silver for gold", [] {}, [] { res()->buySilver(1); }, nullptr, true},
        {"a tool pack", [] {}, [] { tools()->buyTool(1, 1, 1); }, nullptr, true},
        {"a gift pack", [] {}, [] { GiftComponet::getInstance()->buyGift(7); }, nullptr, true},
        {"a mall item for silver", [] {}, [] { MallComponet::getInstance()->buyCommodity(3); }, nullptr, true},
        {"a pet for gold", [] {}, [] { pets()->buyPet(2, PetComponent::kWayGold); }, nullptr, true},
        {"a pet's talent", [] {}, [] { pets()->buyPetTalent(1, 2); }, nullptr, true},
        {"five lives", [] {}, [] { lives()->buyLifeUseMoney(2, nullptr); }, nullptr, true},
        {"a hidden level bought", [] { openLevels(6); }, [] { levels()->buyHideLevel(5); }, nullptr, true},
        {"a dream play bought",
         [] {
             eng::UserDefault::getInstance()->setIntegerForKey(DreamComponent::kResetTimeKey, now());
             eng::UserDefault::getInstance()->setIntegerForKey(DreamComponent::kPlaysKey, 0);
             DreamComponent::getInstance()->updateDreamData();
         },
         [] { DreamComponent::getInstance()->reduceDreamNum(); }, nullptr, true},
        {"a new task",
         [] {
             TaskComponent::getInstance()->setTaskList({TaskData(1, 0, TaskData::kRunning)});
             TaskComponent::getInstance()->saveTaskData(true);
         },
         [] { TaskComponent::getInstance()->changeNewTask(1); }, nullptr, true},
        {"a task's reward",
         [] {
             TaskComponent::getInstance()->setTaskList({TaskData(1, 2, TaskData::kDone)});
             TaskComponent::getInstance()->saveTaskData(true);
         },
         [] { TaskComponent::getInstance()->collectTaskReward(1); }, nullptr, true},
        {"the sale shop's refresh",
         [] {
             eng::UserDefault::getInstance()->setStringForKey("shopGoods", std::to_string(now()));
             ShopComponent::getInstance()->loadShopGoods();
         },
         [] { ShopComponent::getInstance()->refreshListData(); }, nullptr, true},
        {"a paid prize-wheel spin", [] { LadderComponent::getInstance()->m_nTurntableNum = 0; },
         [] { LadderComponent::getInstance()->startTurntable(); }, nullptr, true},
        // Rewards that mark themselves taken are steps of the same kind.
        {"an achievement's reward", [] { achievements()->findAchieveData(1)->m_nProgress = 10; },
         [] { achievements()->collectAchieveReward(1); }, nullptr, true},
        {"the social login's reward", [] { FBComponent::getInstance()->m_bFBReward = false; },
         [] { FBComponent::getInstance()->getFBReward(); }, nullptr, true},
    };
    for (const StepCase& c : cases) {
        runCase(c);
    }
}

}  // namespace
