/*
 * Connects the canvas UI to the engine in two steps. One describes the UI component classes to the
 * type registry, pairing string names with member pointers; the other hands the engine the system
 * that lays out, hit-tests and paints those components, and starts font shaping.
 */
#include <memory>

#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "log/Log.h"
#include "render/Texture.h"
#include "scene/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/ButtonCallCodec.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextShaper.h"
#include "ui/UiDraw.h"
#include "ui/UiFonts.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

// Each string is separate from its member pointer, so renaming a C++ member leaves the registered
// name unchanged.
void registerUiTypes() {
    installUiOverlay();
    auto& reg = TypeRegistry::instance();
    // sortOrder ranks only canvases with no canvas above them; nested ones draw with their parent.
    reg.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("match", &Canvas::match)
        .field("sortOrder", &Canvas::sortOrder)
        .field("minUnits", &Canvas::minUnits);
    // The landscape values apply only with the flag set and width at least 1.2 times height: at
    // 1000 units tall, 1300 wide uses them, 1100 does not.
    reg.add<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("landscape", &UiRect::landscape)
        .field("landscapeAnchorMin", &UiRect::landscapeAnchorMin)
        .field("landscapeAnchorMax", &UiRect::landscapeAnchorMax)
        .field("landscapePivot", &UiRect::landscapePivot)
        .field("landscapePosition", &UiRect::landscapePosition)
        .field("landscapeSize", &UiRect::landscapeSize);
    reg.add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
    // With raycastTarget off, touches pass through the image unless an enabled control shares its
    // object.
    reg.add<Image>("Image")
        .field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget);
    // A slider that is not interactable still stops touches from reaching what lies beneath it.
    reg.add<Slider>("Slider")
        .field("value", &Slider::value)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("backgroundColor", &Slider::backgroundColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor);
    reg.add<Scrollbar>("Scrollbar")
        .field("value", &Scrollbar::value)
        .field("size", &Scrollbar::size)
        .field("interactable", &Scrollbar::interactable)
        .field("backgroundColor", &Scrollbar::backgroundColor)
        .field("handleColor", &Scrollbar::handleColor);
    // focusable limits only the keys, not touches. If several targets set firstFocus, the earliest
    // in drawing order wins.
    reg.add<Button>("Button")
        .field("target", &Button::target)
        .field("component", &Button::component)
        .field("operation", &Button::operation)
        .field("calls", &Button::calls)
        .field("hide", &Button::hide)
        .field("show", &Button::show)
        .field("interactable", &Button::interactable)
        .field("focusable", &Button::focusable)
        .field("firstFocus", &Button::firstFocus)
        .field("pressedTint", &Button::pressedTint);
}

// The engine takes ownership of the system here.
void installUi(Engine& engine, const AppOptions&) {
    engine.addSystem(std::make_unique<UiSystem>());
    UiFonts::startShaping();
}
