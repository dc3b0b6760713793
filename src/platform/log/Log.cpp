#include "log/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

namespace {
// Faults said so far, by source and reason, with how often each came back. Bounded: a fault
// whose text changes at every report (a count, a position) would otherwise grow it for ever.
constexpr std::size_t kMostFaultsKept = 4096;

struct LogState {
    std::ofstream file;
    std::filesystem::path path;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileLimit = Log::kDefaultFileLimit;
    bool quiet = false;
    bool capturing = false;
    int errors = 0;
    std::int64_t repeats = 0;
    struct Fault {
        std::string text;        // the line said
        std::int64_t again = 0;  // reports since
    };
    std::map<std::pair<std::string, std::string>, std::size_t> saidIndex;  // source, reason -> said
    std::vector<Fault> said;  // in the order said
    std::vector<std::string> lines;
};
LogState& state() {
    static LogState s;
    return s;
}

void openAt(LogState& s) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(s.path, ec);
    s.fileBytes = ec ? 0 : size;
    s.file.open(s.path, std::ios::app);
}

// The current file becomes game.log.1 and a new one begins; the oldest is dropped.
void rotate(LogState& s) {
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.path;
    old += ".1";
    std::filesystem::rename(s.path, old, ec);
    if (ec) std::filesystem::remove(s.path, ec);  // bounded, even where it cannot be renamed
    s.file.open(s.path, std::ios::trunc);
    s.fileBytes = 0;
}

void writeToFile(LogState& s, std::string_view text) {
    if (!s.file.is_open()) return;
    if (s.fileBytes > 0 && s.fileBytes + text.size() + 1 > s.fileLimit) rotate(s);
    if (!s.file.is_open()) return;
    s.file << text << '\n';
    s.file.flush();
    s.fileBytes += text.size() + 1;
}
} // namespace

void Log::line(std::string_view text) {
    auto& s = state();
    if (!s.quiet) {
        std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cerr.put('\n');
    }
    writeToFile(s, text);
    if (s.capturing) s.lines.emplace_back(text);
}

void Log::error(std::string_view text) {
    ++state().errors;
    line(text);
}

void Log::errorOnce(std::string_view source, std::string_view reason, std::string_view text) {
    auto& s = state();
    std::pair<std::string, std::string> key{source, reason};
    if (auto it = s.saidIndex.find(key); it != s.saidIndex.end()) {
        ++s.said[it->second].again;
        ++s.repeats;
        return;
    }
    if (s.said.size() < kMostFaultsKept) {
        s.saidIndex.emplace(std::move(key), s.said.size());
        s.said.push_back({std::string(text), 0});
    }
    error(text);
}

int Log::errorCount() { return state().errors; }

std::int64_t Log::repeatCount() { return state().repeats; }

void Log::forgetSaid() {
    auto& s = state();
    s.saidIndex.clear();
    s.said.clear();
}

void Log::openFile(const std::filesystem::path& dir) {
    auto& s = state();
    s.file.close();
    s.path = dir / "game.log";
    openAt(s);
    // A file left over the size by an earlier session starts this one afresh.
    if (s.file.is_open() && s.fileBytes >= s.fileLimit) rotate(s);
}

void Log::closeFile() {
    auto& s = state();
    for (const auto& f : s.said)
        if (f.again > 0) writeToFile(s, "Came back " + std::to_string(f.again) + " more times: " + f.text);
    s.file.close();
}

void Log::setFileLimit(std::uintmax_t bytes) { state().fileLimit = bytes; }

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
