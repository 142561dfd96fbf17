#include "content/storage_notice.hpp"

#include "battle/layout.hpp"
#include "content/ui_kit.hpp"
#include "state/arg.hpp"

using namespace platform;

namespace {
constexpr Color kBannerColour{0.45f, 0.08f, 0.12f, 0.94f};
}  // namespace

std::string StorageNotice::TextOf(Notice notice, const Language& language) {
    const bool rus = language.IsRussian();
    switch (notice) {
        case Notice::ProgressNotSaved:
            return rus ? "Сохранённые данные не читаются. Прогресс этой игры не сохранится."
                       : "Saved data cannot be read. Progress of this session will not be saved.";
        case Notice::SaveFailed:
            return rus ? "Не удалось сохранить прогресс. Проверьте свободное место на диске."
                       : "Progress could not be saved. Check the free space on the disk.";
        case Notice::CopyKeptAside: {
            const auto& copies = Notices::KeptAside();
            const std::string last = copies.empty() ? "" : copies.back();
            const std::size_t count = Notices::KeptAsideCount();
            if (count <= 1)
                return rus ? "Сохранённые данные прочитаны не целиком; их копия отложена: " + last
                           : "Saved data could not all be read; a copy was kept at " + last;
            const std::string n = std::to_string(count);
            return rus ? "Сохранённые данные прочитаны не целиком; отложено копий: " + n +
                             ", последняя: " + last
                       : "Saved data could not all be read; " + n +
                             " copies were kept, the last at " + last;
        }
    }
    return {};
}

void StorageNotice::OnStart() {
    if (banner) banner->SetActive(false);
}

void StorageNotice::OnFrame() {
    if (shownFor_ >= 0) {
        shownFor_ += engine().time().unscaledDeltaTime;
        if (shownFor_ < kSeconds) return;
        shownFor_ = -1;
        if (banner) banner->SetActive(false);
    }
    if (!banner || !label) return;
    if (const auto notice = Notices::TakeUnshown()) {
        label->text = TextOf(*notice, Arg::storage.language);
        banner->SetActive(true);
        shownFor_ = 0;
    }
}

void AddStorageNotice(Engine& engine) {
    GameObject& holder = engine.CreateObject("StorageNotice");
    auto& notice = holder.AddComponent<StorageNotice>();
    // The canvas is a child of the holder, so the holder keeps watching while it is hidden.
    // Above the battle's panels and the leaderboard overlay: the player must see it.
    GameObject& canvas = ui_kit::ScreenCanvas(engine, "StorageNoticeCanvas",
                                              layout::screen::kStorageNotice, &holder);
    GameObject& banner =
        ui_kit::Panel(canvas, "Banner", {{0.5f, 0}, {1000, 190}, {0, 130}}, kBannerColour, "",
                      /*blocksPointer=*/false);
    GameObject& text = ui_kit::Text(banner, "Text", "", 44, {{0.5f, 0.5f}, {940, 170}});
    Label& label = *text.GetComponent<Label>();
    label.wrap = true;
    notice.banner.Reset(&canvas);
    notice.label.Reset(&label);
}
