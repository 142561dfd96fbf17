#include "menus/refusal_cue.hpp"

#include <vector>

#include "platform/engine.hpp"

using namespace platform;

namespace {
// Side to side, fading out, over a third of a second (reference pixels).
const std::vector<UiAnimation::Key> kShake = {
    {0.00f, 1, 1, {0, 0}}, {0.05f, 1, 1, {-18, 0}}, {0.10f, 1, 1, {16, 0}}, {0.15f, 1, 1, {-12, 0}},
    {0.20f, 1, 1, {9, 0}}, {0.25f, 1, 1, {-5, 0}},  {0.30f, 1, 1, {2, 0}},  {0.34f, 1, 1, {0, 0}},
};
}  // namespace

void RefusalCue::Show(const std::string& text) {
    shown_ = 0;
    if (Label* words = noteText.get()) words->text = text;
    if (UiAnimation* s = shake.get()) {
        s->useGameTime = false;
        s->keys = kShake;
        s->Restart();
    }
    if (GameObject* n = note.get()) {
        n->SetActive(false);  // shown anew, so that its own pop-in plays again
        n->SetActive(true);
    }
}

void RefusalCue::OnFrame() {
    if (!showing()) return;
    shown_ += engine().time().unscaledDeltaTime;
    if (!showing()) Hide();
}

void RefusalCue::Hide() {
    shown_ = 1e9f;
    if (UiAnimation* s = shake.get()) s->keys.clear();
    if (GameObject* n = note.get()) n->SetActive(false);
}
