/*
 * Reads a level's pause flag through a run-time cast to PausableLevel, so a null level or one
 * without that interface counts as running.
 */
#include "game/Cadrith_PausableLevel.h"

#include "framework/Orvane_Game.h"
#include "framework/Orvane_Level.h"

bool IsLevelPaused(const Orvane::Level* level) {
    const auto* pausable = dynamic_cast<const PausableLevel*>(level);
    return pausable != nullptr && pausable->IsPaused();
}

bool IsCurrentLevelPaused() {
    const Orvane::Game* game = Orvane::Game::GetInstance();
    return game != nullptr && IsLevelPaused(game->GetCurrentLevel());
}
