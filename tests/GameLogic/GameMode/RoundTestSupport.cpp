/*
 * Records the notifications a board posts and turns board state into text that tests can compare.
 * A recorder is the current notifier from its construction to its destruction, and each post joins
 * its list in order. The grid helpers put one blank between cells and end each row with a newline,
 * so a mark grid equals a tidied hand-written one.
 */
#include "RoundTestSupport.h"

#include <sstream>

#include "GameLogic/GameMode/GameModel_Chessboard.h"

namespace round_support {

NotifyRecorder::NotifyRecorder() { GameModel_Notifier::setCurrent(this); }

// Leaves no notifier at all, not an earlier one, so two recorders must not overlap.
NotifyRecorder::~NotifyRecorder() { GameModel_Notifier::setCurrent(nullptr); }

void NotifyRecorder::postNotify(const std::string& name, const std::string& payload, bool immediate) {
    posts.push_back({name, payload, immediate});
}

std::vector<Posted> NotifyRecorder::named(const std::string& name) const {
    std::vector<Posted> out;
    for (const Posted& p : posts) {
        if (p.name == name) {
            out.push_back(p);
        }
    }
    return out;
}

std::string codesOf(const GameModel_Chessboard& board) {
    std::string out;
    for (int y = board.getRows() - 1; y >= 0; --y) {
        for (int x = 0; x < board.getCols(); ++x) {
            const int status = board.getCellInfo(x, y)->m_item.m_nRemoveStatus;
            // Status 1 prints as "0" and status 3 as "2"; the "." keeps an untouched cell apart
            // from delay 0.
            out += (x == 0 ? "" : " ") + (status == 0 ? std::string(".") : std::to_string(status - 1));
        }
        out += "\n";
    }
    return out;
}

std::string tidy(const std::string& grid) {
    std::istringstream lines(grid);
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::string row;
        while (words >> word) {
            row += (row.empty() ? "" : " ") + word;
        }
        if (!row.empty()) {
            out += row + "\n";
        }
    }
    return out;
}

}  // namespace round_support
