#include "XDoTool.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// A command line through the shell; its standard output. Only numbers and fixed words go in.
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
}  // namespace

bool XDoTool::available() { return !shell("command -v xdotool").empty(); }

std::string XDoTool::run(const std::string& args) {
    const std::string out = shell("env DISPLAY=" + display_ + " xdotool " + args + " 2>&1");
    // Only a search prints on success (window ids, one a line); anything else is an error.
    if (!out.empty() && (out[0] < '0' || out[0] > '9')) lastError_ = out;
    return out;
}

bool XDoTool::findWindow(const std::string& title, int seconds) {
    // A search gives up early when a window it looks at goes away meanwhile (the game's start
    // makes and drops windows of its own): search again until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        const std::string found = run("search --onlyvisible --name '^" + title + "$'");
        window_ = found.substr(0, found.find('\n'));
        if (!window_.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void XDoTool::click(int x, int y) { run("mousemove --window " + window_ + " " + at(x, y) + " mousedown 1 sleep 0.08 mouseup 1"); }

void XDoTool::drag(int x0, int y0, int x1, int y1, int steps) {
    std::string moves = "mousemove --window " + window_ + " " + at(x0, y0) + " mousedown 1";
    for (int i = 1; i <= steps; ++i)
        moves += " sleep 0.02 mousemove --window " + window_ + " " + at(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    run(moves + " mouseup 1");
}

void XDoTool::key(const std::string& name) { run("key " + name); }
