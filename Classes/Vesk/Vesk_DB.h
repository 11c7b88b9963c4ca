#pragma once
// A thin layer over SQLite 3 for the level databases in "game_cfg/": a
// connection with a few record operations and a result set that holds a
// whole query result as texts with a 1-based row cursor.
//
// Conditions are SQL written by the game from its own integers. Any value
// that could come from elsewhere goes through the forms that bind it as a
// statement parameter ("?" placeholders with a list of values).

#include <cstdint>
#include <string>
#include <vector>

#include "object/Ref.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Vesk_DB {

class Connection;

class ResultSet {
public:
    ResultSet() = default;
    virtual ~ResultSet() = default;

    // Steps to the next row; true on the step that passes the last row.
    // Once past it the cursor stays there and every further call is false.
    bool next();
    bool isEnd() const;
    bool frist();
    bool last();
    bool isFrist() const;
    bool isLast() const;
    bool begin();
    bool end();
    bool isBegin() const;
    int getRows() const;
    bool isValid() const;
    bool isValidCol(int column) const;

    // 1-based column of the current row; "" off the rows or columns.
    std::string readString(int column) const;
    int readInt(int column) const;
    // The first column of that name.
    std::string readString(const std::string& name) const;
    int readInt(const std::string& name) const;

    // Filling (the connection's side).
    void setColumnNames(std::vector<std::string> names);
    size_t columnCount() const { return m_columnNames.size(); }
    void appendRow(std::vector<std::string> row);

private:
    std::vector<std::string> m_columnNames;
    std::vector<std::vector<std::string>> m_rows;
    uint32_t m_cursor = 0;  // 0 before the first row, rows + 1 past the last
};

// A query result handed once, synchronously, to a member function of an
// engine object. The target is not retained; the query owns its result set.
class UserQuery {
public:
    using Callback = void (eng::Ref::*)(ResultSet*);

    UserQuery(Connection* connection, eng::Ref* target, Callback callback);
    virtual ~UserQuery();
    UserQuery(const UserQuery&) = delete;
    UserQuery& operator=(const UserQuery&) = delete;

    // Calls the callback on the target with the result set; nothing without
    // a target, a callback or a result set.
    void exec();
    Connection* connection() const { return m_connection; }
    ResultSet* resultSet() const { return m_resultSet; }
    void setResultSet(ResultSet* resultSet);

private:
    Connection* m_connection;
    eng::Ref* m_target;
    Callback m_callback;
    ResultSet* m_resultSet = nullptr;
};

class Connection {
public:
    Connection() = default;
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens `name` in "game_cfg/". A missing file fails; it is never created.
    // `mode` "" opens read-only (the level databases), "rw" read-write.
    virtual bool open(const std::string& name, const std::string& mode);
    virtual void close();
    bool isOpen() const { return m_db != nullptr; }

    virtual bool record_isExist(const std::string& table, const std::string& condition);
    virtual bool record_isExist(const std::string& table, const std::string& key, const std::string& value);
    // Deletes the rows matching a non-empty condition; false when the
    // statement failed or the condition is empty.
    virtual bool record_delete(const std::string& table, const std::string& condition);
    virtual bool record_delete(const std::string& table, const std::string& key, const std::string& value);
    // Runs the query and hands the whole result to `callback` on `target`
    // before returning; the result set is deleted afterwards. False, and no
    // call, when the query fails.
    virtual bool record_query(const std::string& table, const std::string& condition, eng::Ref* target,
                              UserQuery::Callback callback);
    // "select * from table [where condition]"; null when it fails. The
    // caller owns the result.
    virtual ResultSet* record_query(const std::string& table, const std::string& condition);
    // The same with every "?" of the condition bound to one of `params`.
    virtual ResultSet* record_query(const std::string& table, const std::string& condition,
                                    const std::vector<std::string>& params);
    // Sets each field to the value at the same position, every value bound.
    // False when the lengths differ or the statement fails.
    virtual bool record_update(const std::string& table, const std::string& condition,
                               const std::vector<std::string>& fields, const std::vector<std::string>& values);
    // Appends one row to the query's result set.
    virtual void exec(UserQuery* query, int count, char** values, char** names);

    const std::string& lastError() const { return m_error; }

private:
    bool checkOpen() const;
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<std::string>& params);
    bool runToEnd(const std::string& sql, const std::vector<std::string>& params);
    bool fill(const std::string& sql, const std::vector<std::string>& params, ResultSet& out);

    sqlite3* m_db = nullptr;
    std::string m_error;
};

// Row callbacks in SQLite's per-row form.
int s_db_isExisted(void* flag, int count, char** values, char** names);
int s_db_readRecord(void* query, int count, char** values, char** names);

}  // namespace Vesk_DB

// Converts &Class::method (void (ResultSet*)) to a query callback.
#define VESK_DB_QUERY_SELECTOR(method) static_cast<::Vesk_DB::UserQuery::Callback>(&method)
