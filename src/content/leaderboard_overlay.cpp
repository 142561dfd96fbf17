/*
 * Shows the best results either from this device or from an online board, on two cards of which
 * one is visible at a time. Each frame a pending request opens the screen; while it is open, the
 * board is asked for again when due and the service's current view is read. That view's source
 * picks the card, and a comparison with what was last drawn decides whether the online card is
 * filled again. Mode, window, language and list together name the board, so they must be set
 * before it is asked for or read.
 */
#include "content/leaderboard_overlay.hpp"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/layout.hpp"
#include "content/board_lines.hpp"
#include "content/ui_kit.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/levels.hpp"
#include "state/mode_records.hpp"
#include "state/texts.hpp"

using namespace platform;
namespace pal = ui_kit::palette;

namespace {

constexpr float kRowHeight = 104;
constexpr Color kCard{0.08f, 0.10f, 0.22f, 1};

// "2024-05-01T12:34:56Z" → "2024-05-01 12:34"; anything else is shown as it is.
std::string ShortDate(const std::string& iso) {
    // Sixteen characters are the least that hold both the date and HH:MM, and the length test also
    // makes index 10 valid to read. The time is copied as written, with no change of time zone.
    if (iso.size() >= 16 && iso[10] == 'T') return iso.substr(0, 10) + " " + iso.substr(11, 5);
    return iso;
}

// The mode's text travels with its result, since sorting mixes the modes together.
struct ModeEntry {
    LeaderboardEntry entry;
    std::string mode;
};
// The best waves of every mode's own board, best first, each saying its mode; without any
// (results from before the modes kept boards), the wave board's rows.
std::vector<ModeEntry> BestWaves(GameServices& services, bool rus) {
    std::vector<ModeEntry> all;
    // Levels count from 1 here, while the screen's modes count from 0; the endless board is asked
    // for with level 0 and the flag set.
    for (int level = 1; level <= static_cast<int>(kLevels.size()); ++level)
        for (const LeaderboardEntry& e :
             services.Entries(ModeRecords::LeaderboardOf(Arg::waveLeaderboard, level, false)))
            all.push_back({e, texts::Get(TextId::LevelMode, rus, {std::to_string(level)})});
    for (const LeaderboardEntry& e :
         services.Entries(ModeRecords::LeaderboardOf(Arg::waveLeaderboard, 0, true)))
        all.push_back({e, std::string(texts::Get(TextId::EndlessMode, rus))});
    if (all.empty())
        for (const LeaderboardEntry& e : services.Entries(Arg::waveLeaderboard))
            all.push_back({e, "—"});
    // A stable sort keeps equal waves in the order they were added, lower levels first and endless
    // last: level 2 with 9, level 5 with 9 and endless with 12 come out as endless, level 2, level
    // 5.
    std::stable_sort(all.begin(), all.end(), [](const ModeEntry& a, const ModeEntry& b) {
        return a.entry.score > b.entry.score;
    });
    return all;
}

bool SameRows(const std::vector<BoardRow>& a, const std::vector<BoardRow>& b) {
    // Given both ends, std::equal also compares the lengths, so a row added or dropped counts as a
    // change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BoardRow& x, const BoardRow& y) {
                          return x.rank == y.rank && x.wave == y.wave && x.me == y.me &&
                                 x.name == y.name && x.at == y.at;
                      });
}

// Covers what the card draws from a view. A newly drawn field must be compared here too, or a
// change in it alone would leave the old card on screen.
bool SameView(const BoardView& a, const BoardView& b) {
    return a.source == b.source && a.resetsAt == b.resetsAt && a.waiting == b.waiting &&
           a.rejected == b.rejected && SameRows(a.top, b.top) && SameRows(a.aroundMe, b.aroundMe);
}

bool HasRows(const BoardView& v) { return !v.top.empty() || !v.aroundMe.empty(); }

}  // namespace

void LeaderboardOverlay::OnFrame() {
    GameServices& services = engine().services();
    // The flag is cleared as it is taken, so one request opens the screen once, and the steps
    // below already run for it in the same frame.
    if (services.leaderboardRequested) {
        services.leaderboardRequested = false;
        Open();
    }
    if (!open()) return;
    if (engine().time().realTime - askedAt_ >= kRefreshSeconds) Ask();
    Follow(false);
}

bool LeaderboardOverlay::open() const { return screen && screen->activeSelf(); }

std::string LeaderboardOverlay::board() const {
    return board_lines::KeyOf(mode_, language_, list_);
}

