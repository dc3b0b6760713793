#include "render/ScreenshotKey.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "log/Log.h"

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
        if (!std::filesystem::exists(file, ec)) return file;
    }
    return {};
}

void ScreenshotKey::write(int width, int height) {
    wanted_ = false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto file = nextFile();
    if (file.empty()) {
        Log::line(fmt::format("Screenshot not saved: {} already holds {} shots", folder_.string(), kMaxShots));
        return;
    }
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run from the bottom; images from the top. The window shows no transparency.
    std::vector<uint8_t> out(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, out.data(), static_cast<int>(row))) {
        Log::line("Screenshot not saved: cannot write " + file.string());
        return;
    }
    Log::line("Screenshot saved: " + file.string());
}
