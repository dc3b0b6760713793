#include "ui/Image.h"

#include <fmt/format.h>

#include "lang/Lang.h"
#include "log/Log.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"

void Image::start() {
    if (fillMethod != "none" && fillMethod != "horizontal" && fillMethod != "radial")
        Log::errorOnce(object().path(), "fillMethod", fmt::format("Image on '{}': fillMethod '{}' is not none, horizontal or radial; drawn whole",
                              object().path(), fillMethod));
}

FillMethod Image::method() const {
    if (fillMethod == "horizontal") return FillMethod::Horizontal;
    if (fillMethod == "radial") return FillMethod::Radial;
    return FillMethod::None;
}

void Image::paint(UiPainter& p, const Rect& r, const Vec4& tint) const {
    // A bar filling from one side fills from the other in a right-to-left language; a ring's
    // sweep is a clock's and keeps its way round.
    const FillMethod m = method();
    const int origin = m == FillMethod::Horizontal && Lang::rightToLeft() ? (fillOrigin == 1 ? 0 : 1) : fillOrigin;
    p.image(r, sprite, color * tint, ImageFill{m, fillAmount, origin, fillClockwise});
}
