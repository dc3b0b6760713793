/*
 * Decodes a PNG or takes pixels made in code, and turns them into a mipmapped GL texture on first
 * use. Every pixel source ends in setPixels, which marks the texture dirty; glId does the GL work
 * later, so textures can be built before a context exists. For a PNG the memory copy is freed
 * after the upload, and reload decodes the file again when pixels or glId needs it. A static
 * generation count, raised by contextChanged, tells each texture whether its GL name still belongs
 * to the current context.
 */
#include "render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <limits>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include "log/Log.h"
#include "scene/ContentFile.h"

namespace {
// A PNG's pixels, widened to RGBA.
bool decodePng(const std::filesystem::path& file, int& w, int& h, std::vector<uint8_t>& rgba, std::string& error) {
    std::string bytes, why;
    if (ContentFile::read(file, bytes, why) != ContentFile::Read::ok) {
        error = file.string() + ": cannot read the image (" + why + ")";
        return false;
    }
    // stb_image takes the length as an int, so a larger file is refused before the cast below
    // could wrap.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = file.string() + ": the image file is too large";
        return false;
    }
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = file.string() + ": not a readable image (" + (reason ? reason : "unknown reason") + ")";
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

// Every mip level, each a box-filtered half of the one above, made here rather than by
// glGenerateMipmap: a software rasteriser (llvmpipe) generates mipmaps by drawing, and the
// first call compiles its blit shaders, over 100 ms of the first frame.
void uploadWithMipmaps(int width, int height, const std::vector<uint8_t>& rgba) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.empty() ? nullptr : rgba.data());
    int level = 0;
    std::vector<uint8_t> above = rgba, below;
    // Sides halve rounding down but stay at least 1: 5 x 2 gives 2 x 1, then 1 x 1, so level ends
    // at 2. With no pixels the loop is skipped and level stays 0.
    while ((width > 1 || height > 1) && !rgba.empty()) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        // As GL does it: colour and alpha filtered alike, no weighting by alpha.
        stbir_resize_uint8_generic(above.data(), width, height, width * 4, below.data(), w, h, w * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        width = w;
        height = h;
    }
    // The mipmapping filter needs a complete chain, so GL is told which level is the last one
    // made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) { setPixels(width, height, std::move(rgba)); }

Texture::~Texture() {
    // A name from an older context may belong to another object in the current one, so it is left
    // alone.
    if (glId_ && glAvailable_ && glGeneration_ == generation_) {
        const GLuint id = glId_;
        glDeleteTextures(1, &id);
    }
}

std::shared_ptr<Texture> Texture::loadAsset(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodePng(file, w, h, rgba, error)) return nullptr;
    auto t = std::make_shared<Texture>(w, h, std::move(rgba));
    // Set after construction, because the constructor goes through setPixels, which clears file_.
    t->file_ = file;
    return t;
}

bool Texture::reload() const {
    // Nothing to read: the pixels are still here, were made in code, or the image is empty.
    if (!pixels_.empty() || file_.empty() || width_ == 0 || height_ == 0) return true;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (decodePng(file_, w, h, rgba, error) && w == width_ && h == height_) {
        pixels_ = std::move(rgba);
        return true;
    }
    // An empty error means the decode worked but the size differed. The flag silences only the
    // log; later calls still try the file.
    if (!reloadFailed_) Log::line(error.empty() ? file_.string() + ": the image changed size since it was loaded; not drawn again" : error);
    reloadFailed_ = true;
    return false;
}

const std::vector<uint8_t>& Texture::pixels() const {
    // Pixels read back stay until the next upload frees them, which also empties the vector behind
    // the returned reference.
    reload();
    return pixels_;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const auto t = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
    return t;
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The upload reads width * height * 4 bytes through a bare pointer, so the size must match
    // exactly; 0 x 0 with no bytes passes.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("texture pixels must be width * height * 4 bytes");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    file_.clear();
    dirty_ = true;
}

unsigned Texture::glId() const {
    if (!glAvailable_) return 0;
    // Also taken on the first call, as glGeneration_ starts at 0 and generation_ at 1.
    if (glGeneration_ != generation_) {
        glId_ = 0;  // made under a context that is gone
        glGeneration_ = generation_;
        dirty_ = true;
    }
    // A dirty texture that has a name keeps it and gets new contents.
    if (!dirty_ && glId_) return glId_;
    if (!glId_) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glId_ = id;
    }
    // The caller may be in the middle of drawing, so its binding is put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, glId_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Must come before the upload: under a new context a PNG's pixels were already freed by the
    // earlier one.
    reload();
    uploadWithMipmaps(width_, height_, pixels_);
    ++uploads_;
    // The GPU has its own copy; the PNG reads again if the pixels are ever needed.
    if (!file_.empty()) std::vector<uint8_t>().swap(pixels_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    dirty_ = false;
    return glId_;
}

void Texture::contextChanged(bool available) {
    glAvailable_ = available;
    // Raised on a drop too, so names made before it stay outdated once a context is available
    // again.
    ++generation_;
}
