// Giving an Ogg file a fixed stream serial number (see ogg_serial.hpp).
#include "ogg_serial.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace soundgen {
namespace {

// Page header layout: "OggS", version, flags, granule (8), serial (4) at 14, page number (4),
// checksum (4) at 22, segment count at 26, then the segment table of body lengths.
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kChecksumAt = 22;
// A single byte, so a page has at most 255 segments.
constexpr std::size_t kSegmentsAt = 26;
// The fixed part of the header; the segment table starts at this offset.
constexpr std::size_t kHeaderSize = 27;

// Ogg's CRC-32: polynomial 0x04c11db7, no reflection, zero start, no final xor.
std::uint32_t Checksum(const unsigned char* data, std::size_t size) {
    // Built once, on the first call. Each entry is the remainder left by one byte value after
    // eight shifts, which lets the loop below take a byte at a time; entry 1 is the polynomial
    // itself.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xffu];
    return crc;
}

// Lowest byte first, as Ogg stores its numbers: 0x4B53 becomes 53 4B 00 00.
void PutLittleEndian(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

// Patches the whole file in memory and writes it back only after every page has been checked, so a
// malformed file is left as it was.
bool SetOggSerial(const std::filesystem::path& path, std::uint32_t serial, std::string& error) {
    std::vector<unsigned char> bytes;
    {
        // The inner scope closes this stream before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read back " + path.string();
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        unsigned char* page = bytes.data() + at;
        const std::size_t left = bytes.size() - at;
        // The order matters: the length test comes first, so the signature and segment count are
        // read only when a full fixed header is present.
        if (left < kHeaderSize || page[0] != 'O' || page[1] != 'g' || page[2] != 'g' ||
            page[3] != 'S' || left < kHeaderSize + page[kSegmentsAt]) {
            error = path.string() + " is not a well-formed Ogg file";
            return false;
        }
        const std::size_t segments = page[kSegmentsAt];
        std::size_t size = kHeaderSize + segments;
        // Each table byte gives the length of one body segment. Three segments of 255, 255 and 10
        // bytes make a page of 27 + 3 + 520 = 550 bytes.
        for (std::size_t i = 0; i < segments; ++i) size += page[kHeaderSize + i];
        if (size > left) {
            error = path.string() + " ends inside a page";
            return false;
        }
        PutLittleEndian(page + kSerialAt, serial);
        // The checksum covers its own field as zeros and also the serial, so the serial goes in
        // first, then the zeros, then the sum.
        PutLittleEndian(page + kChecksumAt, 0);
        PutLittleEndian(page + kChecksumAt, Checksum(page, size));
        at += size;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a write error at that point still shows in the
    // test below.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace soundgen
