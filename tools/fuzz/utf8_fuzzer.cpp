// libFuzzer target for the UTF-8 helpers: on any bytes, the validator agrees with the JSON
// library's own UTF-8 check, a well-formed text decodes and re-encodes to itself, and the
// letter counting and cutting functions agree with each other. Reads past the end show up
// under AddressSanitizer because the text is viewed in libFuzzer's own buffer.
// Build: cmake -DCMAKE_CXX_COMPILER=clang++ -DKEYSTRIKE_FUZZ=ON -DKEYSTRIKE_SANITIZE=ON, then
// run build/keystrike_utf8_fuzzer -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/utf8.hpp"
#include "words/utf8.hpp"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// nlohmann-json refuses to write ill-formed UTF-8 unless told to replace it.
bool JsonAcceptsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view view(reinterpret_cast<const char*>(data), size);
    const std::string text(view);
    const bool valid = platform::utf8::IsValid(view);
    Check(valid == IsValidUtf8(text));
    Check(valid == JsonAcceptsUtf8(text));

    std::size_t letters = 0;
    for (std::size_t i = 0; i < view.size(); ++letters) {
        const std::size_t next = platform::utf8::NextCodePoint(view, i);
        Check(next > i && next <= view.size());
        i = next;
    }
    Check(letters == CodePointCount(text));
    Check(FirstCodePoint(text) + DropCodePoints(text, 1) == text);
    Check(DropCodePoints(text, 0) == text);
    for (const std::size_t n : {std::size_t{1}, letters / 2, letters, letters + 1}) {
        Check(CodePointCount(DropCodePoints(text, n)) == (n < letters ? letters - n : 0));
    }

    if (valid) {
        std::string again;
        std::size_t decoded = 0;
        for (std::size_t i = 0; i < view.size(); ++decoded) {
            const std::size_t start = i;
            const char32_t cp = platform::utf8::Decode(view, i);
            Check(i == platform::utf8::NextCodePoint(view, start));
            Check(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF));
            platform::utf8::Append(cp, again);
        }
        Check(decoded == letters);
        Check(again == text);
    }
    return 0;
}
