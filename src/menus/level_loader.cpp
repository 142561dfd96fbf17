#include "menus/level_loader.hpp"

#include "platform/engine.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"

void LevelLoader::LoadLevel() {
    Arg::StartBattle(start);
    BattleLog::nextLevel = levelNumber;
    engine().LoadScene("MainScene");
}
