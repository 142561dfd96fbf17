// A battle kept busy for the benchmarks: `ships` ships descending and `shells` shells in
// flight through them towards one far target, topped up between frames (outside the
// timing) as ships reach the base and shells land. Lives never run out.
#pragma once

#include <benchmark/benchmark.h>

#include "battle/layout.hpp"
#include "battle/shell.hpp"
#include "battle/wordship.hpp"
#include "battle/wordships_manager.hpp"
#include "content/battle_templates.hpp"
#include "content/scenes.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "state/arg.hpp"
#include "state/process_start.hpp"

class BusyBattle {
public:
    BusyBattle(platform::Engine& engine, int ships, int shells)
        : engine_(engine), ships_(ships), shells_(shells) {
        platform::Log::SetEcho(false);
        BackToProcessStart();
        scenes::RegisterScenes(engine_);
        engine_.LoadScene(scenes::kMainScene);
        engine_.Frame(1.0 / 60);
        TopUp();
    }
    ~BusyBattle() { BackToProcessStart(); }

    /// Brings the ships and shells back to their numbers.
    void TopUp() {
        Arg::battle.health = 1000000;
        platform::Random& rng = engine_.decorRandom();
        while (LiveShips() < ships_ + 1)
            engine_.Instantiate(ship_, {rng.Range(-2.5f, 2.5f), rng.Range(3, 6), 0});
        // The target flies far above the others, so that shells spend their time in
        // flight, through the crowd, rather than landing and making effects.
        if (!WordshipsManager::activeWordship) {
            auto& far = engine_.Instantiate(ship_, {0, 40, 0});
            WordshipsManager::activeWordship = far.GetComponent<Wordship>();
        }
        int flying = 0;
        for (platform::GameObject* obj : engine_.Objects())
            if (obj->GetComponent<Shell>() && !obj->isDestroyed()) ++flying;
        // Shells fired one after another are strung out along the way to the target.
        const platform::Vec3 base = layout::kBasePosition;
        const Wordship* target = WordshipsManager::activeWordship.get();
        const platform::Vec3 to = target ? target->transform().position() : base;
        for (; flying < shells_; ++flying) {
            const float t = rng.Range(0, 1);
            const platform::Vec3 at{base.x + (to.x - base.x) * t, base.y + (to.y - base.y) * t, 0};
            auto& obj = engine_.Instantiate(shell_, at);
            // A letter no word has: every shell that lands is a miss, and the target lives.
            obj.GetComponent<Shell>()->chr.assign(1, '#');
        }
    }
    int LiveShips() const {
        int n = 0;
        for (auto& ref : WordshipsManager::words) n += ref ? 1 : 0;
        return n;
    }

private:
    platform::Engine& engine_;
    int ships_, shells_;
    platform::Template ship_ = battle_templates::Wordship();
    platform::Template shell_ = battle_templates::Shell();
};
