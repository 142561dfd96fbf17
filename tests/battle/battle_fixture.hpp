// A headless battle for tests: a seeded engine whose resources are the build's sounds, the
// process-wide battle state reset, a sound manager that records what played, and either
// the real battle scene or only the pieces a case needs.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "content/battle_templates.hpp"
#include "content/scenes.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "state/process_start.hpp"

class BattleTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;  // one fixed step per frame

    BattleTest() {
        platform::Log::SetEcho(false);
        BackToProcessStart();
        // Still ships unless a case gives them speed.
        Arg::battle.wordshipSpeed = 0;
        platform::GameObject& sound = engine.CreateObject("SoundManager");
        sound.AddComponent<SoundManager>();
        engine.KeepAcrossScenes(sound);
    }
    ~BattleTest() override {
        WordshipsManager::ResetStatics();
        CameraShake::ResetStatics();
    }

    /// The real battle scene, with its wave director stopped so that only the case's
    /// ships fly, and the game-over panel hidden as its own start would hide it.
    void LoadBattle() {
        engine.RegisterScene(scenes::kMainScene, scenes::BuildMainScene);
        engine.RegisterScene(scenes::kMenu, [](platform::Engine&) {});
        engine.LoadScene(scenes::kMainScene);
        engine.Frame(0);
        Obj("WordshipController").SetActive(false);
        Obj("LosePanel").SetActive(false);
        display = Obj("Display").GetComponent<MainController>();
    }

    /// A live object of the scene, active or not.
    platform::GameObject& Obj(const std::string& name) {
        for (platform::GameObject* o : engine.Objects())
            if (o->name() == name && !o->isDestroyed()) return *o;
        ADD_FAILURE() << "no object " << name;
        return *engine.Objects().front();
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (platform::GameObject* o : engine.Objects())
            if (o->name() == name && !o->isDestroyed()) ++n;
        return n;
    }

    /// A ship of `tmpl` at `at` carrying `word`.
    Wordship& Ship(const std::string& word, platform::Vec3 at,
                   const platform::Template& tmpl = battle_templates::Wordship()) {
        Wordship* ship = engine.Instantiate(tmpl, at).GetComponent<Wordship>();
        ship->SetWord(word);
        return *ship;
    }

    /// A key press of the physical keyboard (reaches the on-screen key).
    void Type(const std::string& letter, const std::string& position = "") {
        engine.QueueKey({platform::KeyPress::Kind::Text, letter, position});
    }
    void Press(platform::KeyPress::Kind kind) { engine.QueueKey({kind, "", ""}); }

    void Run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) engine.Frame(kFrame);
    }

    /// How many times the effect or music `name` started playing.
    int Played(const std::string& name) {
        int n = 0;
        for (const auto& r : engine.audio().played()) n += r.name == name;
        return n;
    }

    platform::Engine engine{platform::Engine::Options{"", 7, {KEYSTRIKE_BUILD_DIR}}};
    MainController* display = nullptr;
};
