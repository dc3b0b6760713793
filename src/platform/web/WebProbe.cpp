// What the browser page can read of the running game, for its tests and tools: the scene's
// name, the UI's rectangles and an object's place. Read-only; the browser build only.
#ifdef __EMSCRIPTEN__

#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/Engine.h"
#include "lang/Lang.h"
#include "render/RenderSystem.h"
#include "scene/SceneObject.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/TextShaper.h"
#include "ui/UiSystem.h"

namespace {
const char* keep(std::string text) {
    static std::string last;
    last = std::move(text);
    return last.c_str();
}
}  // namespace

extern "C" {

// {"scene": name, "language": code, "ui": [{"path", "x", "y", "w", "h", "text"?, "button"?}, ...]}
// of the frame last laid out, in drawing order (last on top), in the canvas's CSS pixels: a
// label's (source) text, and for a button whether it can be pressed now.
EMSCRIPTEN_KEEPALIVE const char* bd_probe_ui() {
    nlohmann::json out = {{"scene", ""}, {"language", Lang::current()}, {"ui", nlohmann::json::array()}};
    Engine* engine = Engine::current();
    if (!engine) return keep(out.dump());
    out["scene"] = engine->scene().name();
    if (auto* ui = engine->system<UiSystem>()) {
        for (const UiSystem::Element& e : ui->elements()) {
            nlohmann::json el = {{"path", e.object->path()}, {"x", e.rect.x}, {"y", e.rect.y}, {"w", e.rect.width}, {"h", e.rect.height}};
            if (const auto* text = e.object->getComponent<Text>()) el["text"] = text->text;
            if (const auto* button = e.object->getComponent<Button>()) el["button"] = button->interactable && button->enabled();
            out["ui"].push_back(std::move(el));
        }
    }
    return keep(out.dump());
}

// The benchmarks' empty frame: from now on each animation frame only clears the canvas and
// shows it (as the desktop's empty frame does), the game stopped. For measuring only.
EMSCRIPTEN_KEEPALIVE void bd_bench_empty_frames() {
    emscripten_cancel_main_loop();
    emscripten_set_main_loop(
        [] {
            if (Engine* engine = Engine::current())
                if (auto* render = engine->system<RenderSystem>()) render->drawClearOnly();
        },
        0, 0);
}

// {"active", "position": [x, y, z]} of the object at `path` in the scene, or null.
EMSCRIPTEN_KEEPALIVE const char* bd_probe_object(const char* path) {
    Engine* engine = Engine::current();
    SceneObject* obj = engine && path ? engine->find(path) : nullptr;
    if (!obj) return keep("null");
    const Vec3 p = obj->transform().position();
    return keep(nlohmann::json{{"active", obj->activeInHierarchy()}, {"position", {p.x, p.y, p.z}}}.dump());
}

// How a line of text is laid out for drawing: {"shaped": whether the shaper is loaded, "glyphs":
// [{"arabic": glyph id} or {"char": code point}, with its "cluster"], left to right on screen}.
// Worked out afresh, not kept (the labels' own lines stay as they are).
EMSCRIPTEN_KEEPALIVE const char* bd_probe_shape(const char* utf8, int rightToLeft) {
    nlohmann::json glyphs = nlohmann::json::array();
    const ShapedLine line = TextShaper::layout(utf8 ? utf8 : "", rightToLeft != 0);
    for (const ShapedGlyph& g : line.glyphs) {
        nlohmann::json one = {{"cluster", g.cluster}};
        if (g.key >= TextShaper::kArabicGlyphs) one["arabic"] = g.key - TextShaper::kArabicGlyphs;
        else one["char"] = g.key;
        glyphs.push_back(std::move(one));
    }
    return keep(nlohmann::json{{"shaped", TextShaper::loaded()}, {"glyphs", std::move(glyphs)}}.dump());
}
}

#endif  // __EMSCRIPTEN__