std::int64_t LeaderboardOverlay::Now() const {
    return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void LeaderboardOverlay::Open() {
    // The scene's choice is clamped because the mode is used as an index from 0 to 6.
    mode_ = chosenMode ? std::clamp(chosenMode(), 0, board_lines::kModes - 1)
                       : board_lines::ModeOf(Arg::battle.level, Arg::battle.infinityMode);
    // Language and list are read at opening and then held, so changing the tab or the mode stays
    // within the same words.
    language_ = Arg::storage.language.Shown().stored();
    list_ = std::clamp(Arg::storage.indexOfDictionary, 0, 3);
    Ask();
    Follow(true);
    // Showing the screen refreshes its bilingual labels.
    if (screen) {
        // Hiding first makes this a fresh showing even when a request comes while the screen is
        // already open.
        screen->SetActive(false);
        screen->SetActive(true);
    }
}

// Only hides the canvas: the window chosen stays for the next opening, and asking and following
// stop because open() turns false.
void LeaderboardOverlay::Close() {
    if (screen) screen->SetActive(false);
}

void LeaderboardOverlay::ShowWindow(BoardWindow window) {
    // The window is set first because both calls below read it.
    window_ = window;
    Ask();
    Follow(true);
}

void LeaderboardOverlay::StepMode(int step) {
    // C++ keeps the sign of a remainder, hence the second step: from mode 0 a step of -1 gives -1,
    // then 6, the endless battle; from 6 a step of +1 gives 0.
    mode_ = ((mode_ + step) % board_lines::kModes + board_lines::kModes) % board_lines::kModes;
    Ask();
    Follow(true);
}

void LeaderboardOverlay::Ask() {
    engine().services().RequestBoard(board(), window_);
    // Any ask restarts the refresh interval, so a change of tab or mode also puts off the next
    // timed one.
    askedAt_ = engine().time().realTime;
}

// Runs every frame while open, so it must return early when nothing visible has changed. Forcing
// is for moments when the board itself was just chosen.
void LeaderboardOverlay::Follow(bool force) {
    GameServices& services = engine().services();
    const std::string key = board();
    const BoardView view = services.Board(key, window_);
    // Without an online service (or until it has one), this device's board.
    const bool local = view.source == BoardView::Source::ThisDevice;
    // The two flags have opposite meanings, so equal values mean the wrong card is up: online_
    // false with local false is an online view while the device's list shows.
    const bool otherCard = online_ == local;
    if (force || otherCard) {
        online_ = !local;
        if (localCard) localCard->SetActive(local);
        if (boardCard.root) boardCard.root->SetActive(!local);
        // The device's list is filled only here, on opening, a forced call or a switch of cards,
        // not on each frame.
        if (local) ShowLocal();
        // A card just brought up is filled even if its view equals the last one drawn.
        force = true;
    }
    if (local) return;
    const bool rus = Arg::storage.language.IsRussian();
    const std::int64_t now = Now();
    // The service's own reset time wins; the one worked out from the local clock stands in when
    // the view has none.
    const std::int64_t resetsAt =
        view.resetsAt > 0 ? view.resetsAt : board_lines::NextReset(window_, now);
    // Offline there is no reset to tell (and nothing to change by the minute).
    const bool timed = window_ != BoardWindow::AllTime && view.source != BoardView::Source::Offline;
    const std::string reset = timed ? board_lines::ResetLine(resetsAt, now, rus) : "";
    // The reset text is compared as well, so the countdown moves on by the minute under an
    // unchanged view. Until something has been drawn there is nothing valid to compare with.
    if (!force && anyShown_ && SameView(view, shown_) && reset == shownReset_) return;
    shown_ = view;
    shownReset_ = reset;
    anyShown_ = true;
    boardCard.Show(ContentOf(view, key, reset));
}

// Besides building the content, this remembers the latest view with rows, so it has to see the
// views in the order they arrive.
BoardCard::Content LeaderboardOverlay::ContentOf(const BoardView& view, const std::string& key,
                                                 const std::string& reset) {
    const bool rus = Arg::storage.language.IsRussian();
    BoardCard::Content c;
    c.boardName = board_lines::BoardName(mode_, language_, list_, rus);
    c.window = window_;
    c.runs = board_lines::RunsLine(view, rus);
    if (view.source == BoardView::Source::Offline) {
        // This device's best waves in the mode shown.
        c.offline = true;
        const bool endless = mode_ == board_lines::kEndless;
        // Mode 2 asks for level 3; the endless mode passes 0 and the flag, as BestWaves does.
        const auto entries = engine().services().Entries(
            ModeRecords::LeaderboardOf(Arg::waveLeaderboard, endless ? 0 : mode_ + 1, endless));
        // Ranks are the positions in the service's list, so its order is taken as it comes. Dates
        // are cut to the day.
        for (std::size_t i = 0; i < entries.size() && c.top.size() < BoardCard::kTopRows; ++i)
            c.top.push_back({static_cast<std::int64_t>(i + 1), entries[i].player, entries[i].score,
                             entries[i].date.substr(0, 10), false});
        if (c.top.empty()) c.note = texts::Get(TextId::NoResultsYet, rus);
    } else {
        // While the board is asked for again its last rows stay, so the screen does not
        // flicker.
        const bool loading = view.source == BoardView::Source::Loading;
        // Old rows are reused only for the same key and window; otherwise stepping to another mode
        // would show the previous board's rows under the new name.
        const bool keep = loading && !HasRows(view) && keptBoard_ == key &&
                          keptWindow_ == window_ && HasRows(kept_);
        // An empty view does not overwrite the kept one, which would lose the rows needed while
        // loading.
        if (HasRows(view)) {
            kept_ = view;
            keptBoard_ = key;
            keptWindow_ = window_;
        }
        const BoardView& from = keep ? kept_ : view;
        c.top.assign(from.top.begin(),
                     from.top.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                            from.top.size(), BoardCard::kTopRows)));
        // Tested against the rows left after the cut, so a player listed just below it still gets
        // the rows around them.
        if (std::none_of(c.top.begin(), c.top.end(), [](const BoardRow& r) { return r.me; }))
            c.near = board_lines::AroundMe(from.aroundMe, BoardCard::kNearRows);
        c.resetLine = reset;
        // Rows kept from before leave no note, even while loading.
        if (c.top.empty() && c.near.empty())
            c.note = texts::Get(loading ? TextId::BoardLoading : TextId::BoardEmpty, rus);
    }
    return c;
}

