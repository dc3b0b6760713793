#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"

// Runs the game executable (BD_GAME_EXE) with the given arguments, no shell in between, and
// returns what it printed and its exit code. A run still going after `limitSeconds` is killed.
struct GameRun {
    int exitCode = -1;  // 128 + signal number when it was killed by a signal
    std::string out;
    std::string err;
    // The last non-empty line of out (the headless summary).
    std::string lastLine() const;
};

// The game started in the background (no shell in between), for a test that drives it while it
// runs: its output goes to files, read back when it has ended. Killed if still running when
// destroyed.
class GameProcess {
public:
    GameProcess() = default;
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess();
    // False with `error` set when the executable could not be started.
    bool start(const std::vector<std::string>& launcher, const std::vector<std::string>& args, std::string& error);
    bool running();
    // Waits for the end; a run still going after `limitSeconds` is killed.
    GameRun wait(int limitSeconds);

private:
    int pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    TempDir io_;
    std::string outFile_, errFile_;
};

GameRun runGame(const std::vector<std::string>& args, int limitSeconds = 120);
// The same through a launcher found on PATH that runs the rest of its command line (for
// instance setpriv, to run the game as another user).
GameRun runGameThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args,
                       int limitSeconds = 120);
