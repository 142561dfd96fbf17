// Every word a ship can carry: for each language a list of starting letters and three
// themed lists, fixed content built into the program. List numbers: 0 letters, 1 space,
// 2 nature, 3 education.
#pragma once

#include <array>
#include <string>
#include <vector>

class WordStorage {
  public:
    static const std::vector<std::string> alphabetRus;
    static const std::vector<std::string> alphabetEng;
    static const std::vector<std::string> spaceRus;
    static const std::vector<std::string> spaceEng;
    static const std::vector<std::string> natureRus;
    static const std::vector<std::string> natureEng;
    static const std::vector<std::string> educationRus;
    static const std::vector<std::string> educationEng;

    static const std::array<const std::vector<std::string>*, 4> dictionaryArrayRus;
    static const std::array<const std::vector<std::string>*, 4> dictionaryArrayEng;

    /// List `num` (0 to 3) of the current language: Russian when the saved language is
    /// "rus", English for any other value. Shared; callers only read it.
    static const std::vector<std::string>& ReturnDictionary(int num);
};