void LeaderboardOverlay::ShowLocal() {
    const bool rus = Arg::storage.language.IsRussian();
    const auto entries = BestWaves(engine().services(), rus);
    // Walks the row objects rather than the results, so rows left over from a longer list are
    // hidden and results beyond the last row are not shown.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool used = i < entries.size();
        if (row.root) row.root->SetActive(used);
        if (!used) continue;
        const LeaderboardEntry& e = entries[i].entry;
        if (row.mode) row.mode->text = entries[i].mode;
        if (row.rank) row.rank->text = std::to_string(i + 1);
        if (row.wave)
            row.wave->text = texts::Get(TextId::WaveScore, rus, {std::to_string(e.score)});
        if (row.date) row.date->text = ShortDate(e.date);
    }
    if (emptyNote) emptyNote->SetActive(entries.empty());
}

namespace {

// This device's board: the best waves across the modes with their dates.
GameObject& BuildLocalCard(GameObject& screen, LeaderboardOverlay& overlay) {
    GameObject& card =
        ui_kit::Panel(screen, "Card", {.anchor = {0.5f, 0.5f}, .size = {960, 1560}}, kCard);
    ui_kit::Picture(card, "Icon", "icon_leaderboard",
                    {.anchor = {0.5f, 0}, .size = {150, 150}, .offset = {0, 110}});
    ui_kit::BiText(card, "Title", ui_kit::Both(TextId::BestWaves), 76,
                   {.anchor = {0.5f, 0}, .size = {880, 110}, .offset = {0, 240}}, pal::kAccent,
                   ui_kit::Weight::Bold);

    // The header's columns use the same horizontal anchors as the cells below (0.06, 0.245, 0.53,
    // 0.84); move them together.
    GameObject& header = ui_kit::Element(
        card, "Header", {.anchor = {0.5f, 0}, .size = {880, 70}, .offset = {0, 340}});
    ui_kit::Text(header, "Rank", "#", 40, {.anchor = {0.06f, 0.5f}, .size = {100, 70}},
                 pal::kDimText);
    ui_kit::BiText(header, "Wave", ui_kit::Both(TextId::WaveColumn), 40,
                   {.anchor = {0.245f, 0.5f}, .size = {220, 70}}, pal::kDimText);
    ui_kit::BiText(header, "Mode", ui_kit::Both(TextId::ModeColumn), 40,
                   {.anchor = {0.53f, 0.5f}, .size = {260, 70}}, pal::kDimText);
    ui_kit::BiText(header, "Date", ui_kit::Both(TextId::DateColumn), 40,
                   {.anchor = {0.84f, 0.5f}, .size = {260, 70}}, pal::kDimText);

    for (int i = 0; i < LeaderboardOverlay::kRows; ++i) {
        // The offset is to a row's middle: the first row is 96 high around 420 + 52 = 472, the
        // second around 576, which leaves a gap of 8.
        const float y = 420 + kRowHeight * static_cast<float>(i);
        const Color stripe = i % 2 == 0 ? Color{1, 1, 1, 0.06f} : Color{1, 1, 1, 0.0f};
        GameObject& row = ui_kit::Panel(
            card, "Row" + std::to_string(i + 1),
            {.anchor = {0.5f, 0}, .size = {880, kRowHeight - 8}, .offset = {0, y + kRowHeight / 2}},
            stripe, "", ui_kit::Presses::PassThrough);
        row.GetComponent<Image>()->cornerRadius = 20;
        const Color top = i == 0 ? pal::kAccent : pal::kText;
        LeaderboardOverlay::Row r;
        r.root.Reset(&row);
        r.rank.Reset(ui_kit::Text(row, "Rank", "", 46, {.anchor = {0.06f, 0.5f}, .size = {100, 90}},
                                  top, ui_kit::Weight::Bold)
                         .GetComponent<Label>());
        r.wave.Reset(ui_kit::Text(row, "Wave", "", 46,
                                  {.anchor = {0.245f, 0.5f}, .size = {220, 90}}, top,
                                  ui_kit::Weight::Bold)
                         .GetComponent<Label>());
        r.mode.Reset(
            ui_kit::Text(row, "Mode", "", 34, {.anchor = {0.53f, 0.5f}, .size = {230, 90}}, top)
                .GetComponent<Label>());
        r.date.Reset(ui_kit::Text(row, "Date", "", 34, {.anchor = {0.84f, 0.5f}, .size = {260, 90}},
                                  pal::kDimText)
                         .GetComponent<Label>());
        // Rows wait hidden until ShowLocal has a result for them. They are stored top to bottom,
        // since their index gives the rank.
        row.SetActive(false);
        overlay.rows.push_back(r);
    }

    GameObject& empty =
        ui_kit::Text(card, "Empty", "", 50,
                     {.anchor = {0.5f, 0}, .size = {820, 200}, .offset = {0, 700}}, pal::kDimText);
    empty.GetComponent<Label>()->wrap = true;
    ui_kit::FollowLanguage(empty, ui_kit::Both(TextId::NoResultsYet));
    overlay.emptyNote.Reset(&empty);

    // The button holds a reference it tests before use, not a bare pointer to the overlay.
    Ref<LeaderboardOverlay> self(&overlay);
    GameObject& back =
        ui_kit::BiButton(card, "Back", ui_kit::Both(TextId::Back),
                         {.anchor = {0.5f, 1}, .size = {560, 150}, .offset = {0, -130}}, [self] {
                             SoundManager::PlaySound(sounds::kButton);
                             if (self) self->Close();
                         });
    back.AddComponent<KeyBinding>().escape = true;
    return card;
}

}  // namespace

