/*
 * Picks the engine from the `--db` value and lends its connections out by lease. Pool opens the
 * first connection itself; a Lease then takes an idle one, opens another while open_ is below
 * size_, or waits for one to come back. mutex_ guards idle_ and open_, and open_ counts lent
 * connections as well as idle ones.
 */
#include "db.hpp"

namespace server {

std::unique_ptr<Connection> OpenSqlite(const std::string& file);
std::unique_ptr<Connection> OpenPostgres(const std::string& uri);

std::int64_t Row::Int(std::size_t i) const {
    // NULL and empty text both give 0; text that does not start with a number makes std::stoll
    // throw.
    const std::string t = Text(i);
    if (t.empty()) return 0;
    return std::stoll(t);
}

std::optional<Engine> EngineOf(const std::string& db) {
    if (db.rfind("sqlite:", 0) == 0 && db.size() > 7) return Engine::SQLite;
    if (db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0)
        return Engine::PostgreSQL;
    return std::nullopt;
}

std::unique_ptr<Connection> Open(const std::string& db) {
    const auto engine = EngineOf(db);
    if (!engine)
        throw DbError(DbError::Kind::Other,
                      "--db takes sqlite:FILE or postgresql://…, not \"" + db + "\"");
    if (*engine == Engine::SQLite) return OpenSqlite(db.substr(7));
    return OpenPostgres(db);
}

Pool::Pool(std::string db, std::size_t size)
    : db_(std::move(db)), engine_(EngineOf(db_).value_or(Engine::SQLite)), size_(size ? size : 1) {
    // The first connection is opened at once, so that a wrong --db is told at start.
    idle_.push_back(Open(db_));
    open_ = 1;
}

Pool::Lease::Lease(Pool& p) : pool(p) {
    std::unique_lock lock(pool.mutex_);
    pool.freed_.wait(lock, [&] { return !pool.idle_.empty() || pool.open_ < pool.size_; });
    if (!pool.idle_.empty()) {
        connection = std::move(pool.idle_.back());
        pool.idle_.pop_back();
        return;
    }
    // The place is counted before the lock is dropped, so that size_ holds while Open runs without
    // blocking the others. A failed Open gives the place back and wakes one waiter.
    ++pool.open_;
    lock.unlock();
    try {
        connection = Open(pool.db_);
    } catch (...) {
        std::lock_guard again(pool.mutex_);
        --pool.open_;
        pool.freed_.notify_one();
        throw;
    }
}

Pool::Lease::~Lease() {
    std::lock_guard lock(pool.mutex_);
    pool.idle_.push_back(std::move(connection));
    pool.freed_.notify_one();
}

}  // namespace server
