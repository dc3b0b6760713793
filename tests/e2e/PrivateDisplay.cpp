#include "PrivateDisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

PrivateDisplay::PrivateDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    logFile_ = "/tmp/bd-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log";
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    // Everything the child needs is made before the fork: the test process has other threads,
    // and only calls that take no lock are safe between fork and exec.
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int out = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes the number and then the line's end in two writes, and gives up if the
    // second finds the pipe closed: read up to the end of the line before closing it.
    std::string line;
    char c = 0;
    while (pid_ > 0 && line.size() < 16 && read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    if (c == '\n' && !line.empty()) name_ = ":" + line;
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
