// The lines the leaderboard screen writes about an online board: which board it is, the
// time to its window's next reset, the rows' dates, the player's runs still waiting or
// refused, and the few rows around the player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.hpp"

namespace board_lines {

/// The modes a board can be of, as the screen steps through them: the levels, then the
/// endless battle.
inline constexpr int kModes = 7;
inline constexpr int kEndless = kModes - 1;
/// The mode of a battle: its level (1…6) or the endless battle; level 1 for anything else.
int ModeOf(int level, bool infinity);
/// The board's key of mode `mode` in `language` on the built-in list `list`.
std::string KeyOf(int mode, const std::string& language, int list);

/// "Endless · English · Space": the mode, the words' language and the list.
std::string BoardName(int mode, const std::string& language, int list, bool rus);

/// Seconds since 1970 of the window's next reset in UTC (a day from 00:00, a week from
/// Monday 00:00) after `now`; 0 for all time.
std::int64_t NextReset(platform::BoardWindow window, std::int64_t now);
/// "Resets in 5 h 12 min" from `now` to `resetsAt`, whole minutes rounded up; empty when
/// there is no reset (0).
std::string ResetLine(std::int64_t resetsAt, std::int64_t now, bool rus);

/// A row's time as the window wants it: the hour of a day's run, the date of the others'.
std::string RowDate(const std::string& iso, platform::BoardWindow window);

/// The player's runs not yet checked and the reasons of the refused ones, in one line;
/// empty when there are none.
std::string RunsLine(const platform::BoardView& view, bool rus);

/// At most `count` rows of `around` with the player's row as near their middle as they
/// allow; the first `count` when no row is the player's.
std::vector<platform::BoardRow> AroundMe(const std::vector<platform::BoardRow>& around,
                                         std::size_t count);

/// `text` cut to at most `maxChars` code points, an ellipsis ending a cut one; control
/// characters become spaces.
std::string Clip(std::string_view text, std::size_t maxChars);

}  // namespace board_lines
