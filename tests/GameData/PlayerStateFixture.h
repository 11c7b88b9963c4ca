#pragma once
// Set-up of the tests of the player's state: the scratch folders, manual
// clock and captured log of GameStateFixture, a recording bus, small
// tables (pets, achievements, tools, 31 map levels with hidden levels on
// 5, 12, 20, 25 and 27), and a new player made by loading from an empty
// writable directory. The bus and the log are cleared after the set-up.

#include <memory>
#include <string>
#include <vector>

#include "GameData/AchieveComponent.h"
#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/LevelPointTable.h"
#include "GameData/LifeComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ResComponent.h"
#include "GameData/ToolComponent.h"
#include "GameStateFixture.h"
#include "RecordingBus.h"
#include "base/Clock.h"
#include "core/Director.h"
#include "core/Scheduler.h"

// Pet 1 is free; 2 and 3 are for sale (2 for 50 and 30 macarons, 3000
// silver or 80 gold; 3 for 120 gold only), 4 and 6 are not. Feeding pet 1
// costs (10, 5) at level 1, (20, 10) at level 2 and (40, 20) at level 3.
inline const char* const kPlayerPetTable =
    "id,feed,skills,kind,macaron,silver,gold,maxSp,bubble,owned1,owned2,battle,col12,talents,col14,name\n"
    "1,0|0|10|5|20|10|40|20,1-3|1-4|2-2-3-1|2-3,0,0,0,0,100|120|140|160,b1,o1a,o1b,5|10|15|20,1|2,20|40|60,0,pet_1\n"
    "2,0|0|10|5|20|10|40|20,1-2,2,50|30,-3000,80,100,b2,o2a,o2b,10|12|14|16,0,30,0,pet_2\n"
    "3,0|0|10|5,1-2,2,0,0,120,100,b3,o3a,o3b,10,0,30,0,pet_3\n"
    "4,0|0|10|5,1-2,1,0,0,0,100,b4,o4a,o4b,10,0,30,0,pet_4\n"
    "6,0|0|10|5,1-2,1,0,0,0,100,b6,o6a,o6b,10,0,30,0,pet_6\n";

// Stage targets and gold per stage of the achievements the tests use;
// achievement 25 lists no reward for its second stage.
inline const char* const kPlayerAchieveTable =
    "id,spare,title,tips,targets,rewards\n"
    "1,0,t1,d1,10|50|100,5|10|20\n"
    "11,0,t11,d11,2|3|4,5|5|5\n"
    "12,0,t12,d12,2|3|4,5|5|5\n"
    "16,0,t16,d16,2|3|4,5|5|5\n"
    "20,0,t20,d20,2|4,5|5\n"
    "21,0,t21,d21,1|3,5|5\n"
    "22,0,t22,d22,5|20,5|10\n"
    "23,0,t23,d23,10|20,5|5\n"
    "24,0,t24,d24,3|30,5|5\n"
    "25,0,t25,d25,1|5,3\n"
    "27,0,t27,d27,1000,5\n"
    "28,0,t28,d28,100|1000,5|5\n"
    "35,0,t35,d35,1,5\n";

inline const char* const kPlayerToolTable =
    "id,name,self,price1,price2,price3,packs,hours,unlock,desc,icon,discount\n"
    "1,n1,0,30,0,0,3,0,1,d1,icon_prop_1,0\n"
    "2,n2,1,40,0,0,3,24,1,d2,icon_prop_2,0\n"
    "3,n3,0,0,0,90,1,0,1,d3,icon_prop_3,0\n";

