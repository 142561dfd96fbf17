#include "content/word_drop.hpp"

#include "battle/layout.hpp"
#include "content/player_lists_panel.hpp"
#include "content/ui_kit.hpp"
#include "platform/prefs.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/texts.hpp"
#include "words/player_word_lists.hpp"

using namespace platform;
namespace pal = ui_kit::palette;

namespace {
// Marks the canvas of the import outcome, so that a newer outcome replaces it.
class ImportMessage : public Component {};
constexpr Color kBox{0.08f, 0.10f, 0.22f, 1};
constexpr float kLandscapeScale = 1.3f;

void ShowMessage(Engine& engine, const std::string& message) {
    for (GameObject* obj : engine.Objects())
        if (!obj->isDestroyed() && obj->GetComponent<ImportMessage>()) engine.Destroy(*obj);
    GameObject& canvas =
        ui_kit::ScreenCanvas(engine, "ImportMessage", layout::screen::kImportMessage);
    canvas.AddComponent<ImportMessage>();
    ui_kit::Panel(canvas, "Dim", {.anchor = {0.5f, 0.5f}, .size = {4000, 6000}}, {0, 0, 0, 0.6f});
    // Opaque, so the screen below never shows through the text; larger on a short window.
    GameObject& box =
        ui_kit::Panel(canvas, "Box", {.anchor = {0.5f, 0.5f}, .size = {960, 900}}, kBox);
    ui_kit::ScaleInLandscape(box, kLandscapeScale);
    GameObject& text = ui_kit::Text(
        box, "Text", message, 40,
        {.anchor = {0.5f, 0}, .size = {880, 700}, .offset = {0, 50}, .pivot = {0.5f, 0}});
    Label& label = *text.GetComponent<Label>();
    label.wrap = true;
    label.horizontal = Align::Start;
    label.vertical = Align::Start;
    Engine* eng = &engine;
    const Ref<GameObject> shown(canvas);
    GameObject& ok = ui_kit::TextButton(
        box, "ImportMessageOk",
        std::string(texts::Get(TextId::ImportMessageOk, Arg::storage.language)),
        {.anchor = {0.5f, 1}, .size = {300, 120}, .offset = {0, -90}}, [eng, shown] {
            if (shown) eng->Destroy(*shown);
        });
    ok.AddComponent<KeyBinding>().escape = true;
}
}  // namespace

std::string ImportDroppedFile(Engine& engine, const std::string& path) {
    const bool ru = Arg::storage.language.IsRussian();
    const auto result = player_word_lists::Import(engine.prefs().dataDir(), path, "", "",
                                                  Arg::storage.language.Shown().stored());
    const std::string message = DescribeWordFileRead(result.read, result.name, ru);
    ShowMessage(engine, message);
    PlayerListsPanel::RebuildAll(engine);
    return message;
}

void InstallWordDrop(Engine& engine) {
    Engine* eng = &engine;
    engine.onFileDropped = [eng](const std::string& path) { ImportDroppedFile(*eng, path); };
}
