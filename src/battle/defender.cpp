/*
 * Takes a life for each contact begun with an object tagged Enemy and, when none is left, clears
 * the ships and tells the main controller the battle is lost.
 */
#include "battle/defender.hpp"

#include "battle/camera_shake.hpp"
#include "battle/hit_feedback.hpp"
#include "battle/main_controller.hpp"
#include "battle/wordships_manager.hpp"
#include "state/arg.hpp"
#include "state/battle_log.hpp"

void Defender::OnContactBegin(platform::GameObject& other) {
    if (other.tag() != "Enemy") return;
    CameraShake::Shake(0.3f, 0.4f);
    if (auto* feedback = gameObject().GetComponent<BaseHitFeedback>()) feedback->Hit();
    Arg::battle.health -= 1;
    ++BattleLog::Current().livesLost;
    if (Arg::battle.health <= 0) {
        WordshipsManager::DestroyAllWordships();
        if (mainController) mainController->Lose();
    }
    // Runs after a loss as well, once the health is down.
    if (mainController) mainController->UploadHealth();
}
