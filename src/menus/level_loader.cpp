#include "menus/level_loader.hpp"

#include "platform/engine.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"

void LevelLoader::LoadLevel() {
    Arg::health = 3;
    Arg::coinLevel = 1;
    Arg::coinsInLevel = 0;
    Arg::infinityMode = infinityMode;
    Arg::waveNum = waveNum;
    Arg::wordshipCount = wordshipCount;
    Arg::wordshipPackCount = wordshipPackCount;
    Arg::spawnTimer = spawnTimer;
    Arg::wordshipSpeed = wordshipSpeed;
    Arg::wordshipSpeedFactor = wordshipSpeedFactor;
    BattleLog::nextLevel = levelNumber;
    engine().LoadScene("MainScene");
}