class PlayerStateFixture : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        m_bus = std::make_unique<RecordingBus>();
        writeResource("player_pets.txt", kPlayerPetTable);
        pets()->loadPetConfig("player_pets.txt");
        writeConfig("player_achieve.txt", kPlayerAchieveTable);
        achievements()->loadAchieveConfig("player_achieve.txt");
        writeResource("player_tools.txt", kPlayerToolTable);
        tools()->loadToolConfig("player_tools.txt");
        useLevelPoints(31);
        // As a start does: the purchase files and the first-purchase flag of
        // this writable directory, then the record.
        res()->reloadPurchases();
        state()->loadLocalUserData();
        bus().clear();
        log().clear();
    }

    void TearDown() override {
        state()->closeUserData();
        LifeComponent::getInstance()->stopLifeSchedule();
        LevelPointTable::setCurrent(nullptr);
        m_bus.reset();
        GameStateFixture::TearDown();
    }

    // Map levels 1 to `count`; levels 5, 12, 20, 25 and 27 (when present)
    // carry hidden levels priced 200, 300, 400, 500 and 600 silver with the
    // rewards (one tool 1, one tool 2), (20 gold, 500 silver, 5 macaron 1),
    // an odd list (300 silver and a lone 6), an empty list and a lone 7.
    void useLevelPoints(int count) {
        std::string xml = "<map>";
        for (int id = 1; id <= count; ++id) {
            const std::string ids = std::to_string(id);
            const char* hidden = "";
            if (id == 5) {
                hidden = "<hide>1</hide><limit>45,4000,200</limit><reward>4,1,5,1</reward>";
            } else if (id == 12) {
                hidden = "<hide>2</hide><limit>60,6000,300</limit><reward>1,20,2,500,3,5</reward>";
            } else if (id == 20) {
                hidden = "<hide>3</hide><limit>60,6000,400</limit><reward>2,300,6</reward>";
            } else if (id == 25) {
                hidden = "<hide>4</hide><limit>60,6000,500</limit><reward></reward>";
            } else if (id == 27) {
                hidden = "<hide>5</hide><limit>60,6000,600</limit><reward>7</reward>";
            }
            xml += "<p id=\"" + ids + "\"><x>1</x><y>" + ids + "</y>" + (*hidden ? hidden : "<hide>0</hide>") + "</p>";
        }
        m_points.clear();
        m_points.loadText(xml + "</map>");
        LevelPointTable::setCurrent(&m_points);
    }

    // The player's records: levels 1 to `open` - 1 won with `stars` each,
    // `open` the newest open level; no unlock pending.
    static void openLevels(int open, int stars = 1) {
        std::vector<CheckPoint> records;
        for (int id = 1; id < open; ++id) {
            records.emplace_back(id, 1000, stars, false, false);
        }
        records.emplace_back(open, 0, 0, false, false);
        LevelComponent::getInstance()->setCheckpointList(records);
        LevelComponent::getInstance()->clearUnlockPending();
    }

    // The clock moves on one second at a time, the engine's timers running
    // after each.
    static void advance(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            eng::Clock::setNow(eng::Clock::now() + 1.0);
            scheduler()->update(1.0f);
        }
    }
    // The engine's timers of one frame, without the clock moving.
    static void frame() { scheduler()->update(1.0f / 60.0f); }
    static int now() { return static_cast<int>(eng::Clock::now()); }

    // The bytes of the record file, unscrambled; empty when it does not load.
    std::vector<unsigned char> savedBytes() const {
        Vesk_Ext_DataStream stream;
        eng::FileUtils::getInstance()->purgeCachedEntries();
        stream.load((writable() / GameData::kUserDataFile).string(), true);
        return stream.bytes();
    }

    // The ids of table rows or records, in list order.
    template <class Row>
    static std::vector<int> idsOf(const std::vector<Row*>& rows) {
        std::vector<int> ids;
        for (const Row* row : rows) {
            ids.push_back(row->m_nId);
        }
        return ids;
    }

    // The posts of the currencies' and stocks' changes and of the task and
    // achievement codes, in order (without the achievements' answers).
    std::vector<RecordingBus::Post> changesAndCodes() const {
        std::vector<RecordingBus::Post> posts;
        for (const RecordingBus::Post& post : m_bus->posts()) {
            if (post.name.find("_change") != std::string::npos || post.name == "notify_task_judge" ||
                post.name == "notify_achieve_target") {
                posts.push_back(post);
            }
        }
        return posts;
    }

    // How many lines of the captured log are exactly `line`.
    size_t logLines(const std::string& line) {
        size_t n = 0;
        for (const auto& entry : log().entries()) {
            n += entry.line == line ? 1 : 0;
        }
        return n;
    }

    static eng::Scheduler* scheduler() { return eng::Director::getInstance()->getScheduler(); }
    static GameData* state() { return GameData::getInstance(); }
    static LifeComponent* lives() { return LifeComponent::getInstance(); }
    static ResComponent* res() { return ResComponent::getInstance(); }
    static LevelComponent* levels() { return LevelComponent::getInstance(); }
    static PetComponent* pets() { return PetComponent::getInstance(); }
    static AchieveComponent* achievements() { return AchieveComponent::getInstance(); }
    static ToolComponent* tools() { return ToolComponent::getInstance(); }
    RecordingBus& bus() { return *m_bus; }

private:
    std::unique_ptr<RecordingBus> m_bus;
    LevelPointTable m_points;
};
