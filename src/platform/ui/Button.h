#pragma once
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class SceneObject;

// One operation a button calls: a public operation, by name, of a component (by type name;
// empty: the first component of the target that has the operation) on a scene object.
struct ButtonCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
};

// A pressable area over its object's rectangle (an Image on the same object usually shows it).
// A touch that begins and ends inside it presses it; the bound work runs between frames, in
// this order: the main operation, the extra calls, then hiding and showing objects.
class Button : public Component {
public:
    Ref<SceneObject> target;           // object holding the operation
    std::string component;             // its component's type name
    std::string operation;             // the operation's name
    std::vector<ButtonCall> calls;     // further operations, in order
    std::vector<Ref<SceneObject>> hide;  // objects hidden on press
    std::vector<Ref<SceneObject>> show;  // objects shown on press
    bool interactable = true;
    // The keys' focus may rest here (off for a button the run's own keys stand for, such as the
    // pause button, so the run's keys never move a ring onto it).
    bool focusable = true;
    // Where the focus starts on its panel (the panel's main button); else the first in reading order.
    bool firstFocus = false;
    Vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};  // the Image's tint while a finger holds the button

    void start() override;
    // Queues the bound work between frames. A hidden, disabled or non-interactable button does
    // nothing. False when nothing was queued.
    bool press();
    // A finger is on the button now (drawn with pressedTint).
    bool held() const { return held_; }
    void setHeld(bool h) { held_ = h; }

private:
    // The component of a call, or null with the reason in `why`.
    Component* resolve(const ButtonCall& call, std::string& why) const;
    bool held_ = false;
};
