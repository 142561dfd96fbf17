// A pack of sound files, fetched as one download: a header of lines "<size> <path>\n"
// (the path relative, with "/" between folders), an empty line, then the files' bytes one
// after another in the header's order. The browser build fetches its sounds as packs after
// the first picture and unpacks them into place, where the resources find them as files.
// tools/web/make_dist.py writes them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sound_pack {

/// Writes the files of `pack` under `root`. A pack whose header does not hold, whose sizes
/// do not add up or whose paths leave `root` writes nothing. Each file is written whole or
/// not at all (a failed write leaves no partial file). Returns why it failed, or none.
std::optional<std::string> Unpack(std::string_view pack, const std::filesystem::path& root);

}  // namespace sound_pack
