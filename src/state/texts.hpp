// Every text the player reads, in each language the game speaks, looked up by its id: the
// tables are texts_russian.cpp and texts_english.cpp, one line per id in the order below.
// A value shown in a text (a number, a name) stands in it as "{}", so each language puts
// it where its sentence needs it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "state/language.hpp"

enum class TextId : std::uint16_t {
    // The title and the battle
    Tagline,
    TheyApproach,
    WaveCompleted,
    WaveBegins,
    WaveCaption,
    StreakCaption,
    PauseTitle,
    Continue,
    PauseToMenu,
    // The battle's end
    GameOver,
    Victory,
    LevelCleared,
    DestroyedOnWave,
    WaveRecord,
    Earned,
    NewRecord,
    Restart,
    Menu,
    NextLevel,
    Stats,
    WatchReplay,
    // The menu's first page
    PlayTab,
    PlayTabHint,
    WordsTab,
    WordsTabHint,
    ShopTab,
    ShopTabHint,
    SettingsTab,
    SettingsTabHint,
    StatsHint,
    LanguageButton,
    // The play tab
    RankRookie,
    RankPilot,
    RankVeteran,
    RankAce,
    RankHero,
    RankLegend,
    LevelsRange,
    LevelButton,
    EndlessBattle,
    Fight,
    WhileLivesLast,
    EndlessAbout,
    BestWave,
    // The words tab
    ListLetters,
    ListSpace,
    ListNature,
    ListEducation,
    WordsHint,
    PlayerListRow,
    DeleteList,
    DeleteListSure,
    MoreLists,
    PracticeSwitch,
    PracticeOn,
    PracticeOff,
    // Word files
    NotImported,
    FileTooBig,
    FileTooManyWords,
    FileNotUtf8,
    FileLooksUtf16,
    FileMayBeEncoding,
    SaveAsUtf8,
    FileNoRussianWords,
    FileNoEnglishWords,
    FileCannotBeRead,
    ListBadName,
    ListNameTaken,
    NoDataFolder,
    ListNotWritten,
    ImportedWords,
    ImportedOneWord,
    ImportedInRussian,
    ImportedInEnglish,
    ImportedReadAs,
    ImportedHunspell,
    DuplicatesDropped,
    OneDuplicateDropped,
    NotTaken,
    NotTakenLine,
    NotTakenMore,
    ImportMessageOk,
    ImportProgress,
    // The shop and the settings
    Equipped,
    Equip,
    NotEnoughCoins,
    On,
    Off,
    Sounds,
    Music,
    KeyboardWidth,
    Narrower,
    Wider,
    PreviewHint,
    // The leaderboard
    BestWaves,
    WaveColumn,
    DateColumn,
    WaveScore,
    NoResultsYet,
    Back,
    // Typing figures and the statistics screen
    SpeedAndAccuracy,
    NoKeyTyped,
    WeakestInBattle,
    StatisticsTitle,
    NoBattlesYet,
    LastBattle,
    LetterNotTypedYet,
    LetterTooFewPresses,
    LetterRecentAccuracy,
    LetterPressesInAll,
    LetterTypedInstead,
    WeakestLetters,
    MissedMost,
    NoneYet,
    Seconds,
    Minutes,
    HoursMinutes,
    Totals,
    SpeedChart,
    AccuracyChart,
    ChartBattles,
    ChartEmpty,
    KeyHint,
    ResetStats,
    ResetStatsQuestion,
    Reset,
    Cancel,
    // Notices and the log
    ProgressNotSaved,
    SaveFailed,
    WordListUnreadable,
    CopyKeptAside,
    CopiesKeptAside,
    SoundNoFileName,
    SoundNotDecodable,
    SoundNotFound,
    SoundsNotLoaded,
    // Training, records per mode, hit feedback
    TrainingComplete,
    FirstRecordHint,
    EndlessBest,
    LevelBest,
    FirstBattleHint,
    WordDone,
    StreakOf,
    Training,
    TrainingAbout,
    LevelBestFigures,
    HoldOut,
    ModeColumn,
    LevelMode,
    EndlessMode,
    WeakestTooEarly,
    TooFewToJudge,
    // The online boards
    BoardLine,
    RussianWords,
    EnglishWords,
    WindowToday,
    WindowWeek,
    WindowAllTime,
    ResetsInDays,
    ResetsInHours,
    ResetsInMinutes,
    NameColumn,
    OfflineBoard,
    BoardLoading,
    BoardEmpty,
    RunsWaiting,
    RunsRejected,
    MoreRejected,
    Count  ///< not a text: how many there are
};

namespace texts {

inline constexpr std::size_t kCount = static_cast<std::size_t>(TextId::Count);

/// One language's texts, by id.
using Table = std::array<std::string_view, kCount>;

struct Entry {
    TextId id;
    std::string_view text;
};

namespace detail {
// Not constexpr: reaching it while a table is built stops the build.
inline void EveryIdOnceInTheEnumsOrderWithAText() {}
}  // namespace detail

/// A language's table from its entries, which must name every id once, in the enum's order,
/// each with a text: a missing, doubled, misplaced or empty entry stops the build.
template <std::size_t N>
consteval Table MakeTable(const Entry (&entries)[N]) {
    static_assert(N == kCount, "a language's table names every text once");
    Table table{};
    for (std::size_t i = 0; i < N; ++i) {
        if (entries[i].id != static_cast<TextId>(i) || entries[i].text.empty())
            detail::EveryIdOnceInTheEnumsOrderWithAText();
        table[i] = entries[i].text;
    }
    return table;
}

extern const Table kRussian;
extern const Table kEnglish;

/// The text `id` in Russian if `russian`, else in English.
std::string_view Get(TextId id, bool russian);
/// The text `id` in `language`: Russian, or English for any other language.
std::string_view Get(TextId id, const Language& language);
/// `pattern` with each "{}" replaced by the next of `values`, in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
/// The text `id` with its values, in Russian if `russian`, else in English.
std::string Get(TextId id, bool russian, std::initializer_list<std::string_view> values);
std::string Get(TextId id, const Language& language,
                std::initializer_list<std::string_view> values);

}  // namespace texts
