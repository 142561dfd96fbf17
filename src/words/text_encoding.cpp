#include "words/text_encoding.hpp"

#include <array>

#include "platform/utf8.hpp"

namespace {

// Bytes 0x80 to 0xFF of the two code pages (their lower half is ASCII).
constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
constexpr std::array<char16_t, 128> kKoi8R = {
    0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2580,
    0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593, 0x2320, 0x25A0, 0x2219, 0x221A, 0x2248,
    0x2264, 0x2265, 0x00A0, 0x2321, 0x00B0, 0x00B2, 0x00B7, 0x00F7, 0x2550, 0x2551, 0x2552, 0x0451,
    0x2553, 0x2554, 0x2555, 0x2556, 0x2557, 0x2558, 0x2559, 0x255A, 0x255B, 0x255C, 0x255D, 0x255E,
    0x255F, 0x2560, 0x2561, 0x0401, 0x2562, 0x2563, 0x2564, 0x2565, 0x2566, 0x2567, 0x2568, 0x2569,
    0x256A, 0x256B, 0x256C, 0x00A9, 0x044E, 0x0430, 0x0431, 0x0446, 0x0434, 0x0435, 0x0444, 0x0433,
    0x0445, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x044F, 0x0440, 0x0441,
    0x0442, 0x0443, 0x0436, 0x0432, 0x044C, 0x044B, 0x0437, 0x0448, 0x044D, 0x0449, 0x0447, 0x044A,
    0x042E, 0x0410, 0x0411, 0x0426, 0x0414, 0x0415, 0x0424, 0x0413, 0x0425, 0x0418, 0x0419, 0x041A,
    0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x042F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0416, 0x0412,
    0x042C, 0x042B, 0x0417, 0x0428, 0x042D, 0x0429, 0x0427, 0x042A,
};

// How common each letter а–я is in Russian text, in hundredths of a percent (ё after я).
constexpr std::array<int, 33> kRussianFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281, 473,
    547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,  201,  4};

// How common the letter `cp` is (upper case counts as its lower-case letter); 0 for a
// character that is no Russian letter.
int FrequencyOf(char32_t cp) {
    if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;
    if (cp == 0x401 || cp == 0x451) return kRussianFrequency[32];
    if (cp >= 0x430 && cp <= 0x44F) return kRussianFrequency[cp - 0x430];
    return 0;
}

bool IsAsciiLetter(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

// A sequence cut by the end of `text` at `i`: a lead byte and only continuation bytes after
// it, fewer than it needs.
bool IsCutSequence(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (need == 0 || lead > 0xF4 || text.size() - i >= need) return false;
    for (std::size_t k = i + 1; k < text.size(); ++k)
        if (!platform::utf8::IsContinuation(text[k])) return false;
    return true;
}

// Well-formed UTF-8, but for a sequence cut by the end when `whole` is false. Returns the
// length of the well-formed part, or npos when the text is not UTF-8.
std::size_t Utf8Prefix(std::string_view text, bool whole) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = platform::utf8::ValidLength(text, i);
        if (n == 0) return !whole && IsCutSequence(text, i) ? i : std::string_view::npos;
        i += n;
    }
    return text.size();
}

// Below this many letters a text is too short to tell the code pages apart.
constexpr std::size_t kFewestLetters = 8;

// The likelier of the two code pages for a text that is not UTF-8, by how common the
// Russian letters its bytes above 0x7F decode to are in each.
EncodingGuess GuessCodePage(std::string_view sample) {
    long cp1251 = 0, koi8 = 0;
    std::size_t high = 0, letters1251 = 0, lettersKoi8 = 0, besideLatin = 0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const auto b = static_cast<unsigned char>(sample[i]);
        if (b < 0x80) continue;
        ++high;
        const int f1 = FrequencyOf(kCp1251[b - 0x80]), f2 = FrequencyOf(kKoi8R[b - 0x80]);
        cp1251 += f1;
        koi8 += f2;
        letters1251 += f1 > 0;
        lettersKoi8 += f2 > 0;
        // Russian words are written in Russian letters alone; a byte above 0x7F inside a
        // Latin word is an accented letter of some other code page.
        if ((i > 0 && IsAsciiLetter(static_cast<unsigned char>(sample[i - 1]))) ||
            (i + 1 < sample.size() && IsAsciiLetter(static_cast<unsigned char>(sample[i + 1]))))
            ++besideLatin;
    }
    EncodingGuess guess;
    const bool is1251 = cp1251 >= koi8;
    guess.encoding = is1251 ? TextEncoding::Cp1251 : TextEncoding::Koi8R;
    const long best = is1251 ? cp1251 : koi8, other = is1251 ? koi8 : cp1251;
    const std::size_t letters = is1251 ? letters1251 : lettersKoi8;
    // Most bytes must be letters, and the right decoding's letters are clearly the more
    // common ones (about twice, in any real Russian text).
    const bool russian = high > 0 && letters * 10 >= high * 8 && besideLatin * 4 <= high;
    if (!russian) guess.encoding = TextEncoding::Unknown;
    guess.sure = russian && letters >= kFewestLetters && best * 10 >= other * 13;
    return guess;
}

