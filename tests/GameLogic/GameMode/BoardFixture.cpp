/*
 * Turns text grids into boards for the tests and boards back into text, and resets the shared game
 * data that boards read. load() splits the grid into tokens, sizes the board by the first row and
 * lets parseToken() fill one cell per token; render() walks the cells in the same order and writes
 * the same token forms. named() only fetches grid text, which the caller passes on to load(). The
 * pet, level and tool components are process-wide singletons, so what one test sets there stays
 * until another call replaces it.
 */
#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "GameData/GameData.h"
#include "GameData/LevelComponent.h"
#include "GameData/PetComponent.h"
#include "GameData/ToolComponent.h"
#include "GameData/ToolConfigData.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace board_fixture {

namespace {

// Every board asks the game state for the two boosters it offers.
class GameStateEnvironment : public ::testing::Environment {
public:
    // Runs once, before the first test; the static registration below makes this happen, and gtest
    // owns and deletes the object.
    void SetUp() override { useStartingGameState(); }
};

::testing::Environment* const s_gameState = ::testing::AddGlobalTestEnvironment(new GameStateEnvironment);

// A letter's index is its special number: r is 1, c is 2, a is 3 and d is 4. The underscore only
// fills index 0.
const char* const s_specialLetters = "_rcad";

// Reads a token left to right: piece, optional special letter, then layers. "2r+k" gives type 2,
// special 1 and a cover. On false the cell may already be partly written.
bool parseToken(const std::string& token, GameModel_ChessCell& cell) {
    size_t at = 0;
    if (token == ".") {
        cell.m_terrain.m_nKind = TERRAIN_HOLE;
        return true;
    }
    if (token == "B") {
        cell.m_terrain.m_nKind = TERRAIN_BIRTHPLACE;
        return true;
    }
    if (token[0] == '_') {
        at = 1;
    } else if (token[0] == '?') {
        cell.m_item.m_nType = ITEM_RANDOM;
        at = 1;
    } else {
        int type = 0;
        while (at < token.size() && token[at] >= '0' && token[at] <= '9') {
            type = type * 10 + (token[at] - '0');
            ++at;
        }
        // No digit was read, or the type would not fit the byte it is stored in.
        if (at == 0 || type > 255) {
            return false;
        }
        cell.m_item.m_nType = static_cast<uint8_t>(type);
    }
    cell.m_item.m_nCount = 1;
    if (at < token.size() && token[at] != '+') {
        // The search skips the filler at index 0 and looks at four letters, so the difference
        // taken below is 1 to 4.
        const char* letter = std::char_traits<char>::find(s_specialLetters + 1, 4, token[at]);
        if (letter == nullptr) {
            return false;
        }
        cell.m_item.m_nSpecial = static_cast<uint8_t>(letter - s_specialLetters);
        ++at;
    }
    // Each layer is a plus sign and one letter, so a lone trailing plus is refused.
    while (at < token.size()) {
        if (token[at] != '+' || at + 1 >= token.size()) {
            return false;
        }
        switch (token[at + 1]) {
        case 'k':
            cell.m_sky.m_nType = SKY_COVER;
            break;
        case 'L':
            cell.m_sky.m_nType = SKY_LOCK;
            break;
        case 'g':
            cell.m_ground.m_nType = GROUND_TILE;
            cell.m_ground.m_nLevel = 1;
            cell.m_ground.m_nMax = 1;
            break;
        default:
            return false;
        }
        at += 2;
    }
    return true;
}

std::vector<std::vector<std::string>> splitGrid(const std::string& grid) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(grid);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        std::string word;
        while (words >> word) {
            row.push_back(word);
        }
        // Blank lines are dropped, so they may stand anywhere in a grid.
        if (!row.empty()) {
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

bool load(GameModel_Chessboard& board, const std::string& grid) {
    const std::vector<std::vector<std::string>> rows = splitGrid(grid);
    if (rows.empty()) {
        ADD_FAILURE() << "empty board grid";
        return false;
    }
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    if (!board.init(width, height)) {
        ADD_FAILURE() << "board size refused: " << width << " x " << height;
        return false;
    }
    for (int r = 0; r < height; ++r) {
        if (static_cast<int>(rows[static_cast<size_t>(r)].size()) != width) {
            ADD_FAILURE() << "ragged board grid at row " << r;
            return false;
        }
        // The text starts with the top row while y counts from the bottom: with three rows, r = 0
        // becomes y = 2.
        const int y = height - 1 - r;
        for (int x = 0; x < width; ++x) {
            const std::string& token = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            // A bad token stops the loading here, and the cells before it keep what was read.
            if (!parseToken(token, *board.getCellInfo(x, y))) {
                ADD_FAILURE() << "bad board token '" << token << "'";
                return false;
            }
        }
    }
    return true;
}

std::string named(const std::string& name) {
    std::ifstream in(std::string(ORBIS_TEST_FIXTURES) + "/boards.txt");
    std::string line;
    std::string grid;
    bool inside = false;
    while (std::getline(in, line)) {
        // Any line starting with a bracket is a heading; the first one after the wanted section
        // ends the search.
        if (!line.empty() && line[0] == '[') {
            if (inside) {
                break;
            }
            inside = line == "[" + name + "]";
            continue;
        }
        if (inside && (line.empty() || line[0] != '#')) {
            grid += line + "\n";
        }
    }
    // A file that cannot be opened, an unknown name and a heading with nothing under it all end
    // here.
    if (grid.empty()) {
        ADD_FAILURE() << "no board named " << name;
    }
    return grid;
}

std::string render(const GameModel_Chessboard& board) {
    std::string out;
    for (int y = board.getRows() - 1; y >= 0; --y) {
        for (int x = 0; x < board.getCols(); ++x) {
            const GameModel_ChessCell& cell = *board.getCellInfo(x, y);
            std::string token;
            if (cell.m_terrain.m_nKind == TERRAIN_HOLE) {
                token = ".";
            } else if (cell.m_terrain.isBirthplace()) {
                token = "B";
            } else if (cell.m_item.isEmpty()) {
                token = "_";
            } else if (cell.m_item.m_nType == ITEM_RANDOM) {
                token = "?";
            } else {
                token = std::to_string(cell.m_item.m_nType);
            }
            // The range check keeps the index inside s_specialLetters. A special number on a piece
            // that is not a jewel is left out of the text.
            if (cell.m_item.m_nSpecial > 0 && cell.m_item.m_nSpecial < 5 && cell.m_item.isJewelType()) {
                token += s_specialLetters[cell.m_item.m_nSpecial];
            }
            // Any locked sky other than a cover is written as +L, and levels are not written, so
            // different boards can give equal text.
            if (cell.m_sky.isLock()) {
                token += cell.m_sky.m_nType == SKY_COVER ? "+k" : "+L";
            }
            if (cell.m_ground.isLock()) {
                token += "+g";
            }
            out += (x == 0 ? "" : " ") + token;
        }
        out += "\n";
    }
    return out;
}

void usePet(int id, int level, const std::vector<int>& battleScores, const std::vector<std::vector<int>>& skills) {
    PetComponent* pets = PetComponent::getInstance();
    PetConfigData row;
    row.m_nId = id;
    row.m_vBattleScores = battleScores;
    row.m_vSkills = skills;
    pets->clearPetConfig();
    pets->setPetConfig(row);
    // Level 0 leaves the owned list empty, yet the pet is still made the current one below.
    pets->setOwnPetList(level > 0 ? std::vector<PetData>{PetData(id, level)} : std::vector<PetData>{});
    pets->setCurrentPet(id);
}

void clearPets() {
    PetComponent::getInstance()->clearPetConfig();
    PetComponent::getInstance()->setOwnPetList({});
}

void useStartingGameState() {
    LevelComponent::getInstance()->setCheckpointList({});
    ToolComponent* tools = ToolComponent::getInstance();
    // Clearing first drops tool rows left by an earlier test.
    tools->clearToolConfig();
    tools->setToolConfig(ToolConfigData(1, 1));
    tools->setToolConfig(ToolConfigData(2, 1));
    tools->setUserToolList({});
}

}  // namespace board_fixture
