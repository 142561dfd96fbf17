// PostgreSQL through libpq: every statement is prepared once per connection under its name
// and run with its parameters sent apart from the text. A connection that broke is opened
// again before its next statement.
#include <libpq-fe.h>

#include <set>

#include "db.hpp"

namespace server {
namespace {

// Owns one PGresult and clears it on every way out, a throw from Check included. Copying is
// deleted because two owners would clear it twice.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

// prepared_ mirrors the statement names the current server session knows, so it has to be emptied
// whenever the session is replaced.
class PgConnection : public Connection {
public:
    explicit PgConnection(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
        // A failed connection is still an object, which holds the message and has to be freed;
        // null means memory ran out. The message is copied before PQfinish frees it.
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string said = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(DbError::Kind::Other, "cannot connect to PostgreSQL: " + said);
        }
        Script("SET client_min_messages = warning");
    }
    ~PgConnection() override { PQfinish(conn_); }

    Rows Run(const Statement& statement, const std::vector<Value>& params) override {
        Reconnect();
        if (!prepared_.count(statement.name)) {
            // No parameter types are given, so the server infers them from the statement.
            Result r(PQprepare(conn_, statement.name, statement.sql, 0, nullptr));
            Check(r.get(), statement.name);
            // Noted only after Check, so a statement that failed to prepare is prepared again next
            // time.
            prepared_.insert(statement.name);
        }
        // texts has its full size from the start because values points into its strings, which
        // must stay put until PQexecPrepared returns. A null Value keeps its null pointer, which
        // libpq sends as SQL NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<std::int64_t>(params[i]))
                texts[i] = std::to_string(std::get<std::int64_t>(params[i]));
            else if (std::holds_alternative<std::string>(params[i]))
                texts[i] = std::get<std::string>(params[i]);
            else
                continue;
            values[i] = texts[i].c_str();
        }
        // The last 0 asks for results as text, the form Row keeps and Row::Int parses.
        Result r(PQexecPrepared(conn_, statement.name, static_cast<int>(params.size()),
                                values.data(), nullptr, nullptr, 0));
        Check(r.get(), statement.name);
        Rows rows;
        const int n = PQntuples(r.get());
        const int columns = PQnfields(r.get());
        rows.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            Row row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue returns an empty string for NULL too; only PQgetisnull tells the two
                // apart.
                if (PQgetisnull(r.get(), i, c))
                    row.cells.emplace_back();
                else
                    row.cells.emplace_back(
                        std::string(PQgetvalue(r.get(), i, c), PQgetlength(r.get(), i, c)));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void Script(const char* sql) override {
        Reconnect();
        Result r(PQexec(conn_, sql));
        Check(r.get(), "script");
    }
    void Begin() override { Script("BEGIN"); }
    void Commit() override { Script("COMMIT"); }
    // Does not go through Script: a reconnect or a failed ROLLBACK would throw over the error that
    // Pool::With is handling. On a broken connection nothing is sent, as the server drops the
    // transaction with its session.
    void Rollback() override {
        if (PQstatus(conn_) == CONNECTION_OK) Result r(PQexec(conn_, "ROLLBACK"));
    }

private:
    // PQreset starts a new session, which knows none of the old prepared statements, so the names
    // are forgotten with it and Run prepares them again.
    void Reconnect() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        PQreset(conn_);
        prepared_.clear();
        if (PQstatus(conn_) != CONNECTION_OK)
            throw DbError(DbError::Kind::Other,
                          std::string("PostgreSQL connection lost: ") + PQerrorMessage(conn_));
    }
    // A null result counts as a failure too, since libpq reports it as a fatal error. It carries
    // no SQLSTATE, so its kind stays Other.
    void Check(PGresult* r, const char* name) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const std::string code = state ? state : "";
        DbError::Kind kind = DbError::Kind::Other;
        // 23505 is a unique violation; 40001 (serialisation failure) and 40P01 (deadlock) become
        // Retry, on which Pool::With runs the whole transaction again.
        if (code == "23505")
            kind = DbError::Kind::Unique;
        else if (code == "40001" || code == "40P01")
            kind = DbError::Kind::Retry;
        throw DbError(kind, std::string("PostgreSQL: ") + name + ": " + PQerrorMessage(conn_));
    }

    PGconn* conn_;
    std::set<std::string> prepared_;
};

}  // namespace

std::unique_ptr<Connection> OpenPostgres(const std::string& uri) {
    return std::make_unique<PgConnection>(uri);
}

}  // namespace server
