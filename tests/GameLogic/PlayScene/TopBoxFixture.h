#pragma once
// The top bar's world: the board view's fixture (art pack, armatures of the
// loading step, "jewel_fx.txt", search folders) with the sample level
// databases copied into "game_cfg/", the boss table, the picture sheets of
// the HUD ("ui01", "ui02", "play_ui0") and a dream run at its first level.
// Boards are loaded from the sample levels into the fixture's model, the
// current board while the test runs.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardViewFixture.h"
#include "GameData/HideLevelPointInfo.h"
#include "GameLogic/PlayScene/GameWidget_TopBox.h"

// Records the notifications it is given.
class NotifyRecorder : public eng::Ref {
public:
    void onNotify(const std::string& payload) { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class TopBoxTest : public BoardViewTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sample level n of "map.db" (its boss from the boss table).
    bool loadLevel(int level) { return m_board.loadMapData(level); }
    // The hidden level attached to level n, lasting `seconds`.
    bool loadHidden(int level, int seconds);
    bool loadArena() { return m_board.loadArenaMapData(); }
    // The dream level of scene and scene level, the run at that scene.
    bool loadDream(int scene, int sceneLevel);

    // A bar placed as the play scene places it (top middle in portrait, the
    // lower-left corner otherwise), added to the scene and laid out for the
    // screen size; null when it cannot be made.
    GameWidget_TopBox* makeBar(float width, float height);
    // Sets the item goals' collected counts, in order.
    void collect(const std::vector<int>& counts);
    // Sets the score reached.
    void score(uint32_t points) { m_board.m_goalInfo.m_nCurScore = points; }

    // The children of a node that are armatures of that name.
    static int armaturesNamed(const eng::Node* parent, const std::string& name);

    GameWidget_TopBox* m_pBar = nullptr;
    std::unique_ptr<HideLevelPointInfo> m_pHidden;
};
