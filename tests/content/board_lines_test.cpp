// The online board's lines: the boards' keys, the windows' resets in UTC, the time left
// to one, and texts from the service cut to fit.
#include "content/board_lines.hpp"

#include <gtest/gtest.h>

#include "state/online_board_key.hpp"

using platform::BoardWindow;

namespace {

TEST(BoardLines, BoardKeys) {
    struct Case {
        int level;
        bool infinity;
        const char* language;
        int list;
        const char* key;
    };
    // With `infinity` set the level is ignored, so 0 and 9 both give an endless board. Otherwise
    // levels 1 to 6 and lists 0 to 3 have boards, and anything outside them, or an unknown
    // language, gives an empty key.
    const Case cases[] = {
        {0, true, "rus", 1, "endless-rus-1"},
        {9, true, "eng", 0, "endless-eng-0"},
        {1, false, "eng", 3, "level1-eng-3"},
        {6, false, "rus", 2, "level6-rus-2"},
        {0, false, "rus", 1, ""},  // the training
        {7, false, "rus", 1, ""},
        {3, false, "fra", 1, ""},
        {3, false, "rus", 4, ""},
        {3, false, "rus", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnlineBoardKey(c.level, c.infinity, c.language, c.list), c.key)
            << c.level << " " << c.infinity << " " << c.language << " " << c.list;
    // The screen's modes: the six levels, then the endless battle.
    EXPECT_EQ(board_lines::KeyOf(0, "rus", 1), "level1-rus-1");
    EXPECT_EQ(board_lines::KeyOf(board_lines::kEndless, "eng", 2), "endless-eng-2");
    // Modes count from zero and levels from one, so level 4 is mode 3.
    EXPECT_EQ(board_lines::ModeOf(4, false), 3);
    EXPECT_EQ(board_lines::ModeOf(0, false), 0);  // the training: level 1's board
    EXPECT_EQ(board_lines::ModeOf(2, true), board_lines::kEndless);
}

TEST(BoardLines, WindowsResetAtMidnightAndOnMondaysInUtc) {
    constexpr std::int64_t kMonday = 1714348800;  // 2024-04-29 00:00:00 UTC
    constexpr std::int64_t kDay = 86400;
    struct Case {
        BoardWindow window;
        std::int64_t now, next;
    };
    // A reset's own second already belongs to the new window: at Monday 00:00:00 the next daily
    // reset is a day away, one second earlier it is one second away. 45296 seconds is 12:34:56, a
    // time in mid-day. All time never resets, which is told by 0.
    const Case cases[] = {
        {BoardWindow::Daily, kMonday, kMonday + kDay},
        {BoardWindow::Daily, kMonday - 1, kMonday},
        {BoardWindow::Daily, kMonday + 2 * kDay + 45296, kMonday + 3 * kDay},
        {BoardWindow::Weekly, kMonday, kMonday + 7 * kDay},
        {BoardWindow::Weekly, kMonday - 1, kMonday},  // Sunday 23:59:59
        {BoardWindow::Weekly, kMonday + 2 * kDay + 45296, kMonday + 7 * kDay},
        {BoardWindow::Weekly, 0, 4 * kDay},  // 1970-01-01 was a Thursday
        {BoardWindow::AllTime, kMonday, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(board_lines::NextReset(c.window, c.now), c.next)
            << static_cast<int>(c.window) << " at " << c.now;

    struct Left {
        std::int64_t seconds;
        const char* line;
    };
    // Minutes round up: 18661 seconds is 5 h 11 min 1 s and shows as 12 min. From a day on,
    // minutes are dropped and hours are not rounded up, so 4 d 11 h 26 min shows 11 h. The
    // no-break spaces keep a number and its unit on one line.
    const Left left[] = {
        {18720, "Resets in 5\u00a0h 12\u00a0min"},
        {18661, "Resets in 5\u00a0h 12\u00a0min"},
        {3600, "Resets in 1\u00a0h 0\u00a0min"},
        {59, "Resets in 1\u00a0min"},
        {-30, "Resets in 1\u00a0min"},  // a late answer: never "0 min" or less
        {4 * kDay + 3600 * 11 + 60 * 26, "Resets in 4\u00a0d 11\u00a0h"},
    };
    for (const Left& l : left)
        EXPECT_EQ(board_lines::ResetLine(1000000 + l.seconds, 1000000, false), l.line) << l.seconds;
    // The 0 that NextReset returns for all time gives no line, rather than a reset long past.
    EXPECT_EQ(board_lines::ResetLine(0, 1000000, false), "");
    EXPECT_EQ(board_lines::ResetLine(1000000 + 18720, 1000000, true),
              "Сброс через 5\u00a0ч 12\u00a0мин");
}

TEST(BoardLines, TextsFromTheServiceAreCutAndCleaned) {
    struct Case {
        const char* text;
        std::size_t max;
        const char* shown;
    };
    // The limit counts the letters kept before the ellipsis, so a cut text shows one character
    // more than `max`. Tabs and line breaks become spaces. A byte that can't occur in UTF-8, or a
    // lead byte with nothing after it, becomes one U+FFFD.
    const Case cases[] = {
        {"short", 10, "short"},
        {"exactly10!", 10, "exactly10!"},
        {"eleven char", 10, "eleven cha…"},
        {"ёжик в тумане", 4, "ёжик…"},  // letters, not bytes
        {"tab\there\nnew", 20, "tab here new"},
        {"bad \xff byte", 20, "bad \uFFFD byte"},
        {"cut \xd0", 20, "cut \uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(board_lines::Clip(c.text, c.max), c.shown) << c.text;
}

}  // namespace
