/*
 * Turns a key press into one PNG of the window. onEvent() only raises a flag; whoever runs the
 * frame checks wanted() and calls write() once the picture is complete, which lowers the flag and
 * saves.
 */
#include "render/ScreenshotKey.h"

#include <system_error>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "log/Log.h"
#include "render/FramePixels.h"

namespace {
constexpr int kMaxShots = 9999;  // numbers of four digits
}

void ScreenshotKey::onEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat && !folder_.empty()) wanted_ = true;
}

std::filesystem::path ScreenshotKey::nextFile() const {
    std::error_code ec;
    for (int n = 1; n <= kMaxShots; ++n) {
        auto file = folder_ / fmt::format("shot-{:04}.png", n);
        // Takes the lowest free number, so gaps are refilled: with shots 1 and 3 present the next
        // is shot-0002.png. A failed check counts as free, and the write then reports the trouble.
        if (!std::filesystem::exists(file, ec)) return file;
    }
    return {};
}

void ScreenshotKey::write(int width, int height) {
    // Lowered before anything can fail, so one press makes one attempt.
    wanted_ = false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto file = nextFile();
    if (file.empty()) {
        Log::line(fmt::format("Screenshot not saved: {} already holds {} shots", folder_.string(), kMaxShots));
        return;
    }
    const std::vector<uint8_t> out = readFramePixels(0, GL_BACK, width, height);
    const int row = width * 4;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, out.data(), row)) {
        Log::line("Screenshot not saved: cannot write " + file.string());
        return;
    }
    Log::line("Screenshot saved: " + file.string());
}
