// SQLite: one file in WAL mode, so that readers never wait for the writer; each connection
// keeps its statements prepared, and a busy database is waited for up to five seconds.
#include <sqlite3.h>

#include <map>

#include "db.hpp"

namespace server {
namespace {

// The handle is opened with NOMUTEX, so SQLite does not serialise calls on it; one thread at a
// time may use it, which the pool's leases provide.
class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // Even a failed open usually leaves a handle, which holds the message and must be
            // closed. The message is copied first because closing frees it.
            const std::string said = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(DbError::Kind::Other, "cannot open " + file + ": " + said);
        }
        sqlite3_busy_timeout(db_, 5000);
        // synchronous and foreign_keys belong to the connection, not to the file, so each new
        // connection has to set them.
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has some.
        for (auto& [name, s] : prepared_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    Rows Run(const Statement& statement, const std::vector<Value>& params) override {
        sqlite3_stmt* s = Prepared(statement);
        // The statement is reused from earlier runs. It must be reset before new values can be
        // bound, and as a reset keeps the old values, they are cleared apart; a parameter left
        // unbound then reads as NULL.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // To SQLite $1 is a name, and positions follow first appearance: in a text that has $2
            // before $1, $2 is at position 1. So params[0] is looked up as "$1" and not bound by
            // its index.
            const std::string name = "$" + std::to_string(i + 1);
            const int at = sqlite3_bind_parameter_index(s, name.c_str());
            // Position 0 means the text does not use this parameter; its value is passed over.
            if (at == 0) continue;
            const Value& v = params[i];
            if (std::holds_alternative<std::int64_t>(v))
                sqlite3_bind_int64(s, at, std::get<std::int64_t>(v));
            else if (std::holds_alternative<std::string>(v)) {
                const std::string& t = std::get<std::string>(v);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not
                // depend on the caller's params afterwards.
                sqlite3_bind_text(s, at, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(s, at);
            }
        }
        Rows rows;
        while (true) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Ends the failed run so that the cached statement holds no lock. The reset
                // reports the same error again, so Fail can still read its code and message from
                // the handle.
                sqlite3_reset(s);
                Fail(rc, statement.name);
            }
            Row row;
            const int n = sqlite3_column_count(s);
            for (int c = 0; c < n; ++c) {
                // The type is asked before sqlite3_column_text, which may convert the value.
                if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                    row.cells.emplace_back();
                } else {
                    // Integers come out as text too, giving Row the same form as PostgreSQL does.
                    // The text is fetched before its byte count, because the conversion decides
                    // the length.
                    const auto* text = sqlite3_column_text(s, c);
                    row.cells.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                       sqlite3_column_bytes(s, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(s);
        return rows;
    }

    void Script(const char* sql) override {
        char* said = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &said);
        if (rc != SQLITE_OK) {
            // SQLite allocated this message, so it is copied and then handed back to sqlite3_free
            // before the throw.
            const std::string text = said ? said : "unknown";
            sqlite3_free(said);
            // A COMMIT that finds the database busy becomes Retry, and Pool::With rolls back and
            // runs the work again.
            throw DbError(rc == SQLITE_BUSY ? DbError::Kind::Retry : DbError::Kind::Other,
                          "sqlite: " + text);
        }
    }
    // Taking the write lock at the start avoids a transaction that reads first and then fails at
    // its first write because another connection has written meanwhile.
    void Begin() override { Script("BEGIN IMMEDIATE"); }
    void Commit() override { Script("COMMIT"); }
    // The result is ignored on purpose: after some errors SQLite has already rolled back, and a
    // complaint that no transaction is open must not replace the first error.
    void Rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    // Looks up by name alone, so two statements that shared a name would both run the text
    // prepared first. The connection owns what is returned; callers must not finalize it.
    sqlite3_stmt* Prepared(const Statement& statement) {
        auto it = prepared_.find(statement.name);
        if (it != prepared_.end()) return it->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
            SQLITE_OK)
            throw DbError(DbError::Kind::Other, std::string("sqlite: preparing ") + statement.name +
                                                    ": " + sqlite3_errmsg(db_));
        prepared_.emplace(statement.name, s);
        return s;
    }
    [[noreturn]] void Fail(int rc, const char* name) {
        // The plain code says only that some constraint failed. The extended one separates a
        // duplicate key, reported as Unique, from the others, such as a foreign key, which stay
        // Other.
        const int extended = sqlite3_extended_errcode(db_);
        DbError::Kind kind = DbError::Kind::Other;
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            kind = DbError::Kind::Unique;
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            kind = DbError::Kind::Retry;
        throw DbError(kind, std::string("sqlite: ") + name + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

std::unique_ptr<Connection> OpenSqlite(const std::string& file) {
    return std::make_unique<SqliteConnection>(file);
}

}  // namespace server
