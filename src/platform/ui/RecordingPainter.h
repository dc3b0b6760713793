#pragma once
#include <string>
#include <vector>

#include "ui/UiPainter.h"

// One thing painted in a headless frame.
struct UiDrawCommand {
    enum class Kind { Image, Text, Circle };
    Kind kind = Kind::Image;
    Rect rect;                        // circles: the bounding square
    const Texture* texture = nullptr;
    Vec4 color{1.0f};
    ImageFill fill;
    std::string text;                 // as the game wrote it
    std::string shown;                // what the player's language shows for it
    float fontPx = 0.0f;
    float fittedPx = 0.0f;            // the size it is drawn at to fit its rectangle (shaped widths)
    float width = 0.0f;               // its shaped width at fittedPx (0: no fonts to measure with)
    int halign = 0;
    int valign = 0;
    const Component* source = nullptr;  // null outside any component
};

// Headless painting: keeps what a frame would have drawn so tests can read it.
class RecordingPainter : public UiPainter {
public:
    explicit RecordingPainter(Vec2 screen = Vec2(0.0f)) : screen_(screen) {}
    void reset(Vec2 screen) {
        screen_ = screen;
        commands_.clear();
    }
    Vec2 screenSize() const override { return screen_; }
    void image(const Rect& r, const std::shared_ptr<Texture>& texture, const Vec4& color, const ImageFill& fill) override;
    void text(const Rect& r, std::string_view s, float fontPx, const Vec4& color, int halign, int valign) override;
    void circle(Vec2 centre, float radius, const Vec4& color) override;
    const std::vector<UiDrawCommand>& commands() const { return commands_; }

private:
    Vec2 screen_;
    std::vector<UiDrawCommand> commands_;
};
