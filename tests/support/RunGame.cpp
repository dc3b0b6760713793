/*
 * Runs the game executable as a child process with its output sent to files, and turns its end
 * into a GameRun. start spawns the child, running polls it without blocking, and wait repeats that
 * poll until the end or the deadline before it reads the files. ended_ records that the child has
 * been reaped; from then on its pid may belong to another process, so it is neither signalled nor
 * waited for again.
 */
#include "RunGame.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "EngineFixture.h"

extern char** environ;

namespace {
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string GameRun::lastLine() const {
    // For "a\nbc\n" end is 3 and start is 1, so two characters from index 2 give "bc". Output with
    // nothing but line breaks gives an empty string.
    size_t end = out.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        // Killing alone would leave a zombie; waiting collects it.
        waitpid(pid_, nullptr, 0);
    }
}

bool GameProcess::start(const std::vector<std::string>& launcher, const std::vector<std::string>& args, std::string& error) {
    outFile_ = (io_.path() / "out").string();
    errFile_ = (io_.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = launcher;
    all.push_back(BD_GAME_EXE);
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of `all`, which must stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The first word is looked up on PATH: the launcher if there is one, else the game itself.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("could not start ") + BD_GAME_EXE;
        return false;
    }
    pid_ = pid;
    return true;
}

bool GameProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended, filling
    // status_ for wait.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

GameRun GameProcess::wait(int limitSeconds) {
    GameRun run;
    if (pid_ <= 0) return run;
    // A run that hangs is stopped, so a fault shows as a failure rather than a stuck suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            ended_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A run killed at the deadline by SIGKILL (9) thus reports 137, while one that never started
    // keeps -1.
    if (WIFEXITED(status_)) run.exitCode = WEXITSTATUS(status_);
    else if (WIFSIGNALED(status_)) run.exitCode = 128 + WTERMSIG(status_);
    run.out = slurp(outFile_);
    run.err = slurp(errFile_);
    return run;
}

GameRun runGame(const std::vector<std::string>& args, int limitSeconds) { return runGameThrough({}, args, limitSeconds); }

GameRun runGameThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args, int limitSeconds) {
    GameProcess game;
    std::string error;
    if (!game.start(launcher, args, error)) {
        GameRun run;
        run.err = error;
        return run;
    }
    return game.wait(limitSeconds);
}
