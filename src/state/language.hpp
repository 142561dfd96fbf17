// The language of the game's texts, parsed from the text the save record keeps ("rus" or
// "eng"). Any other stored text is kept as it is, so a save from a later version survives
// a round trip; it is shown as English where a text must be chosen, and shows nothing
// where only a known language has a text (the lose panel, the battle's messages).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class Language {
public:
    enum class Kind : std::uint8_t { Russian, English, Unknown };

    /// Russian, the language of a fresh game.
    Language() = default;
    /// The language of a stored text. Implicit: the save record's field is assigned text.
    Language(std::string stored) : stored_(std::move(stored)), kind_(Parse(stored_)) {}
    Language(const char* stored) : Language(std::string(stored)) {}

    static Language Russian() { return Language("rus"); }
    static Language English() { return Language("eng"); }

    Kind kind() const { return kind_; }
    bool IsRussian() const { return kind_ == Kind::Russian; }
    bool IsKnown() const { return kind_ != Kind::Unknown; }
    /// The text as the save record keeps it (a copy of a temporary's, which cannot dangle).
    const std::string& stored() const& { return stored_; }
    std::string stored() && { return std::move(stored_); }

    /// `rus` in Russian, `eng` in any other language.
    template <class Text>
    const Text& Pick(const Text& rus, const Text& eng) const {
        return IsRussian() ? rus : eng;
    }
    /// The language the game's texts are shown in: Russian, or English for any other.
    Language Shown() const { return IsRussian() ? Russian() : English(); }
    /// The language switch: Russian becomes English, any other language Russian.
    Language Toggled() const { return IsRussian() ? English() : Russian(); }

    bool operator==(const Language& other) const { return stored_ == other.stored_; }

private:
    static Kind Parse(const std::string& text) {
        if (text == "rus") return Kind::Russian;
        if (text == "eng") return Kind::English;
        return Kind::Unknown;
    }

    std::string stored_ = "rus";
    Kind kind_ = Kind::Russian;
};
