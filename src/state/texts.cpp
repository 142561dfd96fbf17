/*
 * Uses an id as the index into one of two language tables and, when values are given, builds a new
 * string with them filled in.
 */
#include "state/texts.hpp"

namespace texts {

std::string_view Get(TextId id, bool russian) {
    const auto i = static_cast<std::size_t>(id);
    // Count and anything above it give an empty view instead of a read past the table.
    if (i >= kCount) return {};
    return (russian ? kRussian : kEnglish)[i];
}

std::string_view Get(TextId id, const Language& language) { return Get(id, language.IsRussian()); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    const auto* value = values.begin();
    for (std::size_t at = 0;;) {
        const std::size_t mark = pattern.find("{}", at);
        // After the last mark, substr cuts the huge length npos - at to what is left.
        out += pattern.substr(at, mark - at);
        if (mark == std::string_view::npos) return out;
        // A mark without a value is dropped: "{}/{}" with only "3" gives "3/".
        if (value != values.end()) out += *value++;
        at = mark + 2;
    }
}

std::string Get(TextId id, bool russian, std::initializer_list<std::string_view> values) {
    return Fill(Get(id, russian), values);
}

std::string Get(TextId id, const Language& language,
                std::initializer_list<std::string_view> values) {
    return Get(id, language.IsRussian(), values);
}

}  // namespace texts
