#include "ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {
namespace {

Vec2 centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

bool sameRow(const Rect& a, const Rect& b) {
    return std::abs(centre(a).y - centre(b).y) < 0.5f * std::min(a.height, b.height);
}

}  // namespace

std::vector<int> readingOrder(const std::vector<Rect>& rects) {
    std::vector<int> byTop(rects.size());
    for (size_t i = 0; i < rects.size(); ++i) byTop[i] = static_cast<int>(i);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return centre(rects[a]).y < centre(rects[b]).y; });
    std::vector<int> out;
    out.reserve(rects.size());
    for (size_t start = 0; start < byTop.size();) {
        size_t end = start + 1;
        while (end < byTop.size() && sameRow(rects[byTop[start]], rects[byTop[end]])) ++end;
        std::stable_sort(byTop.begin() + static_cast<long>(start), byTop.begin() + static_cast<long>(end),
                         [&](int a, int b) { return centre(rects[a]).x < centre(rects[b]).x; });
        out.insert(out.end(), byTop.begin() + static_cast<long>(start), byTop.begin() + static_cast<long>(end));
        start = end;
    }
    return out;
}

int focusNeighbour(const std::vector<Rect>& rects, int from, FocusMove move) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return from;
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const std::vector<int> order = readingOrder(rects);
        const auto at = std::find(order.begin(), order.end(), from) - order.begin();
        const long n = static_cast<long>(order.size());
        return order[static_cast<size_t>((at + (move == FocusMove::Next ? 1 : n - 1)) % n)];
    }
    // The direction as a unit step, y down.
    const Vec2 dir = move == FocusMove::Up ? Vec2(0, -1) : move == FocusMove::Down ? Vec2(0, 1)
                   : move == FocusMove::Left ? Vec2(-1, 0) : Vec2(1, 0);
    const Vec2 c = centre(rects[from]);
    int best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t j = 0; j < rects.size(); ++j) {
        if (static_cast<int>(j) == from) continue;
        const Vec2 d = centre(rects[j]) - c;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.0f) continue;  // not that way
        // Nor one that reaches no further that way than this one (a wide title above a column).
        const Rect& o = rects[j];
        const Rect& f = rects[from];
        const bool further = move == FocusMove::Up     ? o.y < f.y
                           : move == FocusMove::Down   ? o.y + o.height > f.y + f.height
                           : move == FocusMove::Left   ? o.x < f.x
                                                       : o.x + o.width > f.x + f.width;
        if (!further) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Controls in the beam (spanning some of this one's side) come first, nearest that
        // way; a wide slider under a button at its end is in it. The others only where the
        // beam is empty, straight lines counting over diagonal ones.
        const bool vertical = dir.x == 0.0f;
        const float lo = vertical ? std::max(o.x, f.x) : std::max(o.y, f.y);
        const float hi = vertical ? std::min(o.x + o.width, f.x + f.width) : std::min(o.y + o.height, f.y + f.height);
        const bool inBeam = hi > lo;
        const float score = inBeam ? along + 0.25f * across : 1.0e6f + along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(j);
        }
    }
    return best;
}

}  // namespace ui
