#pragma once
// A desktop-only view that shows the board of one level as the play screen
// builds it: `--view BoardPreview:12` for level 12 of "map.db",
// `--view BoardPreview:dream_302` for the dream key 302 ("%d%02d" of scene
// and level) of "map_dream.db". It readies what the loading step would
// (the configuration folder, the game configuration, the armatures with
// their atlases, the board's sheet and the jewel effect table), loads the
// row into a board model it owns, and centres the board with fixed top-bar
// points above it. The board's rectangle is logged once, in frame pixels
// from the top left; a key that names no level logs one line and leaves
// the view empty. The board takes touches (and the host's --input
// scripts) and plays the rounds they start; each round end is logged
// with the round's number, the score and the moves used, and so is the
// end of the level (won, lost, or the end of an arena match) with the
// notification that told it, the score and the moves used.
//
// The host registers it; the game's library never does.

#include <memory>
#include <string>

#include "Vesk/Abs_Vesk_UI_View.h"

class GameModel_Chessboard;
class GameWidget_Chessboard;

class BoardPreview : public Abs_Vesk_UI_View {
public:
    static constexpr const char* kViewName = "BoardPreview";

    explicit BoardPreview(const std::string& parameter);
    ~BoardPreview() override;

    VESK_VIEW_CREATE_ME(BoardPreview)

    bool init() override;
    void onEnter() override;
    void changeSize(float width, float height, bool landscape, float scale) override;
    void onExit() override;

    GameWidget_Chessboard* getBoard() const { return m_pBoard; }

private:
    // Loads the level the key names into m_pModel; false for a bad key or
    // a missing row.
    bool loadLevel(const std::string& key);
    void placeBoard();
    void logBoardRect();
    void onRoundEnd(const std::string& payload);
    void onLevelWon(const std::string& payload);
    void onLevelLost(const std::string& payload);
    void onArenaEnd(const std::string& payload);
    void logLevelEnd(const char* notification) const;

    std::string m_sKey;
    std::unique_ptr<GameModel_Chessboard> m_pModel;
    GameWidget_Chessboard* m_pBoard = nullptr;  // child of the view
    bool m_bRectLogged = false;
    int m_nRounds = 0;
};
