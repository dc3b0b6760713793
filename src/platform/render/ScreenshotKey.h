#pragma once
#include <filesystem>
#include <string>

union SDL_Event;

// F12 keeps what the window shows: the next finished frame is written as a numbered PNG
// (shot-0001.png, shot-0002.png ...) into a folder, the data folder's "screenshots" in the game,
// and the log says where it went. Players keep the picture; a test driving the window from
// outside waits for the log line and reads the file.
class ScreenshotKey {
public:
    // An empty folder turns the key off.
    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    void onEvent(const SDL_Event& e);
    bool wanted() const { return wanted_; }
    // Reads the finished frame of the window's back buffer (before the swap), writes it and
    // logs the file's path or why it was not written.
    void write(int width, int height);

private:
    std::filesystem::path nextFile() const;

    std::filesystem::path folder_;
    bool wanted_ = false;
};
