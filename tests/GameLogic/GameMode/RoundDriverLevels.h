#pragma once
// The sample levels the build makes ("map.db" and "map_dream.db" in
// ${ORBIS_BINARY_DIR}/Resources), set up as a first start would find them
// for the round driver's tests and the benchmark: a fresh writable folder
// whose "game_cfg/" receives the packaged databases, and the packaged boss
// table. The previous writable path and resource roots come back when it
// goes.

#include <string>
#include <vector>

class GameModel_Chessboard;

class RoundDriverLevels {
public:
    struct Level {
        bool dream = false;
        int key = 0;  // mapID: the level number, or "%d%02d" of scene and level
        std::string name() const;
    };

    // `binaryDir` holds Resources/ with the built databases, `sourceDir`
    // Resources/boss.txt.
    RoundDriverLevels(const std::string& binaryDir, const std::string& sourceDir);
    ~RoundDriverLevels();
    RoundDriverLevels(const RoundDriverLevels&) = delete;
    RoundDriverLevels& operator=(const RoundDriverLevels&) = delete;

    // False (with the reason) when the databases were not found or not
    // copied; no level is listed then.
    bool ready(std::string& reason) const;
    // Every row of both databases, regular levels first, by mapID.
    const std::vector<Level>& levels() const { return m_vLevels; }
    // A dream level's moves come from the dream table, which the sample
    // pack does not hold: each dream level gets this many.
    static constexpr int s_nDreamMoves = 25;

    // Loads a level into a fresh board (its first fill included) and, for a
    // dream level, adds its moves as the play screen does.
    static bool load(GameModel_Chessboard& board, const Level& level);

private:
    static std::vector<int> readKeys(const std::string& database);

    std::string m_root;
    std::string m_previousWritable;
    std::vector<std::string> m_previousRoots;
    std::string m_reason;
    std::vector<Level> m_vLevels;
};
