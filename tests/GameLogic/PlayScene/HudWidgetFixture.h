#pragma once
// The UI kit's headless game with what the pet figure and the booster bar
// read: the authored sample tables ("pet.txt", "tool.txt") and level
// databases, the generated art pack with the play screen's sheets, a
// battle-scene table in the game model, and board models loaded as the
// play screen loads them. Notifications are recorded by name.

#include <memory>
#include <string>
#include <vector>

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "PlaySceneResources.h"
#include "UIKitFixture.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"

// The payloads of one notification, in arrival order.
class NotifyLog : public eng::Ref {
public:
    static eng::RefPtr<NotifyLog> listen(const std::string& name);
    void onNotify(const std::string& payload) { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class HudWidgetTest : public UIKitTest {
protected:
    enum class Board { Level12, Dream, Arena };

    void SetUp() override;
    void TearDown() override;

    // A board model of that kind, current (csp_instance) until dropBoard or
    // the next makeBoard.
    GameModel_Chessboard* makeBoard(Board kind);
    void dropBoard() { m_board.reset(); }
    // The test's writable directory (searched before the resources).
    const std::filesystem::path& writable() const { return m_resources->writable(); }
    // Frames until the next logic tick has delivered the deferred posts.
    void logicTick() { advance(0.25); }

    // The clock at a local time of November 2023, the activities started
    // on that day and the login reply's activity list applied: the tool
    // sale (days 1 to 5) runs with its countdown on those days.
    static void openActivitiesOn(int day, int hours, int minutes, int seconds);

    // The battle scene of the sample table's level 12.
    static constexpr int kSceneOfLevel12 = 2;

private:
    std::unique_ptr<PlaySceneResources> m_resources;
    std::unique_ptr<GameModel_Chessboard> m_board;
};
