/*
 * Sets the battle state before asking for the battle scene.
 */
#include "menus/level_loader.hpp"

#include "platform/engine.hpp"
#include "state/arg.hpp"

void LevelLoader::LoadLevel() {
    Arg::StartBattle(start, levelNumber);
    engine().LoadScene("MainScene");
}
