#include "ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "app/Engine.h"
#include "input/Input.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiFocus.h"
#include "ui/UiLayout.h"
#include "ui/UiPainter.h"
#include "ui/UiRect.h"

namespace {

// What a component is among the parts the UI draws and lays out. Every component of one type
// record is of the same class, so the casts are made once per type and remembered (a cast on
// every component of every UI object at every frame cost a fifth of a headless frame).
enum UiKind : uint8_t {
    kCanvas = 1,
    kRect = 2,
    kImage = 4,
    kSlider = 8,
    kScrollbar = 16,
    kText = 32,
    kButton = 64,
};

uint8_t castKinds(const Component& c) {
    uint8_t k = 0;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const UiRect*>(&c)) k |= kRect;
    if (dynamic_cast<const Image*>(&c)) k |= kImage;
    if (dynamic_cast<const Slider*>(&c)) k |= kSlider;
    if (dynamic_cast<const Scrollbar*>(&c)) k |= kScrollbar;
    if (dynamic_cast<const Text*>(&c)) k |= kText;
    if (dynamic_cast<const Button*>(&c)) k |= kButton;
    return k;
}

uint8_t uiKinds(const Component& c) {
    static std::vector<uint8_t> known;  // by type index; kUnknown until a component of it is seen
    constexpr uint8_t kUnknown = 0x80;
    const uint32_t type = c.type().index;  // the record is set when the component is attached
    if (type >= known.size()) known.resize(type + 1, kUnknown);
    uint8_t& k = known[type];
    if (k == kUnknown) k = castKinds(c);
    return k;
}

// The first component of `obj` of that kind, as getComponent finds it.
template <class T>
const T* firstOf(const SceneObject& obj, uint8_t kind) {
    for (const auto& c : obj.components())
        if (uiKinds(*c) & kind) return static_cast<const T*>(c.get());
    return nullptr;
}

bool usableControl(Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<Button*>(&c)) return b->interactable;
    if (auto* s = dynamic_cast<Slider*>(&c)) return s->interactable;
    if (auto* s = dynamic_cast<Scrollbar*>(&c)) return s->interactable;
    return false;
}

// A control the keys' focus may rest on.
bool focusable(Component& c) {
    if (!usableControl(c)) return false;
    if (auto* b = dynamic_cast<Button*>(&c)) return b->focusable;
    return dynamic_cast<Slider*>(&c) != nullptr;
}

// While the ring shows, the panel is looked at this often for a panel that opened over it on
// its own (a revive offer, the results, an advert), so the focus never rests under a cover.
constexpr int kFocusCheckFrames = 10;

struct Nav {
    std::optional<ui::FocusMove> move;
    bool activate = false;
    bool any() const { return move.has_value() || activate; }
};

bool anyDown(std::initializer_list<Key> keys) {
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::getKeyDown(k); });
}

// This frame's focus keys: the arrows, W A S D, the pad's d-pad and stick, Tab (Shift+Tab
// back), and Enter, Space or the pad's A to press.
Nav readNav() {
    Nav n;
    using M = ui::FocusMove;
    if (anyDown({Key::Up, Key::W, Key::PadUp, Key::StickUp})) n.move = M::Up;
    else if (anyDown({Key::Down, Key::S, Key::PadDown, Key::StickDown})) n.move = M::Down;
    else if (anyDown({Key::Left, Key::A, Key::PadLeft, Key::StickLeft})) n.move = M::Left;
    else if (anyDown({Key::Right, Key::D, Key::PadRight, Key::StickRight})) n.move = M::Right;
    else if (Input::getKeyDown(Key::Tab)) n.move = Input::getKey(Key::Shift) ? M::Previous : M::Next;
    n.activate = anyDown({Key::Enter, Key::Space, Key::PadA});
    return n;
}

bool isControl(const Component& c) {
    return dynamic_cast<const Button*>(&c) || dynamic_cast<const Slider*>(&c) || dynamic_cast<const Scrollbar*>(&c);
}

