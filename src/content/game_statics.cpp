/*
 * Returns process-wide state to its starting values by asking the owner of each part to reset
 * itself; nothing is kept here.
 */
#include "content/game_statics.hpp"

#include "audio/sound_manager.hpp"
#include "battle/battle_clock.hpp"
#include "battle/camera_shake.hpp"
#include "battle/lose_panel_ui.hpp"
#include "battle/wordships_manager.hpp"
#include "coach/practice_setting.hpp"
#include "coach/typing_meter.hpp"
#include "coach/typing_stats_store.hpp"
#include "platform/notices.hpp"
#include "platform/screen_shape.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"
#include "words/chosen_word_list.hpp"

// A new process-wide variable needs its own line here, or the value one test leaves in it reaches
// the next test.
void ResetGameStatics() {
    Arg::ResetToProcessStart();
    WordshipsManager::ResetStatics();
    CameraShake::ResetStatics();
    battle_clock::Reset();
    SoundManager::ResetStatics();
    BattleLog::Reset();
    TypingMeter::Reset();
    TypingStatsStore::Reset();
    ChosenWordList::Reset();
    PracticeSetting::Reset();
    LosePanelUI::record = false;
    platform::Notices::Reset();
    platform::ScreenShape::Reset();
}
