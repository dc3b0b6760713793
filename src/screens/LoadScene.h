#pragma once
#include <memory>
#include <string>

#include "scene/Component.h"
#include "scene/Routine.h"

struct AsyncLoad;
class Texture;

// The loading screen: on its first drawing pass it starts loading the scene `levelName` in the
// background, and until that scene replaces this one it draws a background picture, the
// caption "Loading..." and a progress bar (immediate-mode pass, pixels from the top-left).
//
// A scene that cannot be loaded shows an error caption where the bar was, is told in one log
// line, and the screen stays up: a tap or Escape goes back to the first scene of the build list.
class LoadScene : public Component {
public:
    std::shared_ptr<AsyncLoad> async;            // the running load
    bool isLoading = false;                      // the load has been started and has not finished
    std::string levelName;                       // the scene to load
    std::shared_ptr<Texture> backgroundBar;      // the empty progress bar
    std::shared_ptr<Texture> lineBar;            // the filled part of the bar
    std::shared_ptr<Texture> TextureBackground;  // the full-screen picture; optional

    void update() override;
    void onGui(GuiPainter& gui) override;

    // Why the load failed; empty while all is well.
    const std::string& loadError() const { return error_; }

private:
    Routine _Start();
    std::string error_;
    bool done_ = false;  // the load has completed
};
