// A real engine with its data in a scratch folder, the sound manager of the start-up scene
// (so effects really play, from the build's generated sounds), and the menu scene loaded.
// Presses go through the UI as a finger's would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/sound_manager.hpp"
#include "content/scenes.hpp"
#include "menus/keep_across_scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/services.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"
#include "state/save_json.hpp"

class MenuFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one frame = exactly one physics step

    void SetUp() override {
        platform::Log::SetEcho(false);
        ResetStatics();
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        ResetStatics();
    }

    static void ResetStatics() { BackToProcessStart(); }

    /// A new engine on the same data folder: what a restart of the game sees.
    void StartEngine() {
        engine.reset();
        engine = std::make_unique<platform::Engine>(
            platform::Engine::Options{dir.str(), 7, {KEYSTRIKE_BUILD_DIR}});
        Arg::prefs = &engine->prefs();
        engine->RegisterScene(scenes::kMenu, scenes::BuildMenu);
        engine->RegisterScene(scenes::kMainScene,
                              [](platform::Engine& e) { e.CreateObject("BattleStandIn"); });
        platform::GameObject& sound = engine->CreateObject("SoundManager");
        sound.AddComponent<SoundManager>();
        sound.AddComponent<KeepAcrossScenes>();
        Frame();  // started: kept across the scene loads to come
    }

    void OpenMenu() {
        engine->LoadScene(scenes::kMenu);
        Frame();
        ASSERT_EQ(engine->sceneName(), scenes::kMenu);
    }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(kStep);
    }

    /// The active object of that name. When there is none the test fails and gets an
    /// empty stand-in, so that it can go on and report what else is wrong.
    platform::GameObject& Obj(const std::string& name) {
        if (platform::GameObject* obj = engine->Find(name)) return *obj;
        ADD_FAILURE() << "no active object " << name;
        return Missing();
    }

    /// The object named `child` under the active object `parent` (active or not).
    platform::GameObject& Child(const std::string& parent, const std::string& child) {
        for (platform::Transform* t : Obj(parent).transform().children())
            if (t->gameObject().name() == child) return t->gameObject();
        ADD_FAILURE() << parent << " has no child " << child;
        return Missing();
    }

    platform::GameObject& Missing() {
        platform::GameObject& stand = engine->CreateObject("missing");
        stand.SetActive(false);
        return stand;
    }

    platform::Vec2 CentreOf(const platform::GameObject& obj) {
        return engine->ui().PlacementOf(obj).rect.center();
    }

    /// A tap at the centre of the active object `name`, processed by one frame.
    void Tap(const std::string& name) { TapAt(CentreOf(Obj(name))); }
    void TapAt(platform::Vec2 p) {
        engine->QueuePointer(platform::Engine::PointerPhase::Down, p);
        engine->QueuePointer(platform::Engine::PointerPhase::Up, p);
        Frame();
    }
    void Escape() {
        engine->QueueKey({platform::KeyPress::Kind::Escape, "", ""});
        Frame();
    }

    /// The record as stored, or nothing when the game has not saved.
    std::optional<Arg::save> Saved() const {
        const auto text = engine->prefs().Get("save");
        if (!text) return std::nullopt;
        return ReadSaveRecord(*text).record;
    }

    /// Names of the effects and music that started playing, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& r : engine->audio().played()) names.push_back(r.name);
        return names;
    }

    /// How many times the sound `name` started playing.
    std::size_t Count(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& r : engine->audio().played()) n += r.name == name ? 1 : 0;
        return n;
    }

    ScratchDir dir;
    std::unique_ptr<platform::Engine> engine;
};
