#pragma once
#include <string>

#include <sys/types.h>

// An X server (Xvfb) of the test's own, so that clicks sent to the game's window reach it and no
// window of a test running beside this one (the shared display holds several called "Bazaar
// Dash"). Xvfb picks a free display number and tells it through -displayfd.
class PrivateDisplay {
public:
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    // ":N", empty when Xvfb could not start.
    const std::string& name() const { return name_; }
    // Whether the server is still running, and else how it ended and what it said (for a
    // failure's message).
    bool running();
    std::string ending() const;

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string name_;
    std::string logFile_;
};
