#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

// An RGBA8 image: a PNG under content/ (stb_image) or pixels made in code. The pixels and the
// size are kept in memory, so a headless run knows every texture's size; the GL texture is made
// the first time it is asked for while a GL context exists, and remade after a new context.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG (any channel count is widened to RGBA). Null with a message on failure.
    static std::shared_ptr<Texture> loadAsset(const std::filesystem::path& file, std::string& error);
    // One opaque white pixel: what an untextured material samples.
    static const std::shared_ptr<Texture>& white();

    int width() const { return width_; }
    int height() const { return height_; }
    // width * height * 4 bytes, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces the pixels (the GL copy is refreshed on next use).
    void setPixels(int width, int height, std::vector<uint8_t> rgba);

    // The GL texture name; 0 when no GL context exists (headless).
    unsigned glId() const;
    // What Dear ImGui's draw lists take for this texture (null when headless).
    ImTextureID imguiId() const { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(glId())); }

    // Called by the drawing system when it makes or drops its GL context: every GL name made
    // under an older context is forgotten (not deleted) from then on.
    static void contextChanged(bool available);
    static bool glAvailable() { return glAvailable_; }
    // Counts every upload of any texture's pixels: a count unchanged since it was last read
    // means every texture still holds the pixels it held then.
    static uint64_t uploads() { return uploads_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    mutable unsigned glId_ = 0;
    mutable uint64_t glGeneration_ = 0;  // the context generation glId_ belongs to
    mutable bool dirty_ = true;

    static inline bool glAvailable_ = false;
    static inline uint64_t generation_ = 1;
    static inline uint64_t uploads_ = 0;
};
