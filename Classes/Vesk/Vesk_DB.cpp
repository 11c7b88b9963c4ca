/*
 * Runs SQL on one SQLite database and copies the results into memory. Connection::open comes
 * first; the record methods then build a statement from quoted names and bound values, and prepare
 * compiles it for runToEnd, which drops rows, or fill, which copies them into a ResultSet. As the
 * rows are copies, a ResultSet outlives its statement and is read through a cursor counted from 1.
 * A condition goes into the SQL as it stands, while values for its "?" marks travel separately.
 */
#include "Vesk/Vesk_DB.h"

#include <sqlite3.h>

#include "Vesk/Vesk_Helper.h"
#include "Vesk/Vesk_IO.h"
#include "base/Log.h"

namespace Vesk_DB {
namespace {

// A name written as an SQL identifier, so it can never become SQL.
std::string quoted(const std::string& name) {
    // A quote inside the name is doubled, as SQL demands: a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (text == nullptr) {
        return std::string();  // NULL
    }
    // The byte count is asked after the text, since the text call may convert the value. Using it
    // keeps text that holds NUL bytes whole.
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

// ---- ResultSet --------------------------------------------------------------------

bool ResultSet::next() {
    // Cursor 0 lies before the first row, 1 to n are the rows, and n + 1 lies past the last.
    if (m_cursor > m_rows.size()) {
        return false;  // already past the last row: the cursor stays there
    }
    ++m_cursor;
    // True tells that this step went past the last row, not that a row is ready. From 0 with two
    // rows the calls give false, false, true, and then false again with the cursor at rest on 3.
    return isEnd();
}

bool ResultSet::isEnd() const { return m_cursor == m_rows.size() + 1; }

bool ResultSet::frist() {
    // Set even when there are no rows; isValid is then false and reads give an empty text.
    m_cursor = 1;
    return true;
}

bool ResultSet::last() {
    // With no rows this is 0, the position before the first row.
    m_cursor = static_cast<uint32_t>(m_rows.size());
    return true;
}

bool ResultSet::isFrist() const { return m_cursor == 1; }

bool ResultSet::isLast() const { return m_cursor == m_rows.size(); }

bool ResultSet::begin() {
    m_cursor = 0;
    return true;
}

bool ResultSet::end() {
    m_cursor = static_cast<uint32_t>(m_rows.size() + 1);
    return true;
}

bool ResultSet::isBegin() const { return m_cursor == 0; }

int ResultSet::getRows() const { return static_cast<int>(m_rows.size()); }

// Guards the m_cursor - 1 index in both readString methods, so a read before the first or past the
// last row gives an empty text.
bool ResultSet::isValid() const { return m_cursor >= 1 && m_cursor <= m_rows.size(); }

bool ResultSet::isValidCol(int column) const {
    return column >= 1 && static_cast<size_t>(column) <= m_columnNames.size();
}

std::string ResultSet::readString(int column) const {
    if (!isValid() || !isValidCol(column)) {
        return std::string();
    }
    return m_rows[m_cursor - 1][static_cast<size_t>(column - 1)];
}

int ResultSet::readInt(int column) const { return Vesk_Helper::string_atoi(readString(column), 0); }

std::string ResultSet::readString(const std::string& name) const {
    if (!isValid() || name.empty()) {
        return std::string();
    }
    // The match is exact in case, and of two columns with the same name the first one wins.
    for (size_t i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames[i] == name) {
            return m_rows[m_cursor - 1][i];
        }
    }
    return std::string();
}

int ResultSet::readInt(const std::string& name) const { return Vesk_Helper::string_atoi(readString(name), 0); }

void ResultSet::setColumnNames(std::vector<std::string> names) { m_columnNames = std::move(names); }

void ResultSet::appendRow(std::vector<std::string> row) {
    // Pads or cuts the row to the number of columns, so a column that passes isValidCol is also
    // inside the row. The names must therefore be set before the first row is added.
    row.resize(m_columnNames.size());
    m_rows.push_back(std::move(row));
}

// ---- UserQuery --------------------------------------------------------------------

UserQuery::UserQuery(Connection* connection, eng::Ref* target, Callback callback)
    : m_connection(connection), m_target(target), m_callback(callback) {}

UserQuery::~UserQuery() { delete m_resultSet; }

// Takes ownership: the set held before is freed here, and the new one by the destructor or the
// next call.
void UserQuery::setResultSet(ResultSet* resultSet) {
    delete m_resultSet;
    m_resultSet = resultSet;
}

void UserQuery::exec() {
    // The callback borrows the result set, which still belongs to this query, so the target must
    // not keep or delete the pointer.
    if (m_target != nullptr && m_resultSet != nullptr && m_callback != nullptr) {
        (m_target->*m_callback)(m_resultSet);
    }
}

// ---- Connection -------------------------------------------------------------------

Connection::~Connection() { close(); }

bool Connection::open(const std::string& name, const std::string& mode) {
    // The old database is closed first, so a failed open leaves the connection closed rather than
    // on the former file.
    close();
    const std::string path = Vesk_IO::file_get_cfgPath(name);
    ENG_LOG("db name:[%s]", path.c_str());
    // Never SQLITE_OPEN_CREATE: a missing level database must fail here
    // rather than show up as an empty one.
    int flags = mode == "rw" ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    sqlite3* db = nullptr;
    // An empty path is turned into an error here, because SQLite would open a private temporary
    // database for it.
    int code = path.empty() ? SQLITE_CANTOPEN : sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        ENG_LOG("open db[%s] failure, code[%d], msg[]", name.c_str(), code);
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    return true;
}

void Connection::close() {
    if (m_db != nullptr) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

bool Connection::checkOpen() const {
    if (m_db == nullptr) {
        ENG_LOG("db not connection");
        return false;
    }
    return true;
}

// Needs an open database, which the record methods check first. The caller must finalize the
// returned statement; null means failure, with the reason in m_error.
sqlite3_stmt* Connection::prepare(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        m_error = sqlite3_errmsg(m_db);
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // SQLite reports success with a null statement for such text, so it needs its own test.
    if (stmt == nullptr) {  // only white space or a comment
        m_error = "empty statement";
        return nullptr;
    }
    // SQLite would treat an unbound parameter as NULL and run anyway, so a wrong count is refused
    // before the statement runs.
    if (static_cast<size_t>(sqlite3_bind_parameter_count(stmt)) != params.size()) {
        m_error = "parameter count does not match";
        sqlite3_finalize(stmt);
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // Parameters count from 1. Values are bound as text and copied by SQLite, so `params` need
        // not outlive this call.
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].data(), static_cast<int>(params[i].size()),
                          SQLITE_TRANSIENT);
    }
    return stmt;
}

