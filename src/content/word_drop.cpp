#include "content/word_drop.hpp"

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>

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
constexpr const char* kDropImportsName = "DroppedFileImports";

// Shows `message` in a new box in place of any earlier one; returns the box's text.
Label& ShowMessage(Engine& engine, const std::string& message) {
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
    return label;
}

// A dropped file is read a piece at a time, at most this long in any frame, so that the
// game keeps drawing while a big dictionary comes in.
constexpr std::chrono::milliseconds kFrameBudget{8};

std::string Progress(const player_word_lists::ImportJob& job, bool ru) {
    char read[32];
    std::snprintf(read, sizeof read, "%.1f", static_cast<double>(job.bytesRead()) / 1e6);
    const std::string& name = job.result().name;
    return texts::Get(TextId::ImportProgress, ru, {name, read});
}

std::unique_ptr<player_word_lists::ImportJob> StartImport(Engine& engine, const std::string& path) {
    // Named after the file, in the language its words are written in; on a tie the
    // language the game is shown in.
    return std::make_unique<player_word_lists::ImportJob>(engine.prefs().dataDir(), path, "", "",
                                                          Arg::storage.language.Shown().stored());
}

std::string Finish(Engine& engine, const player_word_lists::ImportJob& job, bool ru) {
    const std::string message = DescribeWordFileRead(job.result().read, job.result().name, ru);
    ShowMessage(engine, message);
    PlayerListsPanel::RebuildAll(engine);
    return message;
}

// Imports the dropped files one after another, each over as many frames as it takes.
class DroppedFileImports : public Component {
public:
    void Add(const std::string& path) {
        waiting_.push_back(path);
        WakeForFrames();
    }

    void OnFrame() override {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < kFrameBudget) {
            if (!job_) {
                if (waiting_.empty()) {
                    RestFromFrames();
                    return;
                }
                job_ = StartImport(engine(), waiting_.front());
                waiting_.pop_front();
                ru_ = Arg::storage.language.IsRussian();
                progress_.Reset(&ShowMessage(engine(), Progress(*job_, ru_)));
            }
            if (job_->Step()) {
                Finish(engine(), *job_, ru_);
                job_.reset();
                progress_.Reset(nullptr);
            }
        }
        // The box tells how far the file is; a changing text also keeps frames coming.
        if (job_ && progress_) progress_->text = Progress(*job_, ru_);
    }

private:
    std::deque<std::string> waiting_;
    std::unique_ptr<player_word_lists::ImportJob> job_;
    bool ru_ = false;
    Ref<Label> progress_;
};
}  // namespace

std::string ImportDroppedFile(Engine& engine, const std::string& path) {
    const auto job = StartImport(engine, path);
    while (!job->Step()) {
    }
    return Finish(engine, *job, Arg::storage.language.IsRussian());
}

void InstallWordDrop(Engine& engine) {
    Engine* eng = &engine;
    engine.onFileDropped = [eng](const std::string& path) {
        GameObject* holder = eng->Find(kDropImportsName);
        if (holder == nullptr) {
            holder = &eng->CreateObject(kDropImportsName);
            holder->AddComponent<DroppedFileImports>();
            eng->KeepAcrossScenes(*holder);
        }
        holder->GetComponent<DroppedFileImports>()->Add(path);
    };
}
