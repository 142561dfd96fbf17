// The wave director: packs of ships at a fixed interval until the wave's quota is spent,
// then, once every ship is gone, the end of the wave and after a pause the next one,
// larger and faster and led by a big ship. It keeps exactly one pending step. Ships enter
// at the battle field's top edge (battle/battle_field), whatever the screen shows. It sits
// on the ship controller object and stops when `Lose` hides that object.
#pragma once

#include <cstdint>

#include "battle/battle_clock.hpp"
#include "platform/engine.hpp"
#include "state/texts.hpp"

class MainController;
class WordshipsManager;

class GameController : public platform::Component {
public:
    platform::Ref<MainController> mainController;
    platform::Ref<WordshipsManager> wordshipsManager;
    platform::Template wordship;
    platform::Template bigWordship;
    /// The one pending step of the director, on the battle's time (it waits out a pause).
    BattleTimer coroutineContainer;
    /// Ship quota of the current wave.
    std::int32_t waveCountDefault = 0;

    void OnStart() override;
    /// Starts the step, which first waits `timer` seconds of the battle's time.
    void WaveCoroutine(float timer);
    void Spawn(std::int32_t count);
    void SpawnBigWordship(std::int32_t count);
    void UploadLevel();

private:
    /// Cancels the pending step (it may be the one running) and schedules a new one.
    void Reschedule(float delay);
    void Step();
    void OpenNextWave();
    /// Shows `text` in the game's language, with `value` where it has one.
    void Say(TextId text, const std::string& value = "");
};
