/*
 * Makes random strings and SHA-256 digests, both written by Hex as two lower-case digits for each
 * byte.
 */
#include "crypto.hpp"

#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace server {

namespace {
constexpr char kHex[] = "0123456789abcdef";

std::string Hex(const unsigned char* p, std::size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: the byte 0x2f becomes "2f".
        out += kHex[p[i] >> 4];
        out += kHex[p[i] & 15];
    }
    return out;
}

}  // namespace

// The argument counts bytes, not characters: 16 gives 32 digits.
std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    std::size_t got = 0;
    while (got < bytes) {
        // getrandom may return fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = getrandom(raw.data() + got, bytes - got, 0);
        if (n < 0) {
            // A signal came before any byte did; got is unchanged and the call is repeated.
            if (errno == EINTR) continue;
            throw std::runtime_error("the system gives no random bytes");
        }
        got += static_cast<std::size_t>(n);
    }
    return Hex(reinterpret_cast<const unsigned char*>(raw.data()), bytes);
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

}  // namespace server
