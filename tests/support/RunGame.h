#pragma once
#include <string>
#include <vector>

// Runs the game executable (BD_GAME_EXE) with the given arguments, no shell in between, and
// returns what it printed and its exit code. A run still going after `limitSeconds` is killed.
struct GameRun {
    int exitCode = -1;  // 128 + signal number when it was killed by a signal
    std::string out;
    std::string err;
    // The last non-empty line of out (the headless summary).
    std::string lastLine() const;
};

GameRun runGame(const std::vector<std::string>& args, int limitSeconds = 120);
// The same through a launcher found on PATH that runs the rest of its command line (for
// instance setpriv, to run the game as another user).
GameRun runGameThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args,
                       int limitSeconds = 120);
