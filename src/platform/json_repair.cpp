/*
 * Mending takes two passes, each building a new string: the first replaces bad bytes, the second
 * tracks whether it is inside a string and tests number tokens found outside. Neither checks JSON
 * structure, so other malformed text passes through unchanged.
 */
#include "platform/json_repair.hpp"

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "platform/utf8.hpp"

namespace platform {
namespace {

// Each byte that starts no well-formed sequence becomes U+FFFD.
std::string RepairUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8::ValidLength(text, i);
        if (n == 0) {
            out += kReplacementCharacter;
            // Skips one byte only, so valid characters right after a bad byte survive.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Number tokens outside strings that overflow a double become null.
std::string RepairNumbers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            // Copies the escaped character along with its backslash, so \" does not end the string
            // and digits after it stay text.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && IsNumberChar(text[end])) ++end;
            const std::string token = text.substr(i, end - i);
            char* stop = nullptr;
            const double value = std::strtod(token.c_str(), &stop);
            // False for a run such as 1e400-5, where strtod stops early; that token is kept as it
            // stands.
            const bool whole = stop == token.c_str() + token.size();
            // 1e400 parses to infinity and becomes null; 1e-400 underflows to a finite value and
            // keeps its text.
            out += whole && !std::isfinite(value) ? std::string("null") : token;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace

std::string RepairStoredJson(const std::string& text) { return RepairNumbers(RepairUtf8(text)); }

}  // namespace platform
