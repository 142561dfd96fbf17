// The encodings a player's word file may come in, and turning them into UTF-8 piece by
// piece: UTF-8 (with or without a byte order mark), UTF-16 with a byte order mark (what a
// Windows editor saves as "Unicode"), and the two old Russian code pages, CP1251 and
// KOI8-R. A file with no byte order mark that is not UTF-8 is told apart by its Russian
// letters: decoded the right way, they are the common letters of the language (о, е, а,
// и, н, т...); decoded the wrong way, the rare ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TextEncoding : std::uint8_t { Utf8, Utf16Le, Utf16Be, Cp1251, Koi8R, Unknown };

/// "UTF-8", "UTF-16LE", "UTF-16BE", "CP1251", "KOI8-R"; "" for Unknown.
const char* NameOf(TextEncoding encoding);

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t bomBytes = 0;  ///< the byte order mark at the start, to be skipped
    /// False when the bytes do not make the encoding plain enough to read the file:
    /// `encoding` is then the likeliest one (Unknown when there is none).
    bool sure = true;
};

/// How many bytes of a file's start GuessEncoding looks at.
inline constexpr std::size_t kEncodingSampleBytes = 64 * 1024;

/// The encoding of a file that starts with `sample` (`whole`: the sample is the whole
/// file, so a sequence cut at its end is a fault rather than the edge of the sample).
EncodingGuess GuessEncoding(std::string_view sample, bool whole);

/// Turns text of one encoding into UTF-8, in pieces of any size: a character cut by the
/// end of a piece is finished by the next one.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}

    /// Appends the UTF-8 of `bytes` to `out`. False once UTF-8 input proved malformed (it
    /// is then not text of that encoding; what was appended is to be dropped). In UTF-16 an
    /// unpaired surrogate becomes U+FFFD; in CP1251 its one unassigned byte does too.
    bool Decode(std::string_view bytes, std::string& out);
    /// The end of the text: false when UTF-8 input ends inside a character; a UTF-16 one
    /// cut short becomes U+FFFD.
    bool Finish(std::string& out);

private:
    TextEncoding encoding_;
    std::string pending_;    ///< bytes of a character not yet whole
    char32_t highHalf_ = 0;  ///< UTF-16: a high surrogate waiting for its low half
    bool failed_ = false;
};
