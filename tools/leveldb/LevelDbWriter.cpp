/*
 * Builds an SQLite level database from records in a temporary file and moves it into place at the
 * end. The table creation and the inserts run inside one transaction; the chain of steps in write
 * stops at the first that fails, which leaves its message in *error. Column names and order come
 * from LevelColumns, so the two statements and the bound values stay in step.
 */
#include "LevelDbWriter.h"

#include <sqlite3.h>

#include <cstdio>

namespace leveldb {

namespace {

std::string createStatement() {
    std::string sql = "CREATE TABLE mapData (mapID INTEGER PRIMARY KEY NOT NULL";
    for (int i = 0; i < LevelColumns::Count; ++i) {
        sql += std::string(", \"") + LevelColumns::name(i) + "\" TEXT NOT NULL";
    }
    return sql + ")";
}

std::string insertStatement() {
    std::string sql = "INSERT INTO mapData VALUES (?";
    for (int i = 0; i < LevelColumns::Count; ++i) {
        sql += ", ?";
    }
    return sql + ")";
}

bool exec(sqlite3* db, const std::string& sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = sql.substr(0, sql.find(' ')) + ": " + (message != nullptr ? message : "failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool insertAll(sqlite3* db, const std::vector<LevelRecord>& levels, std::string* error) {
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, insertStatement().c_str(), -1, &insert, nullptr) != SQLITE_OK) {
        *error = std::string("prepare: ") + sqlite3_errmsg(db);
        return false;
    }
    bool ok = true;
    for (const LevelRecord& level : levels) {
        // A stepped statement must be reset before new values can be bound to it.
        sqlite3_reset(insert);
        sqlite3_bind_int(insert, 1, level.key);
        for (int i = 0; i < LevelColumns::Count; ++i) {
            const std::string text = level.columnText(i);
            // Parameters count from 1 and the key takes the first, so column 0 goes to parameter
            // 2. SQLITE_TRANSIENT makes SQLite copy the text, which is gone after this loop pass.
            sqlite3_bind_text(insert, i + 2, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE) {
            *error = "level " + std::to_string(level.key) + ": " + sqlite3_errmsg(db);
            ok = false;
            break;
        }
    }
    sqlite3_finalize(insert);
    return ok;
}

}  // namespace

bool LevelDbWriter::write(const std::vector<LevelRecord>& levels, const std::string& path, std::string* error) {
    const std::string temporary = path + ".tmp";
    // A file left by an interrupted run could already hold the table, and CREATE TABLE would fail.
    std::remove(temporary.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *error = temporary + ": " + (db != nullptr ? sqlite3_errmsg(db) : "cannot be created");
        // A failed open usually still gives a handle, which has to be closed.
        sqlite3_close(db);
        std::remove(temporary.c_str());
        return false;
    }
    bool ok = exec(db, "BEGIN", error) && exec(db, createStatement(), error) && insertAll(db, levels, error) &&
              exec(db, "COMMIT", error);
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        *error = temporary + ": cannot be closed";
        ok = false;
    }
    // The file is moved after the close, when SQLite no longer holds it.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = path + ": cannot replace it";
        ok = false;
    }
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

}  // namespace leveldb
