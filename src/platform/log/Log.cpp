/*
 * Sends a line to up to three places: stderr, the open file and the capture list. The static
 * functions share one LogState, and error counts before it hands its text to line.
 */
#include "log/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {
struct LogState {
    std::ofstream file;
    bool quiet = false;
    bool capturing = false;
    int errors = 0;
    std::vector<std::string> lines;
};
LogState& state() {
    // Built on first use, so a line logged during static initialisation finds it ready.
    static LogState s;
    return s;
}
} // namespace

void Log::line(std::string_view text) {
    auto& s = state();
    if (!s.quiet) {
        std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cerr.put('\n');
    }
    if (s.file.is_open()) {
        s.file << text << '\n';
        // Flushed line by line, so the last lines before a crash reach the file.
        s.file.flush();
    }
    if (s.capturing) s.lines.emplace_back(text);
}

void Log::error(std::string_view text) {
    ++state().errors;
    line(text);
}

int Log::errorCount() { return state().errors; }

void Log::openFile(const std::filesystem::path& dataDir) {
    auto& s = state();
    // Opening a stream that is already open fails, so the old file is closed first.
    s.file.close();
    s.file.open(dataDir / "game.log", std::ios::app);
}

void Log::closeFile() { state().file.close(); }

void Log::setQuiet(bool quiet) { state().quiet = quiet; }

void Log::startCapture() {
    state().capturing = true;
    state().lines.clear();
}

std::vector<std::string> Log::stopCapture() {
    auto& s = state();
    s.capturing = false;
    return std::move(s.lines);
}

const std::vector<std::string>& Log::captured() { return state().lines; }