void AppendUnit(char32_t cp, std::string& out) {
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else
        platform::utf8::Append(cp, out);
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

const char* NameOf(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16Le:
            return "UTF-16LE";
        case TextEncoding::Utf16Be:
            return "UTF-16BE";
        case TextEncoding::Cp1251:
            return "CP1251";
        case TextEncoding::Koi8R:
            return "KOI8-R";
        case TextEncoding::Unknown:
            break;
    }
    return "";
}

EncodingGuess GuessEncoding(std::string_view sample, bool whole) {
    EncodingGuess guess;
    if (sample.starts_with("\xEF\xBB\xBF")) {
        guess.bomBytes = 3;
        return guess;
    }
    if (sample.starts_with("\xFF\xFE") || sample.starts_with("\xFE\xFF")) {
        guess.encoding = sample[0] == '\xFF' ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
        guess.bomBytes = 2;
        return guess;
    }
    // UTF-16 without its mark: every other byte of Latin or Cyrillic text is 0x00 or 0x04.
    std::size_t zerosEven = 0, zerosOdd = 0;
    for (std::size_t i = 0; i < sample.size(); ++i)
        if (sample[i] == '\0') ++(i % 2 == 0 ? zerosEven : zerosOdd);
    if ((zerosEven + zerosOdd) * 4 >= sample.size() && !sample.empty()) {
        guess.encoding = zerosOdd >= zerosEven ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
        guess.sure = false;
        return guess;
    }
    if (Utf8Prefix(sample, whole) != std::string_view::npos) return guess;
    return GuessCodePage(sample);
}

bool TextDecoder::Decode(std::string_view bytes, std::string& out) {
    if (failed_) return false;
    switch (encoding_) {
        case TextEncoding::Utf8:
        case TextEncoding::Unknown: {
            std::string_view text = bytes;
            if (!pending_.empty()) {
                pending_.append(bytes);
                text = pending_;
            }
            const std::size_t good = Utf8Prefix(text, /*whole=*/false);
            if (good == std::string_view::npos) {
                failed_ = true;
                return false;
            }
            out.append(text.substr(0, good));
            pending_ = std::string(text.substr(good));
            return true;
        }
        case TextEncoding::Utf16Le:
        case TextEncoding::Utf16Be: {
            const bool le = encoding_ == TextEncoding::Utf16Le;
            std::size_t i = 0;
            auto unitAt = [&](unsigned char first, unsigned char second) -> char32_t {
                return le ? static_cast<char32_t>(first | (second << 8))
                          : static_cast<char32_t>((first << 8) | second);
            };
            auto take = [&](char32_t unit) {
                if (highHalf_ != 0) {
                    if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        AppendUnit(0x10000 + ((highHalf_ - 0xD800) << 10) + (unit - 0xDC00), out);
                        highHalf_ = 0;
                        return;
                    }
                    AppendUnit(kReplacement, out);
                    highHalf_ = 0;
                }
                if (unit >= 0xD800 && unit <= 0xDBFF)
                    highHalf_ = unit;
                else if (unit >= 0xDC00 && unit <= 0xDFFF)
                    AppendUnit(kReplacement, out);
                else
                    AppendUnit(unit, out);
            };
            if (!pending_.empty() && !bytes.empty()) {
                take(unitAt(static_cast<unsigned char>(pending_[0]),
                            static_cast<unsigned char>(bytes[0])));
                pending_.clear();
                i = 1;
            }
            for (; i + 1 < bytes.size(); i += 2)
                take(unitAt(static_cast<unsigned char>(bytes[i]),
                            static_cast<unsigned char>(bytes[i + 1])));
            if (i < bytes.size()) pending_.assign(1, bytes[i]);
            return true;
        }
        case TextEncoding::Cp1251:
        case TextEncoding::Koi8R: {
            const auto& table = encoding_ == TextEncoding::Cp1251 ? kCp1251 : kKoi8R;
            for (char c : bytes) {
                const auto b = static_cast<unsigned char>(c);
                if (b < 0x80)
                    out += c;
                else
                    AppendUnit(table[b - 0x80], out);
            }
            return true;
        }
    }
    return true;
}

bool TextDecoder::Finish(std::string& out) {
    if (failed_) return false;
    if (encoding_ == TextEncoding::Utf16Le || encoding_ == TextEncoding::Utf16Be) {
        if (highHalf_ != 0 || !pending_.empty()) AppendUnit(kReplacement, out);
        highHalf_ = 0;
        pending_.clear();
        return true;
    }
    if (!pending_.empty()) failed_ = true;
    return !failed_;
}
