#include "ui/UiSystem.h"

#include <algorithm>

#include "app/Engine.h"
#include "input/Input.h"
#include "scene/SceneObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiLayout.h"
#include "ui/UiPainter.h"
#include "ui/UiRect.h"

namespace {

bool usableControl(Component& c) {
    if (!c.isActiveAndEnabled()) return false;
    if (auto* b = dynamic_cast<Button*>(&c)) return b->interactable;
    if (auto* s = dynamic_cast<Slider*>(&c)) return s->interactable;
    if (auto* s = dynamic_cast<Scrollbar*>(&c)) return s->interactable;
    return false;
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
             std::vector<UiSystem::Element>& out) {
    if (!obj.activeInHierarchy()) return;
    const Canvas* canvas = nullptr;
    const UiRect* rect = nullptr;
    for (const auto& c : obj.components()) {
        if (!canvas) canvas = dynamic_cast<const Canvas*>(c.get());
        if (!rect) rect = dynamic_cast<const UiRect*>(c.get());
    }
    LayoutBox box = parent;
    if (canvas) {
        layoutScale = canvas->scale();
        box = LayoutBox{Vec2(0.0f), screen / layoutScale};
    } else if (rect) {
        box = ui::layout(parent, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition, rect->sizeDelta);
    }
    out.push_back({&obj, ui::toScreen(box, layoutScale, screen.y), textScale});
    for (SceneObject* child : obj.transform().children()) collect(*child, box, layoutScale, textScale, screen, out);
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
    const Vec2 screen = Input::screenSize();
    for (const Canvas* c : canvases) {
        const float scale = c->scale();
        collect(c->object(), LayoutBox{Vec2(0.0f), screen / scale}, scale, scale, screen, out);
    }
    return out;
}

Component* UiSystem::hitControl(const std::vector<Element>& elements, Vec2 p) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.contains(p) || !blocksTouches(*it->object)) continue;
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
}

void UiSystem::draw() {
    recorder_.reset(Input::screenSize());
    if (!windowDraws_) paint(recorder_);
}

void UiSystem::paint(UiPainter& painter) {
    for (const Element& e : elements()) {
        const Button* button = e.object->getComponent<Button>();
        const Vec4 tint = button && button->held() ? button->pressedTint : Vec4(1.0f);
        // Pictures and bars first, so an object's own caption shows on top of them.
        for (const auto& c : e.object->components()) {
            if (!c->isActiveAndEnabled()) continue;
            painter.source = c.get();
            if (auto* img = dynamic_cast<const Image*>(c.get())) img->paint(painter, e.rect, tint);
            else if (auto* s = dynamic_cast<const Slider*>(c.get())) s->paint(painter, e.rect);
            else if (auto* b = dynamic_cast<const Scrollbar*>(c.get())) b->paint(painter, e.rect);
        }
        for (const auto& c : e.object->components()) {
            if (!c->isActiveAndEnabled()) continue;
            painter.source = c.get();
            if (auto* t = dynamic_cast<const Text*>(c.get())) t->paint(painter, e.rect, e.scale);
        }
    }
    if (Engine* engine = Engine::current()) {
        engine->forEachLive([&](Component& c) {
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
