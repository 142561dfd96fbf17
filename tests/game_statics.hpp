// The game's process-wide state back to its process-start values, so that every test
// starts as a fresh process would.
#pragma once

#include "audio/sound_manager.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/wordships_manager.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"

inline void ResetGameStatics() {
    Arg::ResetToProcessStart();
    WordshipsManager::ResetStatics();
    CameraShake::ResetStatics();
    SoundManager::ResetStatics();
    BattleLog::Reset();
    LosePanelUI::record = false;
}
