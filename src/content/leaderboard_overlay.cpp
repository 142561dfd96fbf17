#include "content/leaderboard_overlay.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "audio/sound_names.hpp"
#include "battle/layout.hpp"
#include "content/ui_kit.hpp"
#include "platform/services.hpp"
#include "state/arg.hpp"
#include "state/levels.hpp"
#include "state/mode_records.hpp"
#include "state/texts.hpp"

using namespace platform;
namespace pal = ui_kit::palette;

namespace {

constexpr float kRowHeight = 104;
constexpr Color kCard{0.08f, 0.10f, 0.22f, 1};

// "2024-05-01T12:34:56Z" → "2024-05-01 12:34"; anything else is shown as it is.
std::string ShortDate(const std::string& iso) {
    if (iso.size() >= 16 && iso[10] == 'T') return iso.substr(0, 10) + " " + iso.substr(11, 5);
    return iso;
}

}  // namespace

void LeaderboardOverlay::OnFrame() {
    GameServices& services = engine().services();
    if (!services.leaderboardRequested) return;
    services.leaderboardRequested = false;
    Open();
}

namespace {
struct ModeEntry {
    LeaderboardEntry entry;
    std::string mode;
};
// The best waves of every mode's own board, best first, each saying its mode; without any
// (results from before the modes kept boards), the wave board's rows.
std::vector<ModeEntry> BestWaves(GameServices& services, bool rus) {
    std::vector<ModeEntry> all;
    for (int level = 1; level <= static_cast<int>(kLevels.size()); ++level)
        for (const LeaderboardEntry& e :
             services.Entries(ModeRecords::LeaderboardOf(Arg::waveLeaderboard, level, false)))
            all.push_back({e, texts::Get(TextId::LevelMode, rus, {std::to_string(level)})});
    for (const LeaderboardEntry& e :
         services.Entries(ModeRecords::LeaderboardOf(Arg::waveLeaderboard, 0, true)))
        all.push_back({e, std::string(texts::Get(TextId::EndlessMode, rus))});
    if (all.empty())
        for (const LeaderboardEntry& e : services.Entries(Arg::waveLeaderboard))
            all.push_back({e, "—"});
    std::stable_sort(all.begin(), all.end(), [](const ModeEntry& a, const ModeEntry& b) {
        return a.entry.score > b.entry.score;
    });
    return all;
}
}  // namespace

void LeaderboardOverlay::Open() {
    const bool rus = Arg::storage.language.IsRussian();
    const auto entries = BestWaves(engine().services(), rus);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool used = i < entries.size();
        if (row.root) row.root->SetActive(used);
        if (!used) continue;
        const LeaderboardEntry& e = entries[i].entry;
        if (row.mode) row.mode->text = entries[i].mode;
        if (row.rank) row.rank->text = std::to_string(i + 1);
        if (row.wave)
            row.wave->text = texts::Get(TextId::WaveScore, rus, {std::to_string(e.score)});
        if (row.date) row.date->text = ShortDate(e.date);
    }
    if (emptyNote) emptyNote->SetActive(entries.empty());
    // Showing the screen refreshes its bilingual labels.
    if (screen) {
        screen->SetActive(false);
        screen->SetActive(true);
    }
}

void LeaderboardOverlay::Close() {
    if (screen) screen->SetActive(false);
}

