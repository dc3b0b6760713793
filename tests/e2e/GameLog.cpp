/*
 * Searches a log that another process is still writing: every query reads the file again from its
 * start, so nothing is remembered between calls.
 */
#include "GameLog.h"

#include <fstream>
#include <thread>

std::vector<std::string> GameLog::lines() const {
    std::vector<std::string> out;
    // A file that does not exist yet gives no lines, not an error.
    std::ifstream in(file_);
    // A line still being written has no end yet: it is read next time.
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;
        out.push_back(line);
    }
    return out;
}

size_t GameLog::count(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

std::string GameLog::waitFor(const std::string& text, size_t seen, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        size_t n = 0;
        std::string last;
        for (const auto& l : lines())
            if (l.find(text) != std::string::npos) {
                ++n;
                last = l;
            }
        if (n > seen) return last;
        // Checked after a read, so even a limit of zero gets one look at the file.
        if (std::chrono::steady_clock::now() > deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
