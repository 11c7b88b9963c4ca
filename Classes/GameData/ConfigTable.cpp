/*
 * Reads a table in one pass and hands over each matching row as soon as it is split, so a
 * malformed line costs only itself.
 */
#include "GameData/ConfigTable.h"

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

void ConfigTable::readRows(const std::string& path, const char* errorLine, size_t minColumns, bool logLines,
                           const RowHandler& onRow) {
    std::vector<std::string> lines;
    if (!Vesk_IO::file_get_lines(path, lines)) {
        return;
    }
    if (lines.size() < 3) {
        ENG_LOG("%s", errorLine);
        return;
    }
    size_t columns = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (logLines) {
            ENG_LOG("data=%s", lines[i].c_str());
        }
        std::vector<std::string> cells;
        // A row whose last cell is empty comes out one cell short and is skipped: under the header
        // "a,b,c", "1,2," gives two cells.
        Vesk_Helper::string_splitNoEmptyTail(lines[i], cells, ",");
        if (i == 0) {
            columns = cells.size();
            if (columns < minColumns) {
                ENG_LOG("%s", errorLine);
                return;
            }
        } else if (cells.size() != columns) {
            ENG_LOG("%s", errorLine);
        } else {
            onRow(cells);
        }
    }
}
