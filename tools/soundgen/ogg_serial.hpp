// Giving an Ogg file a fixed stream serial number. libsndfile draws the serial from the
// clock, so without this two builds of the same music differ in a few bytes per page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace soundgen {

/// Rewrites every page of the single-stream Ogg file at `path` to carry `serial`, with its
/// checksum updated. On failure (unreadable file, not Ogg) returns false and sets `error`.
bool SetOggSerial(const std::filesystem::path& path, std::uint32_t serial, std::string& error);

}  // namespace soundgen
