/*
 * Turns board data into the texts and rows that the leaderboard shows. The functions keep no
 * state: the language and the current time come in as arguments, so equal input gives equal
 * output. Modes are counted from 0 here, with kEndless for the endless one, while keys and names
 * use the number plus one. Times are whole seconds since 1970 in UTC, and a reset time of 0 means
 * that there is none.
 */
#include "content/board_lines.hpp"

#include <algorithm>

#include "platform/utf8.hpp"
#include "state/online_board_key.hpp"
#include "state/texts.hpp"

using platform::BoardRow;
using platform::BoardView;
using platform::BoardWindow;

namespace board_lines {

namespace {
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::size_t kReasonChars = 70;
// Further reasons are only counted, see RunsLine.
constexpr std::size_t kReasonsShown = 1;

std::string Text(TextId id, bool rus, std::initializer_list<std::string_view> values = {}) {
    return texts::Get(id, rus, values);
}
}  // namespace

// Level 1 becomes mode 0. `infinity` wins over any level, and a level out of range falls back to
// mode 0.
int ModeOf(int level, bool infinity) {
    if (infinity) return kEndless;
    return level >= 1 && level < kModes ? level - 1 : 0;
}

std::string KeyOf(int mode, const std::string& language, int list) {
    return OnlineBoardKey(mode + 1, mode == kEndless, language, list);
}

std::string BoardName(int mode, const std::string& language, int list, bool rus) {
    const std::string modeName = mode == kEndless
                                     ? Text(TextId::EndlessMode, rus)
                                     : Text(TextId::LevelMode, rus, {std::to_string(mode + 1)});
    const std::string words =
        Text(language == "rus" ? TextId::RussianWords : TextId::EnglishWords, rus);
    static constexpr TextId kLists[] = {TextId::ListLetters, TextId::ListSpace, TextId::ListNature,
                                        TextId::ListEducation};
    // The clamp keeps the index inside the four names: list 7 is named like list 3.
    const std::string listName = Text(kLists[std::clamp(list, 0, 3)], rus);
    return Text(TextId::BoardLine, rus, {modeName, words, listName});
}

// The result is always later than `now` for the daily and weekly windows: exactly at midnight it
// is the next midnight, not this one.
std::int64_t NextReset(BoardWindow window, std::int64_t now) {
    // Floor division: the day that holds `now`, also before 1970.
    const std::int64_t day = now >= 0 ? now / kDay : -((-now + kDay - 1) / kDay);
    switch (window) {
        case BoardWindow::Daily:
            return (day + 1) * kDay;
        case BoardWindow::Weekly: {
            // 1970-01-01 was a Thursday: day 0 is 3 days after a Monday.
            const std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
            // Day 0 gives 3 days since Monday and so day 4, Monday 5 January 1970. On day 4 itself
            // the result is day 11.
            return (day - sinceMonday + 7) * kDay;
        }
        case BoardWindow::AllTime:
            break;
    }
    return 0;
}

std::string ResetLine(std::int64_t resetsAt, std::int64_t now, bool rus) {
    if (resetsAt <= 0) return {};
    // Rounds up to whole minutes and shows at least 1: 61 seconds left read as 2 minutes, and a
    // reset already past as 1.
    const std::int64_t minutes = std::max<std::int64_t>(1, (resetsAt - now + 59) / 60);
    // The hours are what remains after whole days: 1500 minutes are 1 day and 1 hour.
    const std::string h = std::to_string(minutes / 60 % 24), m = std::to_string(minutes % 60);
    if (minutes >= 24 * 60)
        return Text(TextId::ResetsInDays, rus, {std::to_string(minutes / (24 * 60)), h});
    if (minutes >= 60) return Text(TextId::ResetsInHours, rus, {h, m});
    return Text(TextId::ResetsInMinutes, rus, {m});
}

std::string RowDate(const std::string& iso, BoardWindow window) {
    // "2024-05-01T12:34:56Z"; anything else is shown as it is, cut short.
    if (iso.size() < 16 || iso[10] != 'T') return Clip(iso, 16);
    return window == BoardWindow::Daily ? iso.substr(11, 5) : iso.substr(0, 10);
}

std::string RunsLine(const BoardView& view, bool rus) {
    std::string line;
    if (view.waiting > 0) line = Text(TextId::RunsWaiting, rus, {std::to_string(view.waiting)});
    if (!view.rejected.empty()) {
        std::string reasons;
        const std::size_t shown = std::min(view.rejected.size(), kReasonsShown);
        for (std::size_t i = 0; i < shown; ++i)
            reasons += (i ? "; " : "") + Clip(view.rejected[i], kReasonChars);
        // With 3 refused runs one reason is shown and this adds a count of 2.
        if (view.rejected.size() > shown)
            reasons +=
                Text(TextId::MoreRejected, rus, {std::to_string(view.rejected.size() - shown)});
        line += (line.empty() ? "" : "\n") + Text(TextId::RunsRejected, rus, {reasons});
    }
    return line;
}

std::vector<BoardRow> AroundMe(const std::vector<BoardRow>& around, std::size_t count) {
    if (around.size() <= count) return around;
    const auto me =
        std::find_if(around.begin(), around.end(), [](const BoardRow& r) { return r.me; });
    std::size_t first = 0;
    if (me != around.end()) {
        const auto at = static_cast<std::size_t>(me - around.begin());
        // Centres the player, then keeps the window inside the list. Of 7 rows with `count` 3, a
        // player at index 3 gives rows 2 to 4, and one at index 6 gives 4 to 6. The inner min
        // stops the unsigned subtraction from wrapping at index 0.
        first = std::min(at - std::min(at, count / 2), around.size() - count);
    }
    const auto from = around.begin() + static_cast<std::ptrdiff_t>(first);
    return {from, from + static_cast<std::ptrdiff_t>(count)};
}

std::string Clip(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0, i = 0;
    while (i < text.size()) {
        // Reached only when text is left over, so exactly `maxChars` characters stay whole. The
        // ellipsis comes on top of the limit.
        if (chars == maxChars) {
            out += "…";
            break;
        }
        const std::size_t length = platform::utf8::ValidLength(text, i);
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (length == 0)
            out += "\uFFFD";  // not UTF-8: a stand-in, never bytes the font cannot draw
        else if (c < 0x20 || c == 0x7f)
            out += ' ';
        else
            out.append(text.substr(i, length));
        // A bad byte is skipped singly, so the loop always advances.
        i += length == 0 ? 1 : length;
        ++chars;
    }
    return out;
}

}  // namespace board_lines
