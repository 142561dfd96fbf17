// Game services: activation, sign-in, leaderboard submission and the leaderboard screen.
// The game only calls these and ignores their results. `LocalGameServices` signs in a local
// player and keeps each leaderboard's entries in `<dataDir>/leaderboards/<id>.json`; an online
// implementation can replace it without touching game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/notices.hpp"

namespace platform {

struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string player;
    std::string date;  ///< ISO 8601 date and time (UTC) of the submission
};

/// A finished battle for the online boards: its board's key ("endless-rus-1",
/// "level3-eng-2": mode, language, built-in word list), the wave it claims, whether
/// practice was on, and the battle's replay file as written.
struct RunToSend {
    std::string board;
    std::int64_t wave = 0;
    bool practice = false;
    std::string replay;
};

/// The windows of an online board, in UTC: today, this week (from Monday), all time.
enum class BoardWindow { Daily, Weekly, AllTime };

struct BoardRow {
    std::int64_t rank = 0;  ///< equal waves share a rank
    std::string name;
    std::int64_t wave = 0;
    std::string at;   ///< ISO 8601 UTC time of the run
    bool me = false;  ///< the signed-in player's row
};

/// What the leaderboard screen shows of one board and window.
struct BoardView {
    enum class Source {
        ThisDevice,  ///< no online service is set up: this device's own board
        Loading,     ///< asked for, no answer yet (the last answer's rows, if any, stay shown)
        Online,      ///< the service's answer
        Offline,     ///< the service could not be reached: "Offline — this device's board"
    };
    Source source = Source::ThisDevice;
    std::vector<BoardRow> top;        ///< the best, best first (at most 10)
    std::vector<BoardRow> aroundMe;   ///< the player with their neighbours, when not in `top`
    std::int64_t resetsAt = 0;        ///< seconds since 1970 of the window's next reset; 0: none
    int waiting = 0;                  ///< the player's runs not yet sent or not yet verified
    std::vector<std::string> rejected;  ///< reasons of the player's recently rejected runs
};

class GameServices {
  public:
    virtual ~GameServices() = default;
    /// Makes this the game's social service.
    virtual void Activate() = 0;
    /// Signs the local player in; `done(success)` is called later on the game thread
    /// (from `Poll`), never inside this call.
    virtual void SignIn(std::function<void(bool)> done) = 0;
    /// Submits a score to the leaderboard `leaderboardId`; `done(success)` as for SignIn.
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) = 0;
    /// Asks for the leaderboard screen. The local implementation raises a flag that the
    /// leaderboard overlay reads (`leaderboardRequested`).
    virtual void ShowLeaderboardUI() = 0;
    /// Best entries of a leaderboard, best first.
    virtual std::vector<LeaderboardEntry> Entries(const std::string& leaderboardId) const = 0;
    /// Runs completion callbacks that are due. The engine calls it once per frame.
    virtual void Poll() = 0;

    /// Hands a finished battle to the online boards; this device's board keeps nothing of
    /// it (ReportScore does that).
    virtual void SubmitRun(RunToSend run) { (void)run; }
    /// Asks for a board's window from the service; its answer shows in `Board` later.
    virtual void RequestBoard(const std::string& board, BoardWindow window) {
        (void)board;
        (void)window;
    }
    /// The latest known view of a board's window; this device's board has no online view.
    virtual BoardView Board(const std::string& board, BoardWindow window) const {
        (void)board;
        (void)window;
        return {};
    }

    bool activated = false;
    bool signedIn = false;
    /// The signed-in player's id on an online service, which each battle's replay carries;
    /// empty on this device's own board.
    std::string playerId;
    int leaderboardRequests = 0;        ///< ShowLeaderboardUI calls so far
    bool leaderboardRequested = false;  ///< raised by ShowLeaderboardUI, cleared by the overlay
    int scoresSubmitted = 0;
};

/// Signs in at once (the callback still waits for Poll) and accepts scores whether or not
/// the player signed in. Each leaderboard keeps each player's best score once, as platform
/// leaderboards do: a lower or equal score changes nothing. It keeps the best `kMaxEntries`
/// players, best first; equal scores keep the earlier one ahead. The file is written durably
/// on every submission; a file that cannot be used (not JSON, a folder, FIFO or device, over
/// kMaxStoredText) is moved aside to a name of its own, `<id>.json.unreadable-<UTC>-<n>`
/// (platform/set_aside.hpp), before the first new entry replaces it, so that no results are
/// destroyed unseen, and the player is told where it went. A file that is there but cannot be
/// read at all (a failing disk, no permission) is left as it is: no score is stored in it
/// this session, and the player is told once (Notice::ProgressNotSaved).
class LocalGameServices : public GameServices {
  public:
    static constexpr std::size_t kMaxEntries = 100;
    /// Leaderboard ids become file names: 1 to 64 characters of [A-Za-z0-9_-].
    static bool IsValidLeaderboardId(const std::string& id);
    /// ISO 8601 UTC text of a time in seconds since 1970, e.g. "2024-05-01T12:34:56Z".
    static std::string FormatUtc(std::int64_t secondsSinceEpoch);

    /// `dataDir` empty: entries kept in memory only. `notices`: where problems are raised
    /// (the engine's); null: the services keep notices of their own.
    explicit LocalGameServices(std::string dataDir, std::string playerName = "Player",
                               Notices* notices = nullptr);
    /// The notices these services raise.
    Notices& notices() const { return *notices_; }
    /// Replaces the wall clock (seconds since 1970) that dates the entries; for tests.
    void SetClock(std::function<std::int64_t()> secondsSinceEpoch);
    void Activate() override;
    void SignIn(std::function<void(bool)> done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void ShowLeaderboardUI() override;
    std::vector<LeaderboardEntry> Entries(const std::string& leaderboardId) const override;
    void Poll() override;

  private:
    std::string FileOf(const std::string& leaderboardId) const;
    /// The stored entries; nothing when a file is there but cannot be used or read.
    std::optional<std::vector<LeaderboardEntry>> Load(const std::string& leaderboardId) const;
    bool Store(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& entries);

    std::unique_ptr<Notices> ownNotices_;
    Notices* notices_;
    std::string dataDir_;
    std::string player_;
    std::function<std::int64_t()> clock_;
    std::map<std::string, std::vector<LeaderboardEntry>> memory_;  ///< used when dataDir_ is empty
    std::vector<std::function<void()>> pending_;
    mutable std::set<std::string> reportedUnreadable_;  ///< one log line per bad file
    mutable std::set<std::string> leftAlone_;  ///< boards that could not be read: not written
    std::set<std::string> failing_;            ///< boards whose last write failed
};

}  // namespace platform
