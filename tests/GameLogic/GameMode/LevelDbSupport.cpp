/*
 * Builds throwaway level databases: a temporary directory becomes the engine's writable path, and
 * rows of text are turned into a "mapData" table inside it. Tests take a row from plainRow,
 * overwrite single columns by index, and pass the rows to writeDatabase. The folder object must
 * outlive the reads, because its destructor deletes the directory.
 */
#include "LevelDbSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileUtils.h"

namespace level_db {

// The comma goes before each cell but the first, so there is no trailing comma, and a count of
// zero gives an empty text.
std::string repeat(const std::string& cell, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ",") + cell;
    }
    return text;
}

Row plainRow(const std::string& key, int side) {
    const int cells = side * side;
    return Row{
        key,
        {"0," + std::to_string(side) + ",20,100,200,300", "1000", "", "", "1,0,10,2,0,10,3,0,10,4,0,10,5,0,10,6,0,10",
         "", "", "", repeat("0,0,0,0", cells), repeat("-1,0", cells), repeat("2,0,0", cells)}};
}

ConfigFolder::ConfigFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbis-levels-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real directory name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    m_root = pattern + "/";
    std::filesystem::create_directory(m_root + "game_cfg");
    eng::FileUtils::getInstance()->setWritablePath(m_root);
}

ConfigFolder::~ConfigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

bool ConfigFolder::writeDatabase(const std::string& name, const std::vector<Row>& rows) const {
    sqlite3* db = nullptr;
    if (sqlite3_open(cfg(name).c_str(), &db) != SQLITE_OK) {
        // sqlite3_open can hand back a handle even when it fails, and that handle still has to be
        // closed.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db,
                           "create table mapData (mapID integer, description text, goal text, dropRule text,"
                           " keepGoal text, Rate text, stealth text, sTarget text, sDrop text, map text,"
                           " data text, dir text)",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    // After a failed create, insert stays null, which sqlite3_finalize accepts.
    ok = ok && sqlite3_prepare_v2(db, "insert into mapData values (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr) ==
                   SQLITE_OK;
    for (const Row& row : rows) {
        if (!ok || row.columns.size() != 11) {
            ok = false;
            break;
        }
        // A stepped statement must be reset before new values can be bound.
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, std::atoi(row.key.c_str()));
        for (int i = 0; i < 11; ++i) {
            const std::string& text = row.columns[static_cast<size_t>(i)];
            sqlite3_bind_text(insert, i + 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    EXPECT_TRUE(ok) << "writing " << name;
    return ok;
}

}  // namespace level_db
