#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// The game's log (game.log in its data folder) read while the game runs, from outside its
// process.
class GameLog {
public:
    explicit GameLog(std::filesystem::path file) : file_(std::move(file)) {}
    std::vector<std::string> lines() const;
    // Lines so far that contain `text`.
    size_t count(const std::string& text) const;
    // Waits until more than `seen` lines contain `text`; the newest of them, or empty when none
    // came within the time.
    std::string waitFor(const std::string& text, size_t seen, std::chrono::milliseconds limit) const;

private:
    std::filesystem::path file_;
};
