// The built-in word lists of both languages. Duplicates are deliberate: a word listed
// twice is drawn twice as often.
#include "words/word_storage.hpp"

#include <cassert>

#include "state/arg.hpp"

// No "й" and no "ь": no word starts with them.
const std::vector<std::string> WordStorage::alphabetRus = {
    "а", "б", "в", "г", "д", "е", "ж", "з", "и", "к", "л", "м", "н", "о", "п",
    "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ы", "э", "ю", "я",
};

// All 26 letters can start an English word, so none is left out here. Each letter is stored as a
// word of its own, which lets list 0 have the same type as the themed lists.
const std::vector<std::string> WordStorage::alphabetEng = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
};

// "корабль" twice.
const std::vector<std::string> WordStorage::spaceRus = {
    "ракета",    "космонавт", "корабль", "космос",  "планета",  "галактика", "спутник",  "комета",
    "вселенная", "юпитер",    "сатурн",  "земля",   "корабль",  "скафандр",  "бластер",  "вакуум",
    "созвездие", "орбита",    "дыра",    "темнота", "шаттл",    "воздух",    "красота",  "телескоп",
    "метеор",    "астроном",  "холод",   "пустота", "система",  "человек",   "тьма",     "физика",
    "вечность",  "жизнь",     "союз",    "млечный", "марсоход", "кислород",  "пришелец", "пыль",
    "станция",   "вспышка",   "энергия", "буран",
};

// "galaxy" and "darkness" twice each.
const std::vector<std::string> WordStorage::spaceEng = {
    "rocket",  "astronaut", "ship",          "cosmos",  "planet",     "galaxy",    "satellite",
    "comet",   "galaxy",    "jupiter",       "saturn",  "earth",      "spaceship", "skafandr",
    "blaster", "vacuum",    "constellation", "orbit",   "dir",        "darkness",  "shuttle",
    "air",     "beauty",    "telescope",     "meteor",  "astronomer", "cold",      "void",
    "system",  "man",       "darkness",      "physics", "infinity",   "life",      "union",
    "milky",   "lunatic",   "oxygen",        "alien",   "dust",       "stance",    "flash",
    "energy",  "blizzard",
};

// Entries are lower case and hold one word each, without spaces. The order within a list carries
// no meaning, but repeating an entry changes how often it is drawn.
const std::vector<std::string> WordStorage::natureRus = {
    "природа",   "озеро",   "берег",  "камни", "трава",   "пустыня",    "лес",    "суша",
    "луг",       "холмы",   "гроза",  "лето",  "весна",   "зима",       "осень",  "восход",
    "закат",     "дождь",   "ливень", "град",  "стебель", "радуга",     "погода", "растения",
    "муравей",   "бабочка", "волк",   "огонь", "пикник",  "флора",      "фауна",  "биология",
    "экология",  "снег",    "облака", "сад",   "мир",     "заповедник", "звери",  "роса",
    "катаклизм", "туман",   "сафари", "ареал", "отдых",
};

// Has 45 entries like its Russian counterpart, though nothing here relies on equal lengths: a
// position in one list is not used to look up a word in the other.
const std::vector<std::string> WordStorage::natureEng = {
    "nature",    "lake",      "shore",   "rocks",  "grass",  "desert",  "forrest", "land",
    "meadow",    "hills",     "thunder", "summer", "spring", "winter",  "autumn",  "rising",
    "sunset",    "rain",      "living",  "hail",   "stem",   "rainbow", "weather", "plant",
    "ant",       "butterfly", "wolf",    "fire",   "picnic", "flora",   "fauna",   "biology",
    "ecology",   "snow",      "clouds",  "garden", "world",  "park",    "animals", "dew",
    "cataclysm", "fog",       "safari",  "area",   "rest",
};

// "физика" and "человек" also stand in `spaceRus`. That does not make them more frequent, since
// `ReturnDictionary` hands out one list at a time; only a repeat within the same list does.
const std::vector<std::string> WordStorage::educationRus = {
    "физика",    "химия",    "школа",       "институт",    "знания",      "урок",     "академик",
    "анатомия",  "труд",     "логика",      "истина",      "кафедра",     "доктор",   "умник",
    "гипотеза",  "развитие", "медицина",    "формула",     "диссертация", "доклад",   "наука",
    "философия", "учитель",  "открытие",    "студент",     "школьник",    "престиж",  "искусство",
    "кандидат",  "человек",  "очки",        "разум",       "образование", "халат",    "колба",
    "язык",      "техника",  "информатика", "изобретение", "лаборант",    "парадокс", "ликбез",
    "теоретик",
};

// The entries are plain ASCII, so bytes and letters agree here, while "школа" in the Russian list
// takes ten bytes for five letters.
const std::vector<std::string> WordStorage::educationEng = {
    "physics",     "chemistry",   "school",     "institute",   "college",   "lesson",
    "academician", "anatomy",     "work",       "logic",       "truth",     "department",
    "doctor",      "egghead",     "hypothesis", "development", "medicine",  "formula",
    "thesis",      "report",      "science",    "philosophy",  "teacher",   "discovery",
    "student",     "schoolboy",   "prestige",   "art",         "candidate", "people",
    "glass",       "brain",       "education",  "robe",        "flask",     "language",
    "technic",     "informatics", "invention",  "technician",  "paradox",   "seminar",
    "theorist",
};

// The position is the list number, which is also what gets saved, so reordering these entries
// would make a saved number mean another theme. A fifth list needs the array size here and in the
// header, the second table, and both the assert and the clamp in `ReturnDictionary` changed
// together.
const std::array<const std::vector<std::string>*, 4> WordStorage::dictionaryArrayRus = {
    &alphabetRus, &spaceRus, &natureRus, &educationRus};
// Must follow the same order as the Russian table, so that a list number keeps its theme when the
// language changes. The tables hold addresses, not copies; the vectors behind them are filled
// during program start-up, so initialisers of statics in other source files cannot count on
// finding words there.
const std::array<const std::vector<std::string>*, 4> WordStorage::dictionaryArrayEng = {
    &alphabetEng, &spaceEng, &natureEng, &educationEng};

// Returns a reference to the shared list itself, so nothing is copied and it stays valid until the
// program's statics are destroyed. A caller that keeps the reference across a language switch
// still reads the old language; calling again gets the new one.
const std::vector<std::string>& WordStorage::ReturnDictionary(int num) {
    // Callers pass 0 or the saved list number, which the loader range-checks; hold a stray
    // number to the nearest list rather than read past the table.
    assert(num >= 0 && num < 4);
    // With asserts compiled out, -1 becomes 0 and 7 becomes 3. The sign is tested before the cast
    // because a negative number turned into `std::size_t` would be huge and land on the last list
    // instead of the first.
    const std::size_t index = num < 0 ? 0 : num > 3 ? 3 : static_cast<std::size_t>(num);
    // Looked up at every call, so a language switch applies to the next ship.
    const auto& table = Arg::storage.language.Pick(dictionaryArrayRus, dictionaryArrayEng);
    // Both tables have the same type and size, so one index fits whichever language was picked.
    return *table[index];
}