LeaderboardOverlay& AddLeaderboardOverlay(Engine& engine) {
    GameObject& holder = engine.CreateObject("LeaderboardOverlay");
    auto& overlay = holder.AddComponent<LeaderboardOverlay>();

    // The canvas is a child of the holder, so the holder keeps watching while it is hidden.
    GameObject& screen =
        ui_kit::ScreenCanvas(engine, "LeaderboardCanvas", layout::screen::kLeaderboard, &holder);
    overlay.screen.Reset(&screen);
    ui_kit::Shade(screen, {0, 0, 0, 0.72f});

    overlay.localCard.Reset(&BuildLocalCard(screen, overlay));
    Ref<LeaderboardOverlay> self(&overlay);
    // Both cards are built up front; the forced Follow in Open decides which one is seen.
    overlay.boardCard = BuildBoardCard(screen, {.stepMode =
                                                    [self](int step) {
                                                        if (self) self->StepMode(step);
                                                    },
                                                .showWindow =
                                                    [self](BoardWindow w) {
                                                        if (self) self->ShowWindow(w);
                                                    },
                                                .close =
                                                    [self] {
                                                        if (self) self->Close();
                                                    }});

    // Hidden last, once everything is built; the holder stays active, so OnFrame can still notice
    // a request.
    screen.SetActive(false);
    return overlay;
}
