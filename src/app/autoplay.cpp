#include "app/autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/letters_to_fire.hpp"
#include "battle/lose_panel_ui.hpp"
#include "menus/button_role.hpp"
#include "menus/level_loader.hpp"
#include "platform/log.hpp"
#include "platform/screen_shape.hpp"
#include "platform/ui.hpp"

using namespace platform;

namespace {

Vec2 CentreOf(Engine& engine, GameObject& obj) {
    auto* rt = obj.GetComponent<RectTransform>();
    return rt ? engine.ui().RectOf(*rt).center() : Vec2{};
}

bool Visible(const GameObject& obj) { return !obj.isDestroyed() && obj.activeInHierarchy(); }

// The first visible button of this kind.
GameObject* FindVisible(Engine& engine, ButtonRole::Kind kind) {
    for (GameObject* obj : engine.Objects())
        if (auto* role = obj->GetComponent<ButtonRole>();
            role && role->kind == kind && Visible(*obj))
            return obj;
    return nullptr;
}
}  // namespace

Autoplayer& AddAutoplayer(Engine& engine, const AppOptions& o) {
    GameObject& obj = engine.CreateObject("Autoplayer");
    engine.KeepAcrossScenes(obj);
    auto& player = obj.AddComponent<Autoplayer>();
    player.level = o.level;
    player.endless = o.endless;
    player.training = o.training;
    player.cps = o.cps;
    player.accuracy = o.accuracy;
    player.afterGameOver = o.afterGameOver;
    player.weakLetters = o.weakLetters;
    player.typeAhead = o.typeAhead;
    player.Seed(o.seed ^ 0xA5A5A5A5ull);
    return player;
}

bool Autoplayer::Tap(GameObject& obj) {
    if (!Visible(obj)) return false;
    auto* rt = obj.GetComponent<RectTransform>();
    if (!rt) return false;
    const Vec2 at = engine().ui().RectOf(*rt).center();
    engine().QueuePointer(Engine::PointerPhase::Down, at);
    engine().QueuePointer(Engine::PointerPhase::Up, at);
    return true;
}

void Autoplayer::OnPhysicsStep() {
    const Time& t = engine().time();
    if (engine().sceneName() != scene_) {
        scene_ = engine().sceneName();
        sceneTime_ = t.time;
        nextKeyAt_ = t.time + 0.5;
        gameOverAt_ = -1;
        pressedLevel_ = false;
    }
    if (scene_ == "Menu") InMenu();
    if (scene_ == "MainScene") InBattle();
}

void Autoplayer::InMenu() {
    const Time& t = engine().time();
    // Look at the menu for a moment first, as a player would.
    if (pressedLevel_ || t.time - sceneTime_ < 1.0) return;
    if (nextKeyAt_ > t.time) return;
    nextKeyAt_ = t.time + 0.3;
    GameObject* target = nullptr;
    if (endless) {
        target = FindVisible(engine(), ButtonRole::Kind::Endless);
    } else {
        for (GameObject* obj : engine().Objects())
            if (auto* loader = obj->GetComponent<LevelLoader>();
                loader && !loader->start.infinityMode && loader->start.training == training &&
                (training || loader->levelNumber == level) && !obj->isDestroyed())
                target = obj;
    }
    if (target && Tap(*target)) {
        pressedLevel_ = true;
        return;
    }
    // Not on the page shown: open the play tab, then turn the mode carousel.
    GameObject* right = FindVisible(engine(), ButtonRole::Kind::NextMode);
    if (GameObject* tab = FindVisible(engine(), ButtonRole::Kind::PlayTab); tab && !right) {
        Tap(*tab);
        return;
    }
    if (right) {
        Tap(*right);
        return;
    }
    Log::Write("Autoplayer: no button for the chosen level in the menu");
    finished_ = true;
}

std::string Autoplayer::ChooseLetter() {
    // Without type-ahead the last word's shells land before the next word starts.
    return NextLetterToType(engine(), !typeAhead);
}

GameObject* Autoplayer::Nearest(const std::vector<GameObject*>& keys, GameObject& key) {
    const Vec2 at = CentreOf(engine(), key);
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* other : keys) {
        if (other == &key) continue;
        const float d = (CentreOf(engine(), *other) - at).Length();
        if (d < best) {
            best = d;
            nearest = other;
        }
    }
    return nearest;
}

