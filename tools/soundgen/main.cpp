// keystrike_soundgen OUTPUT [MUSIC_QUALITY]: synthesises the game's sounds into
// OUTPUT/Sounds/<name>.wav and OUTPUT/Music/<name>.ogg. The music's Vorbis quality runs from
// 0 (small, for the browser build) to 1 (best); 0.5 unless given. Run by the build; on any
// failure it prints one line and exits 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "ogg_serial.hpp"
#include "recipes.hpp"
#include "writer.hpp"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "keystrike_soundgen: %s\n", message.c_str());
    return 1;
}

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (!code && std::filesystem::is_directory(folder, code)) return true;
    error = "cannot create folder " + folder.string() + ": " +
            (code ? code.message() : std::string("a file is in the way"));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return Fail("usage: keystrike_soundgen OUTPUT_FOLDER [MUSIC_QUALITY]");
    double quality = 0.5;
    if (argc == 3) {
        char* end = nullptr;
        quality = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(quality >= 0 && quality <= 1))
            return Fail(std::string("the music quality must be a number from 0 to 1, not ") +
                        argv[2]);
    }
    const std::filesystem::path root(argv[1]);
    const std::filesystem::path sounds = root / "Sounds";
    const std::filesystem::path music = root / "Music";
    std::string error;
    if (!MakeFolder(sounds, error) || !MakeFolder(music, error)) return Fail(error);

    for (const std::string& name : soundgen::EffectNames()) {
        if (!soundgen::WriteWav(sounds / (name + ".wav"), soundgen::Synthesize(name), error))
            return Fail(error);
    }
    // A fixed stream serial makes the music file the same, byte for byte, on every build.
    const std::filesystem::path tune = music / (soundgen::kMusicName + ".ogg");
    if (!soundgen::WriteOgg(tune, soundgen::ComposeMusic(), quality, error) ||
        !soundgen::SetOggSerial(tune, 0x4B53u, error))
        return Fail(error);
    return 0;
}
