// A battle with a pause, a target let go by Backspace and a ship chosen by a tap replays to
// the same outcome: the pause holds the battle in the replay as it did live, the release
// and the tap are events of the replay, and without them the outcome would differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_run.hpp"
#include "app/player_options.hpp"
#include "app/verify.hpp"
#include "battle/battle_setup.hpp"
#include "battle/pause.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/scratch_dir.hpp"
#include "state/process_start.hpp"

using namespace platform;

namespace {
template <class T>
T* Find(Engine& engine) {
    for (GameObject* obj : engine.Objects())
        if (auto* c = obj->GetComponent<T>(); c && !obj->isDestroyed()) return c;
    return nullptr;
}

// The camera that draws the battle (the ship tap reads through it).
Camera* BattleCamera(Engine& engine) {
    GameObject* obj = engine.Find("Камера");
    return obj ? obj->GetComponent<Camera>() : nullptr;
}

bool Has(const replay::Replay& r, replay::Event::Kind kind) {
    return std::any_of(r.events.begin(), r.events.end(),
                       [&](const replay::Event& e) { return e.kind == kind; });
}
}  // namespace

TEST(ReplayPauseRelease, ABattleWithAPauseAReleaseAndATapVerifies) {
    Log::SetEcho(false);
    ScratchDir scratch;
    const std::string data = scratch.path().string() + "/data";
    std::filesystem::create_directories(data);

    BackToProcessStart();
    AppOptions o = PlayerOptions({.level = 1, .cps = 4, .accuracy = 0.9});
    o.headless = true;
    o.seed = 5;
    o.seedGiven = true;
    o.seconds = 60;
    o.dataDir = data;
    std::string error;
    auto run = GameRun::Open(o, std::string(KEYSTRIKE_BUILD_DIR) + "/keystrike", error);
    ASSERT_TRUE(run) << error;
    Engine& engine = run->engine();
    int battleFrames = 0;
    bool paused = false, continued = false, released = false, tapped = false;
    while (run->Step()) {
        if (!BattleSetup::Current()) continue;
        ++battleFrames;
        Pause* pause = Find<Pause>(engine);
        // Ten seconds in, a pause of two seconds; then, with ships about, a Backspace and a
        // tap on the last ship to come.
        if (!paused && battleFrames == 600 && pause) {
            pause->GamePause();
            paused = true;
        } else if (paused && !continued && battleFrames == 720 && pause) {
            pause->GameContinue();
            continued = true;
        } else if (continued && !released && battleFrames > 800 &&
                   WordshipsManager::activeWordship) {
            engine.QueueKey({KeyPress::Kind::Backspace, "", ""});
            released = true;
        } else if (released && !tapped && battleFrames > 820) {
            Wordship* last = nullptr;
            for (const auto& ref : WordshipsManager::words)
                if (ref && ref->InPlay()) last = ref.get();
            Camera* camera = BattleCamera(engine);
            if (last && camera) {
                const Vec2 at = camera->WorldToCanvas(last->transform().position());
                engine.QueuePointer(Engine::PointerPhase::Down, at);
                engine.QueuePointer(Engine::PointerPhase::Up, at);
                tapped = true;
            }
        }
    }
    run->Finish();
    const std::string bytes = BattleSetup::LastReplay();
    run.reset();
    ASSERT_TRUE(paused && continued && released && tapped);

    replay::Replay r;
    ASSERT_TRUE(replay::Decode(bytes, r, error)) << error;
    EXPECT_TRUE(Has(r, replay::Event::Kind::Pause));
    EXPECT_TRUE(Has(r, replay::Event::Kind::Continue));
    EXPECT_TRUE(Has(r, replay::Event::Kind::Release));
    EXPECT_TRUE(Has(r, replay::Event::Kind::Choose));
    EXPECT_GT(r.outcome.hits, 10);
    const Verified v = VerifyReplay(bytes, data);
    EXPECT_EQ(v.exitCode, 0) << v.error;

    // Without the pause the battle goes otherwise: the replay no longer matches.
    replay::Replay unpaused = r;
    std::erase_if(unpaused.events, [](const replay::Event& e) {
        return e.kind == replay::Event::Kind::Pause || e.kind == replay::Event::Kind::Continue;
    });
    EXPECT_NE(VerifyReplay(replay::Encode(unpaused), data).exitCode, 0);
    BackToProcessStart();
}
