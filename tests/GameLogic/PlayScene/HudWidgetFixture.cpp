/*
 * Prepares the shared state that the HUD widgets read and clears it again after each test. Set-up
 * brings in the art, the config tables and the scene table, and sends the components' posts to the
 * application's bus, where a NotifyLog can record them. A test then loads a board or sets the
 * clock as it needs.
 */
#include "HudWidgetFixture.h"

#include <ctime>

#include <rapidjson/document.h>

#include "GameData/ActivityComponent.h"
#include "GameData/DataComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ToolComponent.h"
#include "Vesk/Vesk_ConfigSeeder.h"
#include "Vesk/Vesk_NotificationMessage_Response.h"
#include "base/Clock.h"
#include "render/SpriteFrameCache.h"

eng::RefPtr<NotifyLog> NotifyLog::listen(const std::string& name) {
    auto log = eng::RefPtr<NotifyLog>::adopt(new NotifyLog());
    Vesk_App::getInstance()->addNotifyListener(name, log.get(), vesk_notify_selector(NotifyLog::onNotify));
    return log;
}

void HudWidgetTest::SetUp() {
    UIKitTest::SetUp();
    // Comes before the sheet and the tables, which are loaded by bare file name.
    m_resources = std::make_unique<PlaySceneResources>("orbis_hud_");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui02.plist");
    // The state components post on the application's bus, as in the game.
    DataComponent::setNotifyPoster([](const std::string& name, const std::string& payload, bool immediate) {
        Vesk_App::getInstance()->postNotify(name, payload, immediate);
    });
    ToolComponent::getInstance()->loadToolConfig("tool.txt");
    ToolComponent::getInstance()->setUserToolList({});
    PetComponent::getInstance()->loadPetConfig("pet.txt");
    // Levels 1-10 in scene 1, 11-20 in scene 2, 21-30 in scene 3.
    model->m_vBattleSceneIds = {10, 1, 20, kSceneOfLevel12, 30, 3};
}

void HudWidgetTest::TearDown() {
    // The board goes first and the resources last, the reverse of how they came.
    m_board.reset();
    ToolComponent::getInstance()->setUserToolList({});
    DataComponent::setNotifyPoster(nullptr);
    UIKitTest::TearDown();
    m_resources.reset();
}

GameModel_Chessboard* HudWidgetTest::makeBoard(Board kind) {
    // Dropped before the new board is built, so that two never exist at once.
    m_board.reset();
    if (Vesk_ConfigSeeder::seedMissing({"map.db", "map_dream.db"}) < 0) {
        return nullptr;
    }
    m_board = std::make_unique<GameModel_Chessboard>();
    bool loaded = false;
    switch (kind) {
    case Board::Level12:
        loaded = m_board->loadMapData(12);
        break;
    case Board::Dream:
        loaded = m_board->loadDreamMapData(3, 2);
        break;
    case Board::Arena:
        loaded = m_board->loadArenaMapData();
        break;
    }
    if (!loaded) {
        // A failed load gives the caller null, not a half-filled board.
        m_board.reset();
    }
    return m_board.get();
}

void HudWidgetTest::openActivitiesOn(int day, int hours, int minutes, int seconds) {
    std::tm date{};
    date.tm_year = 2023 - 1900;
    // Months count from 0, so 10 is November.
    date.tm_mon = 10;
    date.tm_mday = day;
    date.tm_hour = hours;
    date.tm_min = minutes;
    date.tm_sec = seconds;
    // Lets mktime work out whether daylight saving applies.
    date.tm_isdst = -1;
    // The clock is set before the activities are reset and updated, so they start on the chosen
    // day.
    eng::Clock::setNow(static_cast<double>(std::mktime(&date)));
    ActivityComponent::getInstance()->reset();
    rapidjson::Document reply;
    reply.Parse(R"({"sale": {"activityId": 2, "work": true}})");
    ActivityComponent::getInstance()->updateActivityServer(reply);
}
