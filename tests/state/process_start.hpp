// For tests that play several runs in one process: the statics the game keeps on purpose
// (`Arg`, `WordshipsManager`, `CameraShake`, `SoundManager`, `LosePanelUI::record`) back to
// their values at process start, and a new game session on the current engine, if any
// (every new engine starts one of its own).
#pragma once

#include "audio/sound_manager.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/wordships_manager.hpp"
#include "state/arg.hpp"
#include "state/game_session.hpp"

inline void BackToProcessStart() {
    Arg::ResetToProcessStart();
    WordshipsManager::ResetStatics();
    CameraShake::ResetStatics();
    SoundManager::ResetStatics();
    LosePanelUI::record = false;
    GameSession::Begin();
}