void Autoplayer::InBattle() {
    const Time& t = engine().time();
    // The battle's game-over panels, looked for again only when one has gone (a restart
    // builds the scene anew).
    const bool gone =
        losePanels_.empty() || std::any_of(losePanels_.begin(), losePanels_.end(),
                                           [](const Ref<LosePanelUI>& p) { return !p; });
    if (gone) {
        losePanels_.clear();
        for (GameObject* obj : engine().Objects())
            if (auto* panel = obj->GetComponent<LosePanelUI>(); panel && !obj->isDestroyed())
                losePanels_.emplace_back(panel);
    }
    bool panelShown = false;
    for (const Ref<LosePanelUI>& p : losePanels_)
        if (Visible(p->gameObject())) panelShown = true;
    if (panelShown && t.time - sceneTime_ > 0.5) {
        if (gameOverAt_ < 0) gameOverAt_ = t.time;
        if (t.time - gameOverAt_ < 3) return;
        if (afterGameOver == AfterGameOver::Stop ||
            (afterGameOver == AfterGameOver::Stats && openedStats_)) {
            finished_ = true;
            // The run ends at this step, whatever the frame it falls in still owes.
            engine().SetTimeLimit(t.time);
        } else if (afterGameOver == AfterGameOver::Stats) {
            // The statistics over the panel, a few seconds on screen before the run ends.
            if (GameObject* b = FindVisible(engine(), ButtonRole::Kind::Stats); b && Tap(*b)) {
                openedStats_ = true;
                gameOverAt_ = t.time;
            }
        } else if (GameObject* b = FindVisible(engine(), afterGameOver == AfterGameOver::Restart
                                                             ? ButtonRole::Kind::Restart
                                                             : ButtonRole::Kind::MainMenu)) {
            if (Tap(*b)) gameOverAt_ = t.time;  // wait for the scene to change
        }
        return;
    }
    if (NothingToType(engine())) {
        waited_ = true;
        return;
    }
    // A typist's next key takes one interval from the moment it can be typed.
    if (waited_) nextKeyAt_ = std::max(nextKeyAt_, t.time + 1.0 / cps);
    waited_ = false;
    if (t.time < nextKeyAt_) return;
    std::string letter = ChooseLetter();
    if (letter.empty()) return;
    // Keys keep their cadence across steps (a step's lateness is not carried on), but a
    // late key does not bring a burst of catching up.
    nextKeyAt_ = std::max(nextKeyAt_, t.time - 0.5 / cps) + 1.0 / cps;

    // Every visible on-screen key, and the one with the letter wanted.
    auto& keys = keys_;
    keys.clear();
    GameObject* wanted = nullptr;
    for (GameObject* obj : engine().Objects()) {
        auto* kb = obj->GetComponent<KeyBinding>();
        if (!kb || kb->letter.empty() || !Visible(*obj) || !obj->GetComponent<Button>()) continue;
        keys.push_back(obj);
        if (kb->letter == letter) wanted = obj;
    }
    if (keys.empty()) return;
    const bool weak =
        std::find(weakLetters.begin(), weakLetters.end(), letter) != weakLetters.end();
    if (weak && wanted) {
        // First a neighbour key, as a finger that slips; the letter itself at the next try.
        fumbled_ = !fumbled_;
        if (GameObject* next = fumbled_ ? Nearest(keys, *wanted) : nullptr) wanted = next;
        PressKey(*wanted);
        return;
    }
    fumbled_ = false;
    // The player's own random stream, so that its choices never change the game's draws.
    if (rng_.Range(0, 1) > accuracy || !wanted) {
        // A wrong letter: any other key.
        std::size_t i = static_cast<std::size_t>(rng_.Index(static_cast<int>(keys.size())));
        if (keys[i] == wanted && keys.size() > 1) i = (i + 1) % keys.size();
        wanted = keys[i];
    }
    PressKey(*wanted);
}

void Autoplayer::PressKey(GameObject& key) {
    // Keys folded away for a physical keyboard are typed on one.
    const Vec2 at = engine().ui().PlacementOf(key).rect.center();
    const Vec2 screen = engine().screenShape().canvasSize();
    const auto* kb = key.GetComponent<KeyBinding>();
    if (kb && (at.y > screen.y || at.x > screen.x || at.x < 0 || at.y < 0)) {
        engine().QueueKey({KeyPress::Kind::Text, kb->letter, kb->position});
        return;
    }
    Tap(key);
}
