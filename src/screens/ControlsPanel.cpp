/*
 * Lets the player give a run action another key and shows the current bindings. wait notes the
 * action, update takes the next key pressed and hands it to bind, and the outcome goes to the
 * message line. An accepted change is saved at once, and the captions are redrawn either way.
 */
#include "screens/ControlsPanel.h"

#include <fmt/format.h>

#include "input/Input.h"
#include "lang/Lang.h"
#include "ui/Text.h"

namespace {

// The keys that work the menus themselves are not bound to the run's actions.
bool menuKey(Key k) { return k == Key::Enter || k == Key::Tab || k == Key::Shift; }

std::string keysText(const std::vector<Key>& keys) {
    std::string s;
    // each key's name is looked up on its own when the caption is drawn
    for (Key k : keys) s = s.empty() ? std::string(KeyBindings::keyName(k)) : Lang::compose("{}, {}", {s, KeyBindings::keyName(k)});
    return s;
}

}  // namespace

// Replaces the first key of the same kind, keyboard or pad, so the other kind keeps its binding.
// With two keyboard keys and then a pad key, a new pad key takes slot 2; with no pad key the slot
// is the list's size. An empty result means success, other text is the refusal to show.
std::string ControlsPanel::bind(KeyBindings& b, Action a, Key k) {
    if (menuKey(k)) return Lang::compose(N_("{} stays with the menus"), {KeyBindings::keyName(k)});
    const auto& list = b.keys(a);
    size_t slot = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (KeyBindings::isPadKey(list[i]) == KeyBindings::isPadKey(k)) {
            slot = i;
            break;
        }
    return b.rebind(a, slot, k);
}

void ControlsPanel::onEnable() {
    waiting_ = -1;
    say("");
    show();
}

void ControlsPanel::onDisable() { waiting_ = -1; }

void ControlsPanel::wait(Action a) {
    waiting_ = static_cast<int>(a);
    frames_ = 0;
    say(Lang::compose(N_("Press a key or a pad button for {}"), {KeyBindings::actionName(a)}));
}

void ControlsPanel::update() {
    // The first update after wait only counts, so the press that started the wait is not taken as
    // its answer.
    if (waiting_ < 0 || ++frames_ < 2) return;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        if (!Input::getKeyDown(k) || k == Key::Escape) continue;
        const auto a = static_cast<Action>(waiting_);
        waiting_ = -1;
        const std::string refused = bind(KeyBindings::current(), a, k);
        if (refused.empty()) {
            save();
            say(Lang::compose(N_("{} is now {}"), {KeyBindings::keyName(k), KeyBindings::actionName(a)}));
        } else {
            say(refused);
        }
        show();
        return;
    }
}

void ControlsPanel::ResetControls() {
    waiting_ = -1;
    KeyBindings::current().resetToDefaults();
    save();
    say(N_("The default controls are back"));
    show();
}

void ControlsPanel::save() {
    if (!KeyBindings::file().empty()) KeyBindings::current().save(KeyBindings::file());
}

void ControlsPanel::show() {
    // A caption's place in the list is its action's number, so their order must follow Action.
    for (size_t i = 0; i < captions.size() && i < KeyBindings::kActions; ++i)
        if (Text* t = captions[i].get()) t->text = keysText(KeyBindings::current().keys(static_cast<Action>(i)));
}

void ControlsPanel::say(const std::string& s) {
    if (Text* t = message.get()) t->text = s;
}
