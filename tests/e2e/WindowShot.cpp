/*
 * Decodes an image file to three bytes a pixel, whatever its own channels; a failed decode leaves
 * px empty, so callers check empty() before at().
 */
#include "WindowShot.h"

#include <stb/stb_image.h>

WindowShot WindowShot::load(const std::filesystem::path& file) {
    WindowShot s;
    s.file = file;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &s.width, &s.height, &channels, 3);
    if (!data) return s;
    s.px.assign(data, data + static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3);
    stbi_image_free(data);
    return s;
}

WindowShot::Colour WindowShot::at(int x, int y) const {
    // At width 540, pixel (2, 1) starts at byte (540 + 2) * 3 = 1626.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {px[i], px[i + 1], px[i + 2]};
}
