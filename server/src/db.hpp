// The storage engines behind one small interface: a connection runs named statements whose
// text is fixed in the program (never built from input) with their parameters bound apart,
// and a pool lends connections to one thread at a time. Two engines implement it: SQLite
// (one file, WAL) and PostgreSQL (prepared statements).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using Value = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// One statement: a name unique in the program and its text, with parameters written $1, $2…
/// (both engines read that spelling).
struct Statement {
    const char* name;
    const char* sql;
};

struct Row {
    std::vector<std::optional<std::string>> cells;
    bool Null(std::size_t i) const { return !cells.at(i).has_value(); }
    std::string Text(std::size_t i) const { return cells.at(i).value_or(""); }
    std::int64_t Int(std::size_t i) const;
};
using Rows = std::vector<Row>;

class DbError : public std::runtime_error {
public:
    enum class Kind { Other, Unique, Retry };
    DbError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
    Kind kind;
};

enum class Engine { SQLite, PostgreSQL };

class Connection {
public:
    virtual ~Connection() = default;
    virtual Rows Run(const Statement& statement, const std::vector<Value>& params) = 0;
    /// Runs fixed text with no parameters (the schema).
    virtual void Script(const char* sql) = 0;
    /// A transaction that takes the write lock at once (SQLite) or an ordinary one.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

/// Opens a connection for a `--db` value: "sqlite:FILE" or "postgresql://…" (also
/// "postgres://…"). Throws DbError when it cannot.
std::unique_ptr<Connection> Open(const std::string& db);
/// The engine a `--db` value names; nullopt for neither.
std::optional<Engine> EngineOf(const std::string& db);

class Pool {
public:
    Pool(std::string db, std::size_t size);
    Engine engine() const { return engine_; }
    /// Runs `work` on a connection of its own; inside a transaction when `transaction`, which
    /// is tried again when the engine asks for it (a deadlock, a serialisation failure).
    template <typename F>
    auto With(F&& work, bool transaction = false) {
        Lease lease(*this);
        Connection& c = *lease.connection;
        if (!transaction) return work(c);
        for (int attempt = 0;; ++attempt) {
            c.Begin();
            try {
                auto result = work(c);
                c.Commit();
                return result;
            } catch (const DbError& e) {
                c.Rollback();
                if (e.kind != DbError::Kind::Retry || attempt >= 5) throw;
            } catch (...) {
                c.Rollback();
                throw;
            }
        }
    }

private:
    struct Lease {
        explicit Lease(Pool& pool);
        ~Lease();
        Pool& pool;
        std::unique_ptr<Connection> connection;
    };
    std::string db_;
    Engine engine_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t open_ = 0;
    std::size_t size_;
};

}  // namespace server
