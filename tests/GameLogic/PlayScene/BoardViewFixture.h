#pragma once
// A headless game with what the board view reads at run time: the UI kit's
// fixture (director, application, game model, root layer, "play_ui0.plist",
// recorded audio, captured log), the authored sample resources, the game
// model's counts of the sample pack (26 piece animations, 16 effects), the
// armatures of the loading step with their atlases, and a logic object
// holding "jewel_fx.txt". Boards come from the board model tests' text
// grids.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "GameLogic/GameLogic.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/PlayScene/GameConfig_Play.h"
#include "GameLogic/PlayScene/GameWidget_Chessboard.h"
#include "PlaySceneResources.h"
#include "UIKitFixture.h"

class BoardViewTest : public UIKitTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the grid into the test's board model (false on a malformed
    // grid).
    bool loadGrid(const std::string& grid) { return board_fixture::load(m_board, grid); }
    // A board widget for the model with 78-point cells, added to the scene
    // and entered; null when it cannot be made.
    GameWidget_Chessboard* makeBoardView();

    // The children of the item root in one layer order, in child order.
    std::vector<eng::Node*> layer(int order) const;

    GameModel_Chessboard m_board;
    GameWidget_Chessboard* m_pView = nullptr;
    GameLogic* m_pLogic = nullptr;

private:
    std::unique_ptr<PlaySceneResources> m_resources;
};

// The armature name of a node (empty when it is none).
std::string armatureNameOf(const eng::Node* node);
// The movement an armature node plays (empty when it plays none).
std::string movementOf(const eng::Node* node);
// How often `needle` occurs in `text`.
int occurrences(const std::string& text, const std::string& needle);