void AddLeaderboardOverlay(Engine& engine) {
    GameObject& holder = engine.CreateObject("LeaderboardOverlay");
    auto& overlay = holder.AddComponent<LeaderboardOverlay>();

    // The canvas is a child of the holder, so the holder keeps watching while it is hidden.
    GameObject& screen =
        ui_kit::ScreenCanvas(engine, "LeaderboardCanvas", layout::screen::kLeaderboard, &holder);
    overlay.screen.Reset(&screen);

    ui_kit::Shade(screen, {0, 0, 0, 0.72f});

    GameObject& card =
        ui_kit::Panel(screen, "Card", {.anchor = {0.5f, 0.5f}, .size = {960, 1560}}, kCard);
    ui_kit::Picture(card, "Icon", "icon_leaderboard",
                    {.anchor = {0.5f, 0}, .size = {150, 150}, .offset = {0, 110}});
    ui_kit::BiText(card, "Title", ui_kit::Both(TextId::BestWaves), 76,
                   {.anchor = {0.5f, 0}, .size = {880, 110}, .offset = {0, 240}}, pal::kAccent,
                   ui_kit::Weight::Bold);

    GameObject& header = ui_kit::Element(
        card, "Header", {.anchor = {0.5f, 0}, .size = {880, 70}, .offset = {0, 340}});
    ui_kit::Text(header, "Rank", "#", 40, {.anchor = {0.06f, 0.5f}, .size = {100, 70}},
                 pal::kDimText);
    ui_kit::BiText(header, "Wave", ui_kit::Both(TextId::WaveColumn), 40,
                   {.anchor = {0.26f, 0.5f}, .size = {250, 70}}, pal::kDimText);
    ui_kit::BiText(header, "Mode", ui_kit::Both(TextId::ModeColumn), 40,
                   {.anchor = {0.53f, 0.5f}, .size = {260, 70}}, pal::kDimText);
    ui_kit::BiText(header, "Date", ui_kit::Both(TextId::DateColumn), 40,
                   {.anchor = {0.83f, 0.5f}, .size = {280, 70}}, pal::kDimText);

    for (int i = 0; i < LeaderboardOverlay::kRows; ++i) {
        const float y = 420 + kRowHeight * static_cast<float>(i);
        const Color stripe = i % 2 == 0 ? Color{1, 1, 1, 0.06f} : Color{1, 1, 1, 0.0f};
        GameObject& row = ui_kit::Panel(
            card, "Row" + std::to_string(i + 1),
            {.anchor = {0.5f, 0}, .size = {880, kRowHeight - 8}, .offset = {0, y + kRowHeight / 2}},
            stripe, "", ui_kit::Presses::PassThrough);
        row.GetComponent<Image>()->cornerRadius = 20;
        const Color top = i == 0 ? pal::kAccent : pal::kText;
        LeaderboardOverlay::Row r;
        r.root.Reset(&row);
        r.rank.Reset(ui_kit::Text(row, "Rank", "", 46, {.anchor = {0.08f, 0.5f}, .size = {120, 90}},
                                  top, ui_kit::Weight::Bold)
                         .GetComponent<Label>());
        r.wave.Reset(ui_kit::Text(row, "Wave", "", 46, {.anchor = {0.36f, 0.5f}, .size = {300, 90}},
                                  top, ui_kit::Weight::Bold)
                         .GetComponent<Label>());
        r.date.Reset(ui_kit::Text(row, "Date", "", 40, {.anchor = {0.77f, 0.5f}, .size = {400, 90}},
                                  pal::kDimText)
                         .GetComponent<Label>());
        row.SetActive(false);
        overlay.rows.push_back(r);
    }

    GameObject& empty =
        ui_kit::Text(card, "Empty", "", 50,
                     {.anchor = {0.5f, 0}, .size = {820, 200}, .offset = {0, 700}}, pal::kDimText);
    empty.GetComponent<Label>()->wrap = true;
    ui_kit::FollowLanguage(empty, ui_kit::Both(TextId::NoResultsYet));
    overlay.emptyNote.Reset(&empty);

    Ref<LeaderboardOverlay> self(&overlay);
    GameObject& back =
        ui_kit::BiButton(card, "Back", ui_kit::Both(TextId::Back),
                         {.anchor = {0.5f, 1}, .size = {560, 150}, .offset = {0, -130}}, [self] {
                             SoundManager::PlaySound(sounds::kButton);
                             if (self) self->Close();
                         });
    back.AddComponent<KeyBinding>().escape = true;

    screen.SetActive(false);
}
