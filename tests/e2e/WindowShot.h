#pragma once
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/GuiPainter.h"

// A screenshot read back from its PNG: RGB pixels from the top-left, and the questions the
// end-to-end tests ask of a region of it.
struct WindowShot {
    using Colour = std::array<int, 3>;
    int width = 0, height = 0;
    std::vector<unsigned char> px;  // RGB rows from the top
    std::filesystem::path file;

    static WindowShot load(const std::filesystem::path& file);
    bool empty() const { return px.empty(); }
    Colour at(int x, int y) const;
    // Pixels of a rectangle (window pixels) for which `test` holds.
    template <class F>
    int count(const Rect& r, F test) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.x + r.width)); ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
    // Pixels of a rectangle where `test` holds in this shot and not in the other, or the other
    // way round: how much of a label of that colour changed.
    template <class F>
    int changed(const WindowShot& other, const Rect& r, F test) const {
        if (other.width != width || other.height != height) return -1;
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.x + r.width)); ++x)
                if (test(at(x, y)) != test(other.at(x, y))) ++n;
        return n;
    }
};
