#include "PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

PrivateDisplay::PrivateDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    logFile_ = "/tmp/bd-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int quiet = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        // -noreset: an X server resets when its last client leaves (the game's start-up and each
        // xdotool call come and go), and a reset writes the display number to the closed pipe
        // again, which ends the server.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
    close(fds[0]);
    if (n > 0) name_ = ":" + std::string(buf, std::strcspn(buf, "\n"));
}

PrivateDisplay::~PrivateDisplay() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    unlink(logFile_.c_str());
}

bool PrivateDisplay::running() {
    if (pid_ > 0 && !ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return pid_ > 0 && !ended_;
}

std::string PrivateDisplay::ending() const {
    std::string said;
    if (FILE* f = std::fopen(logFile_.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, f)) said += buf;
        std::fclose(f);
    }
    const std::string how = !ended_ ? "running" : WIFSIGNALED(status_) ? "killed by signal " + std::to_string(WTERMSIG(status_))
                                                                       : "exited with " + std::to_string(WEXITSTATUS(status_));
    return how + "; it said:\n" + said;
}