// Whether a touch on this object stops there (a picture or a control) or passes through it.
bool blocksTouches(const SceneObject& obj) {
    for (const auto& c : obj.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
        if (isControl(*c)) return true;
    }
    return false;
}

// Every active object under a canvas with its screen rectangle, worked out from the top down:
// each object's box from its parent's (what UiRect::rectOf finds by walking up from each object
// in turn, for every object of every frame). A canvas, nested ones too, starts afresh over the
// whole screen at its own scale.
void collect(SceneObject& obj, const LayoutBox& parent, float layoutScale, float textScale, Vec2 screen,
             Vec2 canvasUnits, std::vector<UiSystem::Element>& out) {
    if (!obj.activeInHierarchy()) return;
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    uint8_t all = 0;
    for (const auto& c : obj.components()) {
        const uint8_t kinds = uiKinds(*c);
        all |= kinds;
        if (!canvas && (kinds & kCanvas)) canvas = static_cast<const Canvas*>(c.get());
        if (!rect && (kinds & kRect)) rect = static_cast<const UiRect*>(c.get());
    }
    LayoutBox box = parent;
    if (canvas) {
        layoutScale = canvas->scale();
        canvasUnits = screen / layoutScale;
        box = LayoutBox{Vec2(0.0f), canvasUnits};
    } else if (rect) {
        box = rect->box(parent, canvasUnits);
    }
    out.push_back({&obj, ui::toScreen(box, layoutScale, screen.y), textScale, all});
    for (SceneObject* child : obj.transform().children()) collect(*child, box, layoutScale, textScale, screen, canvasUnits, out);
}

}  // namespace

std::vector<UiSystem::Element> UiSystem::elements() const {
    std::vector<const Canvas*> canvases;
    for (const Canvas* canvas : Canvas::live()) {
        const SceneObject* parent = canvas->object().transform().parent();
        if (!parent || !Canvas::of(*parent)) canvases.push_back(canvas);  // nested ones draw with their parent
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Element> out;
    out.reserve(lastElements_);  // about as many as the last frame had: one allocation, not a dozen
    const Vec2 screen = Input::screenSize();
    for (const Canvas* c : canvases) {
        const float scale = c->scale();
        collect(c->object(), LayoutBox{Vec2(0.0f), screen / scale}, scale, scale, screen, screen / scale, out);
    }
    lastElements_ = out.size();
    return out;
}

Component* UiSystem::hitControl(const std::vector<Element>& elements, Vec2 p) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const Slider* slider = it->object->getComponent<Slider>();
        if (!(slider ? slider->touchRect(it->rect) : it->rect).contains(p) || !blocksTouches(*it->object)) continue;
        // The topmost thing under the finger takes the touch; a control on it or above it
        // (a caption's button) handles it.
        for (SceneObject* o = it->object; o; o = o->transform().parent()) {
            for (const auto& c : o->components())
                if (isControl(*c)) return usableControl(*c) ? c.get() : nullptr;
            if (o->getComponent<Canvas>()) break;
        }
        return nullptr;
    }
    return nullptr;
}

void UiSystem::drag(Component& control, Vec2 p) const {
    const Rect r = UiRect::rectOf(control.object());
    if (auto* s = dynamic_cast<Slider*>(&control)) s->dragTo(p.x, r);
    else if (auto* b = dynamic_cast<Scrollbar*>(&control)) b->dragTo(p.x, r);
}