bool Connection::runToEnd(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* stmt = prepare(sql, params);
    if (stmt == nullptr) {
        return false;
    }
    int rc;
    // Rows are thrown away; stepping on to the end is what completes the statement.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        m_error = sqlite3_errmsg(m_db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// A failure midway leaves the rows read so far in `out`, so the result counts only when this
// returns true.
bool Connection::fill(const std::string& sql, const std::vector<std::string>& params, ResultSet& out) {
    sqlite3_stmt* stmt = prepare(sql, params);
    if (stmt == nullptr) {
        return false;
    }
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // As with a whole-table query, column names arrive with the first row.
        if (out.columnCount() != static_cast<size_t>(columns)) {
            // Done once, for the first row. A query without rows sets no names, and its
            // columnCount stays as it was.
            std::vector<std::string> names;
            for (int c = 0; c < columns; ++c) {
                const char* name = sqlite3_column_name(stmt, c);
                names.emplace_back(name ? name : "");
            }
            out.setColumnNames(std::move(names));
        }
        std::vector<std::string> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            row.push_back(columnText(stmt, c));
        }
        out.appendRow(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        m_error = sqlite3_errmsg(m_db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

// An empty condition leaves a bare "where", which does not compile, so the answer is false. False
// therefore covers both no match and a failed query.
bool Connection::record_isExist(const std::string& table, const std::string& condition) {
    if (!checkOpen()) {
        return false;
    }
    ResultSet count;
    if (!fill("select count(*) from " + quoted(table) + " where " + condition, {}, count)) {
        return false;
    }
    // COUNT(*) gives exactly one row, and the cursor has to step onto it before the read.
    count.next();
    bool exists = false;
    // A writable copy, because the callback takes char**. Looking at the first character is
    // enough: a count of "10" starts with '1', and only zero starts with '0'.
    std::string cell = count.readString(1);
    char* values[] = {&cell[0]};
    s_db_isExisted(&exists, 1, values, nullptr);
    return exists;
}

bool Connection::record_isExist(const std::string& table, const std::string& key, const std::string& value) {
    if (!checkOpen()) {
        return false;
    }
    ResultSet count;
    if (!fill("select count(*) from " + quoted(table) + " where " + quoted(key) + " = ?", {value}, count)) {
        return false;
    }
    count.next();
    return count.readInt(1) != 0;
}

bool Connection::record_delete(const std::string& table, const std::string& condition) {
    if (!checkOpen()) {
        return false;
    }
    if (condition.empty()) {
        ENG_LOG("db delete without a condition refused");
        return false;
    }
    return runToEnd("delete from " + quoted(table) + " where " + condition, {});
}

bool Connection::record_delete(const std::string& table, const std::string& key, const std::string& value) {
    if (!checkOpen()) {
        return false;
    }
    // True means the statement ran, even if no row matched.
    return runToEnd("delete from " + quoted(table) + " where " + quoted(key) + " = ?", {value});
}

ResultSet* Connection::record_query(const std::string& table, const std::string& condition) {
    return record_query(table, condition, std::vector<std::string>());
}

// The caller owns the returned set and must delete it. Null means a closed connection or a failed
// query; a query that finds nothing returns an empty set. An empty condition selects the whole
// table.
ResultSet* Connection::record_query(const std::string& table, const std::string& condition,
                                    const std::vector<std::string>& params) {
    if (!checkOpen()) {
        return nullptr;
    }
    std::string sql = "select * from " + quoted(table);
    if (!condition.empty()) {
        sql += " where " + condition;
    }
    ResultSet* result = new ResultSet();
    if (!fill(sql, params, *result)) {
        delete result;
        return nullptr;
    }
    return result;
}

bool Connection::record_query(const std::string& table, const std::string& condition, eng::Ref* target,
                              UserQuery::Callback callback) {
    ResultSet* result = record_query(table, condition);
    if (result == nullptr) {
        return false;
    }
    // The callback runs before this method returns, and the set is freed with `query` at the end
    // of the scope. The result is true even when a null target or callback made exec do nothing.
    UserQuery query(this, target, callback);
    query.setResultSet(result);
    query.exec();
    return true;
}

bool Connection::record_update(const std::string& table, const std::string& condition,
                               const std::vector<std::string>& fields, const std::vector<std::string>& values) {
    if (!checkOpen()) {
        return false;
    }
    if (fields.size() != values.size()) {
        ENG_LOG("field's count is not eq value's count");
        return false;
    }
    // With no fields the "set" list would be empty and the SQL invalid, so nothing is run and the
    // call succeeds.
    if (fields.empty()) {
        return true;
    }
    std::string sql = "update " + quoted(table) + " set ";
    // Fields and values pair up by index: fields a and b give "a" = ?, "b" = ?, bound to values 0
    // and 1.
    for (size_t i = 0; i < fields.size(); ++i) {
        sql += (i ? ", " : "") + quoted(fields[i]) + " = ?";
    }
    // Without a condition every row is updated, whereas record_delete refuses that case.
    if (!condition.empty()) {
        sql += " where " + condition;
    }
    // Just `values` is bound, so a "?" inside the condition would make the counts differ and
    // prepare fail.
    return runToEnd(sql, values);
}

void Connection::exec(UserQuery* query, int count, char** values, char** names) {
    // A negative count must stop here, before the cast to size_t would turn it into a huge number.
    if (query == nullptr || query->resultSet() == nullptr || count < 0) {
        return;
    }
    ResultSet* rs = query->resultSet();
    // Names are taken when the column count differs, normally at the first row; later rows of the
    // same width reuse them. Null names and values become empty texts.
    if (rs->columnCount() != static_cast<size_t>(count)) {
        std::vector<std::string> columnNames;
        for (int i = 0; i < count; ++i) {
            columnNames.emplace_back(names && names[i] ? names[i] : "");
        }
        rs->setColumnNames(std::move(columnNames));
    }
    std::vector<std::string> row;
    for (int i = 0; i < count; ++i) {
        row.emplace_back(values && values[i] ? values[i] : "");
    }
    rs->appendRow(std::move(row));
}

int s_db_isExisted(void* flag, int count, char** values, char** /*names*/) {
    if (flag != nullptr) {
        *static_cast<bool*>(flag) = count > 0 && values != nullptr && values[0] != nullptr && values[0][0] != '0';
    }
    // In the form of a sqlite3_exec callback, 0 lets the query go on and any other value would
    // abort it.
    return 0;
}

int s_db_readRecord(void* query, int count, char** values, char** names) {
    // The untyped pointer must be a UserQuery, as the cast cannot check it. Its connection adds
    // the row to the query's own result set.
    UserQuery* q = static_cast<UserQuery*>(query);
    if (q != nullptr && q->connection() != nullptr) {
        q->connection()->exec(q, count, values, names);
    }
    return 0;
}

}  // namespace Vesk_DB
