/*
 * Shows the engine's notices one at a time in a banner that hides itself after kSeconds.
 * AddStorageNotice builds the canvas and gives it and the label to the component; OnStart then
 * hides it, and OnFrame takes a waiting notice, words it through TextOf and times it. The timing
 * state is `shownFor_`: negative while nothing is up, otherwise the age of the notice.
 */
#include "content/storage_notice.hpp"

#include <cstddef>
#include <string>

#include "battle/layout.hpp"
#include "content/ui_kit.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"

using namespace platform;

namespace {
constexpr Color kBannerColour{0.45f, 0.08f, 0.12f, 0.94f};
}  // namespace

std::string StorageNotice::TextOf(Notice notice, const Language& language, const Notices& notices) {
    switch (notice) {
        case Notice::ProgressNotSaved:
            return std::string(texts::Get(TextId::ProgressNotSaved, language));
        case Notice::SaveFailed:
            return std::string(texts::Get(TextId::SaveFailed, language));
        case Notice::WordListUnreadable:
            return std::string(texts::Get(TextId::WordListUnreadable, language));
        // The path shown is the last in the list, or an empty string if the list is empty. With a
        // count of 3 the plural text gets "3" and that path.
        case Notice::CopyKeptAside: {
            const auto& copies = notices.KeptAside();
            const std::string last = copies.empty() ? "" : copies.back();
            const std::size_t count = notices.KeptAsideCount();
            if (count <= 1) return texts::Get(TextId::CopyKeptAside, language, {last});
            return texts::Get(TextId::CopiesKeptAside, language, {std::to_string(count), last});
        }
    }
    return {};
}

void StorageNotice::OnStart() {
    if (banner) banner->SetActive(false);
}

void StorageNotice::OnFrame() {
    // While a notice is up the method returns early, so a later one waits its turn. Once the time
    // is over it falls through, and the next notice can appear in the same frame.
    if (shownFor_ >= 0) {
        shownFor_ += engine().time().unscaledDeltaTime;
        if (shownFor_ < kSeconds) return;
        shownFor_ = -1;
        if (banner) banner->SetActive(false);
    }
    // Checked before TakeUnshown, so a notice is not taken when there is nowhere to show it.
    if (!banner || !label) return;
    if (const auto notice = engine().notices().TakeUnshown()) {
        label->text = TextOf(*notice, Arg::storage.language, engine().notices());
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
    GameObject& banner = ui_kit::Panel(
        canvas, "Banner", {.anchor = {0.5f, 0}, .size = {1000, 190}, .offset = {0, 130}},
        kBannerColour, "", ui_kit::Presses::PassThrough);
    GameObject& text =
        ui_kit::Text(banner, "Text", "", 44, {.anchor = {0.5f, 0.5f}, .size = {940, 170}});
    Label& label = *text.GetComponent<Label>();
    label.wrap = true;
    notice.banner.Reset(&canvas);
    notice.label.Reset(&label);
}
