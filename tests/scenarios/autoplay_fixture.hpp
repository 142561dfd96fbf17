// Whole runs of the game, headless, from the start-up scene through the menu into a
// battle, played by the built-in player through the on-screen keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/autoplay.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/scratch_dir.hpp"
#include "platform/ui.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
        BackToProcessStart();
    }
    void TearDown() override { BackToProcessStart(); }

    /// A fresh game with the player of `options`, in `language`, from the engine seed `seed`.
    void Start(AppOptions options, const std::string& language = "eng", std::uint64_t seed = 21) {
        // The language is chosen in a saved record, as a returning player would have it.
        platform::Prefs prefs(dir.str());
        Arg::storage.language = language;
        Arg::prefs = &prefs;
        Arg::SaveTheGame();
        Arg::ResetToProcessStart();
        engine = std::make_unique<platform::Engine>(
            platform::Engine::Options{dir.str(), seed, {KEYSTRIKE_BUILD_DIR}});
        scenes::RegisterScenes(*engine);
        player = &AddAutoplayer(*engine, options);
        engine->LoadScene(scenes::kStartup);
    }
    platform::GameObject* Visible(const std::string& name) { return engine->Find(name); }
    std::string Text(const std::string& name) {
        platform::GameObject* obj = engine->Find(name);
        return obj ? obj->GetComponent<platform::Label>()->text : "";
    }
    void Frame() { engine->Frame(1.0 / 60); }

    ScratchDir dir;
    std::unique_ptr<platform::Engine> engine;
    Autoplayer* player = nullptr;
};
