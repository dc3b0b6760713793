#pragma once
#include <string>

// A person's mouse and keyboard on an X display, worked through xdotool (the XTEST extension):
// the events come from the X server, as a real pointer's and keys' do, never from inside the
// game's process. Positions are window pixels from the window's top-left corner.
class XDoTool {
public:
    static bool available();
    explicit XDoTool(std::string display) : display_(std::move(display)) {}
    // Waits up to `seconds` for a shown window of exactly that title and keeps its id.
    bool findWindow(const std::string& title, int seconds);
    const std::string& window() const { return window_; }
    // Press and release of the left button.
    void click(int x, int y);
    // The left button held from one point to another through `steps` moves, as a swipe.
    void drag(int x0, int y0, int x1, int y1, int steps);
    // A key press and release (an X key name: "F12", "Escape"); the pointer stays over the
    // window, where the keyboard's focus follows it.
    void key(const std::string& name);
    // What xdotool said on its error output the last time it said anything.
    const std::string& lastError() const { return lastError_; }

private:
    std::string run(const std::string& args);

    std::string display_;
    std::string window_;
    std::string lastError_;
};