void UiSystem::beginFrame() {
    for (auto& b : held_)
        if (Button* button = b.get()) button->setHeld(false);
    held_.clear();

    std::vector<Element> all;  // made at the first new touch: most frames have none
    bool listed = false;
    const float height = Input::screenSize().y;
    for (const Touch& t : Input::touches()) {
        const Vec2 p{t.position.x, height - t.position.y};  // touches are y up, the canvas is drawn y down
        if (t.phase == TouchPhase::Began) {
            captured_.erase(t.fingerId);
            if (!listed) {
                all = elements();
                listed = true;
            }
            if (Component* c = hitControl(all, p)) {
                captured_[t.fingerId] = c;
                drag(*c, p);
            }
        }
        auto it = captured_.find(t.fingerId);
        if (it == captured_.end()) continue;
        Component* control = it->second.get();
        if (!control || !usableControl(*control) || t.phase == TouchPhase::Canceled) {
            captured_.erase(it);
            continue;
        }
        auto* button = dynamic_cast<Button*>(control);
        const bool inside = UiRect::rectOf(control->object()).contains(p);
        if (t.phase == TouchPhase::Moved) drag(*control, p);
        if (t.phase == TouchPhase::Ended) {
            if (button && inside) button->press();
            captured_.erase(it);
        } else if (button && inside) {
            button->setHeld(true);
            held_.emplace_back(button);
        }
    }
    // Fingers that are gone without a record (the input was reset) release their controls.
    std::erase_if(captured_, [](const auto& entry) {
        const auto& ts = Input::touches();
        return std::none_of(ts.begin(), ts.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });
    steerFocus(listed || Input::pointerMoved());
}

std::vector<UiSystem::FocusTarget> UiSystem::focusTargets(const std::vector<Element>& elements) const {
    std::vector<FocusTarget> out;
    for (const Element& e : elements) {
        if (!(e.kinds & (kButton | kSlider)) || e.rect.width <= 0.0f || e.rect.height <= 0.0f) continue;
        Component* control = nullptr;
        for (const auto& c : e.object->components())
            if (isControl(*c)) {
                control = c.get();
                break;
            }
        if (!control || !focusable(*control)) continue;
        const Vec2 centre{e.rect.x + e.rect.width * 0.5f, e.rect.y + e.rect.height * 0.5f};
        if (hitControl(elements, centre) == control) out.push_back({control, e.rect});
    }
    return out;
}

void UiSystem::steerFocus(bool pointerUsed) {
    if (pointerUsed) focusShown_ = false;
    const Nav nav = readNav();
    if (!nav.any()) {
        if (!focusShown_) return;
        Component* current = focused_.get();
        // The focused control's panel closed: find the one that opened at once; else now and then.
        const bool closed = current && !focusable(*current);
        if (!closed && ++framesSinceFocusCheck_ < kFocusCheckFrames) return;
    }
    framesSinceFocusCheck_ = 0;
    const std::vector<FocusTarget> targets = focusTargets(elements());
    std::vector<Rect> rects;
    int at = -1;
    for (const FocusTarget& t : targets) {
        if (t.control == focused_.get()) at = static_cast<int>(rects.size());
        rects.push_back(t.rect);
    }
    if (at < 0) {
        // The first key shows where the focus starts; the next one moves or presses.
        focused_ = Ref<Component>();
        if (!targets.empty()) {
            int first = ui::readingOrder(rects).front();
            for (size_t i = 0; i < targets.size(); ++i)
                if (auto* b = dynamic_cast<Button*>(targets[i].control); b && b->firstFocus) {
                    first = static_cast<int>(i);
                    break;
                }
            focused_ = targets[static_cast<size_t>(first)].control;
        }
        if (nav.any()) focusShown_ = true;
        return;
    }
    if (!nav.any()) return;
    if (!focusShown_) {  // hidden by the mouse: the key shows it where it was
        focusShown_ = true;
        return;
    }
    Component* control = targets[static_cast<size_t>(at)].control;
    if (nav.activate) {
        if (auto* b = dynamic_cast<Button*>(control)) b->press();
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(control);
        slider && (nav.move == ui::FocusMove::Left || nav.move == ui::FocusMove::Right)) {
        slider->nudge(nav.move == ui::FocusMove::Right);
        return;
    }
    focused_ = targets[static_cast<size_t>(ui::focusNeighbour(rects, at, *nav.move))].control;
}

namespace {
// Keeps nothing of what it is given: the onGui hooks of a headless frame that nobody looks at.
class UnseenPainter : public UiPainter {
public:
    explicit UnseenPainter(Vec2 screen) : screen_(screen) {}
    Vec2 screenSize() const override { return screen_; }
    void image(const Rect&, const std::shared_ptr<Texture>&, const Vec4&, const ImageFill&) override {}
    void text(const Rect&, std::string_view, float, const Vec4&, int, int) override {}
    void circle(Vec2, float, const Vec4&) override {}

private:
    Vec2 screen_;
};
}  // namespace

void UiSystem::draw() {
    recorder_.reset(Input::screenSize());
    if (windowDraws_) return;
    if (recording_) {
        paint(recorder_);
        return;
    }
    // Nobody looks at a headless canvas; the onGui hooks still run, as they may act (the loading
    // screen starts its load from its first one).
    UnseenPainter unseen(Input::screenSize());
    paintHooks(unseen);
}

void UiSystem::paint(UiPainter& painter) {
    paintCanvases(painter);
    paintHooks(painter);
}

void UiSystem::paintCanvases(UiPainter& painter) {
    const SceneObject* ringOn = focusShown_ && focused_.get() ? &focused_.get()->object() : nullptr;
    std::optional<Rect> ring;
    for (const Element& e : elements()) {
        if (e.object == ringOn) ring = e.rect;
        // Most objects of a canvas only lay out their children: nothing of theirs is drawn.
        if (!(e.kinds & (kImage | kSlider | kScrollbar | kText))) continue;
        const Button* button = (e.kinds & kButton) ? firstOf<Button>(*e.object, kButton) : nullptr;
        const Vec4 tint = button && button->held() ? button->pressedTint : Vec4(1.0f);
        // Pictures and bars first, so an object's own caption shows on top of them.
        bool texts = false;
        for (const auto& c : e.object->components()) {
            if (!c->isActiveAndEnabled()) continue;
            const uint8_t kinds = uiKinds(*c);
            texts = texts || (kinds & kText);
            if (!(kinds & (kImage | kSlider | kScrollbar))) continue;
            painter.source = c.get();
            if (kinds & kImage) static_cast<const Image*>(c.get())->paint(painter, e.rect, tint);
            else if (kinds & kSlider) static_cast<const Slider*>(c.get())->paint(painter, e.rect);
            else static_cast<const Scrollbar*>(c.get())->paint(painter, e.rect);
        }
        if (!texts) continue;
        for (const auto& c : e.object->components()) {
            if (!c->isActiveAndEnabled() || !(uiKinds(*c) & kText)) continue;
            painter.source = c.get();
            static_cast<const Text*>(c.get())->paint(painter, e.rect, e.scale);
        }
    }
    if (ring) {
        // A light band with a dark edge, outside the control, reads on the gold buttons and on the street.
        const Rect& r = *ring;
        const float t = std::clamp(std::min(r.width, r.height) * 0.08f, 3.0f, 8.0f);
        auto frame = [&](float out, float width, const Vec4& colour) {
            const Rect o{r.x - out, r.y - out, r.width + 2 * out, r.height + 2 * out};
            painter.image({o.x, o.y, o.width, width}, nullptr, colour, ImageFill{});
            painter.image({o.x, o.y + o.height - width, o.width, width}, nullptr, colour, ImageFill{});
            painter.image({o.x, o.y, width, o.height}, nullptr, colour, ImageFill{});
            painter.image({o.x + o.width - width, o.y, width, o.height}, nullptr, colour, ImageFill{});
        };
        painter.source = focused_.get();
        frame(t * 1.5f + 2.0f, t + 2.0f, Vec4(0.12f, 0.07f, 0.02f, 0.9f));
        frame(t * 1.5f, t, Vec4(1.0f, 0.96f, 0.7f, 1.0f));
    }
    painter.source = nullptr;
}

void UiSystem::paintHooks(UiPainter& painter) {
    if (Engine* engine = Engine::current()) {
        engine->forEachLiveWith(kHookGui, [&](Component& c) {
            painter.source = &c;
            Engine::guarded(c, "onGui", [&] { c.onGui(painter); });
        });
    }
    painter.source = nullptr;
}

bool UiSystem::pressButton(SceneObject& obj) {
    Button* b = obj.getComponent<Button>();
    return b && b->press();
}
