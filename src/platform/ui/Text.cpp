/*
 * Turns the alignment word into the painter's number and passes the label on. "left" and "right"
 * mean the start and end of reading, so they swap in a right-to-left language; an unknown word is
 * logged at start and swaps like "left".
 */
#include "ui/Text.h"

#include <fmt/format.h>

#include "lang/Lang.h"
#include "log/Log.h"
#include "scene/SceneObject.h"
#include "ui/UiPainter.h"

void Text::start() {
    if (alignment != "left" && alignment != "center" && alignment != "right")
        Log::errorOnce(object().path(), "alignment", fmt::format("Text on '{}': alignment '{}' is not left, center or right; drawn left", object().path(),
                              alignment));
}

int Text::horizontalAlignment() const {
    if (alignment == "center") return 1;
    // right to left, a label starts at the right of its place
    const bool rtl = Lang::rightToLeft();
    if (alignment == "right") return rtl ? 0 : 2;
    return rtl ? 2 : 0;
}

void Text::paint(UiPainter& p, const Rect& r, float scale) const {
    if (text.empty()) return;
    // fontSize times scale is the size in pixels; the final 1 centres the label vertically.
    p.text(r, text, static_cast<float>(fontSize) * scale, color, horizontalAlignment(), 1);
}
