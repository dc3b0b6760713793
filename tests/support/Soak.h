#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// Plays `seconds` of simulated time in the game executable, headless, with the bot at the demo's skill (0.5), at a fixed
// 60 Hz frame time, in a fresh data folder, and checks what a long session must keep: resident
// memory grows by at most 5 MB after the first minute, the live scene objects stay bounded, no
// error line is logged, and the store, opened again afterwards, holds exactly the purse the
// summary accounts for (start + banked + gained - spent).
// Returns the run's summary (empty when it did not end with one).
nlohmann::json playSoak(double seconds, uint64_t seed, int limitSeconds);
