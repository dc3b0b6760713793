/*
 * Stores one command per paint call, in call order, and draws nothing. Nothing is filtered out:
 * empty rectangles, clear colours and empty strings are recorded too. Text is also translated and,
 * with fonts loaded, measured by the shaper.
 */
#include "ui/RecordingPainter.h"

#include "lang/Lang.h"
#include "ui/TextShaper.h"
#include "ui/UiLayout.h"

void RecordingPainter::image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Image;
    c.rect = r;
    // A plain pointer, which does not keep the texture alive: it can be followed only while
    // another owner holds the texture.
    c.texture = texture.get();
    c.color = color;
    c.fill = fill;
    c.source = source;
    commands_.push_back(std::move(c));
}

void RecordingPainter::text(const Rect& r, std::string_view s, float fontPx, const Vec4& color, int halign, int valign) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = r;
    c.color = color;
    c.text = std::string(s);
    c.shown = Lang::text(s);
    c.fontPx = fontPx;
    c.fittedPx = fontPx;
    // Without fonts, fittedPx keeps the size asked for.
    if (TextShaper::loaded()) {
        const ShapedLine& line = TextShaper::shape(c.shown, Lang::rightToLeft());
        const float width = TextShaper::widthPx(line, fontPx);
        c.fittedPx = ui::fittedFontSize(fontPx, width, r.width);
        // Width scales with size: 200 px wide at size 20, fitted to size 10, is recorded as 100.
        c.width = width * c.fittedPx / fontPx;
    }
    c.halign = halign;
    c.valign = valign;
    c.source = source;
    commands_.push_back(std::move(c));
}

void RecordingPainter::circle(Vec2 centre, float radius, const Vec4& color) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Circle;
    c.rect = Rect{centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f};
    c.color = color;
    c.source = source;
    commands_.push_back(std::move(c));
}
