/*
 * Turns a recorded battle back into a running one. Prepare finds the words; Play puts a Feed in
 * the game session, sets the battle's inputs and hooks the engine. From then on HandIn runs at the
 * engine's boundaries and queues the events whose step has come, while the input gate reads the
 * same Feed to decide whether input passes. The Feed's `over` flag ends both: HandIn returns at
 * once and the gate opens.
 */
#include "battle/replay_feed.hpp"

#include <memory>

#include "battle/attack_board.hpp"
#include "battle/battle_setup.hpp"
#include "battle/pause.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "state/arg.hpp"
#include "state/game_session.hpp"
#include "words/player_word_lists.hpp"
#include "words/word_storage.hpp"

using namespace platform;

namespace replay_feed {

namespace {
constexpr int kBuiltInLists = 4;
constexpr const char* kBattleScene = "MainScene";

struct Feed {
    replay::Replay replay;
    // Index of the first event not yet handed in; it only grows, so an event is queued once.
    std::size_t next = 0;
    bool begun = false;   // its battle has started
    bool over = false;    // and ended
    bool frozen = false;  // cut where the recording was cut: time stands still
    // Emptied when Escape uses it, which is also how the gate knows that it has run.
    std::function<void()> leave;
};
// The replay being played, in the game session: gone with the engine that plays it.
struct Watched {
    std::shared_ptr<Feed> feed;
};
std::shared_ptr<Feed>& TheFeed() { return GameSession::Part<Watched>().feed; }

template <class T>
T* Find(Engine& engine) {
    // The first match in the engine's object list wins. An object marked destroyed can still be
    // listed, hence the check.
    for (GameObject* obj : engine.Objects())
        if (auto* c = obj->GetComponent<T>(); c && !obj->isDestroyed()) return c;
    return nullptr;
}

void HandIn(Engine& engine, Feed& feed) {
    if (feed.over) return;
    if (!BattleSetup::Current()) {
        feed.over = feed.begun;  // the battle ended (or has not begun yet)
        return;
    }
    feed.begun = true;
    const std::uint64_t step = BattleSetup::StepsPlayed(engine);
    auto& events = feed.replay.events;
    // Events must be in ascending order of step, since the loop stops at the first one that lies
    // ahead. With events at steps 10, 10 and 12, a call at step 10 queues two and leaves `next` at
    // 2. Using <= also picks up an event whose step has already gone by.
    while (feed.next < events.size() && events[feed.next].step <= step) {
        const replay::Event e = events[feed.next++];
        // The queued action runs later, so it takes a copy of the event and Refs, which it tests
        // again in case the object has gone by then.
        Ref<AttackBoard> board(Find<AttackBoard>(engine));
        Ref<Pause> pause(Find<Pause>(engine));
        engine.QueueAction([e, board, pause] {
            switch (e.kind) {
                case replay::Event::Kind::Letter:
                    if (board) board->Shoot(e.letter);
                    break;
                case replay::Event::Kind::Pause:
                    if (pause) pause->GamePause();
                    break;
                case replay::Event::Kind::Continue:
                    if (pause) pause->GameContinue();
                    break;
                case replay::Event::Kind::Release:
                    if (board) board->Release();
                    break;
                case replay::Event::Kind::Choose:
                    if (Wordship* ship = WordshipsManager::AtPlace(e.ship))
                        WordshipsManager::Choose(*ship);
                    break;
            }
        });
    }
    // A battle whose recording was cut off (the run's end, the menu) stops where it was:
    // its replay is over, and the picture stays until the player leaves.
    if (step >= feed.replay.outcome.steps && !feed.replay.outcome.gameOver) {
        BattleSetup::Finish(engine, false);
        engine.time().timeScale = 0;
        // Tells the Escape branch of the gate that the time scale was stopped here and has to be
        // put back to 1.
        feed.frozen = true;
        feed.over = true;
    }
}
}  // namespace

bool Prepare(const replay::Replay& r, const std::string& dataDir, std::vector<std::string>& words,
             std::string& error) {
    const BattleInputs& in = r.inputs;
    if (!in.playerListId.empty()) {
        const auto list =
            dataDir.empty() ? std::nullopt : player_word_lists::Load(dataDir, in.playerListId);
        // Ship words are drawn by index, so a list edited since the recording would give other
        // words for the same draws. The hash catches that, where the id alone would not.
        if (!list || BattleSetup::HashOf(list->words) != in.playerListHash) {
            error = "The replay was played with the word list \"" + in.playerListId +
                    "\", which this data folder does not hold as it was; import that list "
                    "here (or give its data folder with --data-dir) to play the replay.";
            return false;
        }
        words = list->words;
        return true;
    }
    if (in.builtInList < 0 || in.builtInList >= kBuiltInLists) {
        error = "The replay names a built-in word list that does not exist.";
        return false;
    }
    // ReturnDictionary is given no language, so the recorded one stands in the shared storage
    // during the call and the player's own is put back after it.
    const Language saved = Arg::storage.language;
    Arg::storage.language = Language(in.language);
    words = WordStorage::ReturnDictionary(in.builtInList);
    Arg::storage.language = saved;
    return true;
}

void Play(Engine& engine, const replay::Replay& r, std::vector<std::string> words,
          std::function<void()> leave) {
    auto feed = std::make_shared<Feed>();
    feed->replay = r;
    feed->leave = std::move(leave);
    TheFeed() = feed;
    // What the battle scene is built from, as a level button leaves it.
    Arg::storage.language = Language(r.inputs.language);
    Arg::storage.indexOfDictionary = r.inputs.builtInList;
    Arg::battle = r.inputs.start;
    BattleSetup::PlayNext(r.inputs, std::move(words));
    // The hooks capture a bare pointer. The session's shared_ptr keeps the Feed alive, so it must
    // stay there for as long as the hooks are set.
    Feed* f = feed.get();
    engine.onBoundary = [&engine, f] { HandIn(engine, *f); };
    engine.inputGate = [&engine, f](const KeyPress* key) {
        // Tested before `over`, so Escape still leaves after the battle has ended, as long as
        // `leave` has not been used.
        if (key && key->kind == KeyPress::Kind::Escape && f->leave) {
            // Once: the game is the player's again after it.
            auto onLeave = std::move(f->leave);
            // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand.
            // Setting `over` before the callback keeps HandIn from feeding events to whatever
            // scene comes next.
            f->leave = nullptr;
            f->over = true;
            if (f->frozen) engine.time().timeScale = 1;
            onLeave();
            return false;
        }
        return f->over;
    };
    engine.LoadScene(kBattleScene);
}

bool WatchLast(Engine& engine) {
    replay::Replay r;
    std::vector<std::string> words;
    std::string error;
    // The order matters: Prepare reads the inputs that Decode fills in, and `error` holds the
    // sentence of whichever step failed.
    if (!replay::Decode(BattleSetup::LastReplay(), r, error) ||
        !Prepare(r, engine.prefs().dataDir(), words, error)) {
        Log::Write("replays: the last battle cannot be watched: " + error);
        return false;
    }
    Play(engine, r, std::move(words), [&engine] {
        // Ships that go with the scene never leave the registry by themselves.
        WordshipsManager::Clear();
        engine.LoadScene("Menu");
    });
    return true;
}

// True from Play until the Feed is marked over by the battle's end, by the cut of the recording or
// by Escape; false when there is no Feed.
bool Playing() {
    const std::shared_ptr<Feed>& feed = TheFeed();
    return feed && !feed->over;
}

// The hooks go first, because they point into the Feed that the last line releases.
void Stop(Engine& engine) {
    engine.onBoundary = nullptr;
    engine.inputGate = nullptr;
    TheFeed().reset();
}

}  // namespace replay_feed
