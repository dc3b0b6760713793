#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

// An RGBA8 image: a PNG under content/ (stb_image) or pixels made in code. The size is kept, so
// a headless run knows every texture's size; the GL texture is made the first time it is asked
// for while a GL context exists, and remade after a new context. Once a PNG's pixels are on the
// GPU the memory copy goes (the file is read again if they are asked for, or for a new context);
// pixels made in code stay.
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
    const std::vector<uint8_t>& pixels() const;
    // Whether the pixels are in memory now (not only on the GPU).
    bool pixelsInMemory() const { return !pixels_.empty(); }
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
    // Reads the PNG again when its pixels went after an upload; false (and logged once) when the
    // file no longer reads as the same image.
    bool reload() const;

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    std::filesystem::path file_;  // the PNG the pixels came from; empty for pixels made in code
    mutable bool reloadFailed_ = false;
    mutable unsigned glId_ = 0;
    mutable uint64_t glGeneration_ = 0;  // the context generation glId_ belongs to
    mutable bool dirty_ = true;

    static inline bool glAvailable_ = false;
    static inline uint64_t generation_ = 1;
    static inline uint64_t uploads_ = 0;
};
