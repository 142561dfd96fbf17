// Pictures of the leaderboard screen for looking at: every screen shape the game is played
// at, in both languages, with made-up online boards (the top ten with the player among
// them, the player far below with neighbours and refused runs, loading, offline) and this
// device's own board. Each picture is taken by the game's own run and screenshot, with the
// made-up services put in place of the real ones.
//
//   keystrike_board_shots OUT_FOLDER   (run from the build folder: it needs the assets)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_run.hpp"
#include "content/leaderboard_overlay.hpp"
#include "menus/fake_board_services.hpp"
#include "platform/prefs.hpp"
#include "state/arg.hpp"
#include "state/mode_records.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"9x20", 540, 1200}, {"9x16", 540, 960}, {"16x9", 1280, 720}, {"1280x800", 1280, 800}};

constexpr std::int64_t kNow = 1714566896;  // 2024-05-01 12:34:56 UTC, a Wednesday

BoardRow Row(std::int64_t rank, std::string name, std::int64_t wave, bool me = false) {
    return {rank, std::move(name), wave, "2024-05-01T09:1" + std::to_string(rank % 10) + ":00Z",
            me};
}

std::vector<BoardRow> Top(int meAt) {
    const char* names[] = {"Alexandra_Konstantinova",
                           "bob",
                           "WWWWWWWWWWWWWWWWWWWWWWWW",
                           "Mila-7",
                           "Zed",
                           "typist_from_the_north",
                           "Kolya",
                           "ann",
                           "Q",
                           "LongerNameThanMost_42"};
    std::vector<BoardRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(Row(i < 3 ? 1 + i : i, names[i], 40 - 3 * i, i + 1 == meAt));
    return rows;
}

struct Scene {
    const char* name;
    bool online;
    BoardView view;
};

std::vector<Scene> Scenes() {
    using S = BoardView::Source;
    BoardView top{
        .source = S::Online, .top = Top(4), .resetsAt = kNow + 5 * 3600 + 12 * 60, .waiting = 1};
    BoardView far{.source = S::Online,
                  .top = Top(0),
                  .aroundMe = {Row(1233, "someone_above", 7), Row(1234, "Player", 6, true),
                               Row(1235, "just_behind_me_with_a_long", 6)},
                  .resetsAt = kNow + 5 * 3600 + 12 * 60,
                  .waiting = 2,
                  .rejected = {"the replayed battle ended on wave 5, not on wave 9 as claimed",
                               "this replay was submitted before", "another game version"}};
    BoardView loading{.source = S::Loading};
    BoardView offline{.source = S::Offline, .waiting = 3};
    return {{"top", true, top},
            {"me", true, far},
            {"loading", true, loading},
            {"offline", true, offline},
            {"device", false, {}}};
}

bool Shoot(const Shape& shape, const char* language, const Scene& scene, const std::string& file) {
    // A data folder of its own for each picture, removed after.
    std::string folder =
        (std::filesystem::temp_directory_path() / "keystrike-shots-XXXXXX").string();
    if (!mkdtemp(folder.data())) return false;
    struct Removed {
        std::string path;
        ~Removed() { std::filesystem::remove_all(path); }
    } data{folder};
    {
        BackToProcessStart();
        Prefs prefs(data.path);
        Arg::prefs = &prefs;
        Arg::storage.language = std::string(language);
        Arg::SaveTheGame();
        BackToProcessStart();
    }
    // This device's own results, for the offline and the device's boards.
    const std::string endless = ModeRecords::LeaderboardOf(Arg::waveLeaderboard, 0, true);
    for (auto [name, wave] : {std::pair{"Player", 12}, {"Sasha", 9}, {"guest", 4}}) {
        LocalGameServices other(data.path, name);
        other.SetClock([] { return kNow - 86400; });
        other.ReportScore(wave, endless, nullptr);
        other.ReportScore(wave / 2, ModeRecords::LeaderboardOf(Arg::waveLeaderboard, 2, false),
                          nullptr);
    }

    AppOptions o;
    o.headless = true;
    o.width = shape.width;
    o.height = shape.height;
    o.dataDir = data.path;
    o.seed = 1;
    o.seedGiven = true;
    o.screenshotPath = file;
    o.screenshotAt = 6;  // the menu comes at 4 s
    std::string error;
    auto run = GameRun::Open(o, "keystrike", error);
    if (!run) {
        std::fprintf(stderr, "board_shots: %s\n", error.c_str());
        return false;
    }
    Engine& engine = run->engine();
    if (scene.online) {
        auto services = std::make_unique<FakeBoardServices>(data.path);
        services->otherwise = scene.view;
        engine.SetServices(std::move(services));
    }
    bool asked = false;
    while (run->Step()) {
        if (asked || engine.sceneName() != "Menu") continue;
        for (GameObject* obj : engine.Objects())
            if (auto* overlay = obj->GetComponent<LeaderboardOverlay>()) {
                overlay->clock = [] { return kNow; };
                overlay->Open();
                overlay->StepMode(-1);  // the endless battle's board
                asked = true;
            }
    }
    const int code = run->Finish();
    if (!asked) std::fprintf(stderr, "board_shots: the menu never opened\n");
    return code == 0 && asked;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(argv[1]);
    int failed = 0;
    for (const Shape& shape : kShapes)
        for (const char* language : {"rus", "eng"})
            for (const Scene& scene : Scenes()) {
                const std::string file = std::string(argv[1]) + "/board-" + scene.name + "-" +
                                         shape.name + "-" + language + ".png";
                if (!Shoot(shape, language, scene, file)) {
                    std::fprintf(stderr, "board_shots: %s not taken\n", file.c_str());
                    ++failed;
                }
            }
    return failed == 0 ? 0 : 1;
}
