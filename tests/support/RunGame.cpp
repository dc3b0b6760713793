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
    size_t end = out.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    const size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

GameRun runGame(const std::vector<std::string>& args, int limitSeconds) { return runGameThrough({}, args, limitSeconds); }

GameRun runGameThrough(const std::vector<std::string>& launcher, const std::vector<std::string>& args, int limitSeconds) {
    TempDir io;
    const std::string outFile = (io.path() / "out").string();
    const std::string errFile = (io.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = launcher;
    all.push_back(BD_GAME_EXE);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    GameRun run;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.err = std::string("could not start ") + BD_GAME_EXE;
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    // A run that hangs is stopped, so a fault shows as a failure rather than a stuck suite.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) run.exitCode = 128 + WTERMSIG(status);
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}
