#pragma once
#include <vector>

#include "input/KeyBindings.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// The settings' controls panel: each action of the run with its keys and pad buttons. Pressing
// an action's entry and then a key (or a pad button) binds it in place of that action's first
// key of the same kind; a key another action has is refused with a message; "Reset to
// defaults" brings the defaults back. Every change is written to the bindings' file at once.
class ControlsPanel : public Component {
public:
    std::vector<Ref<Text>> captions;  // left, right, jump, roll, pause
    Ref<Text> message;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void BindLeft() { wait(Action::Left); }
    void BindRight() { wait(Action::Right); }
    void BindJump() { wait(Action::Jump); }
    void BindRoll() { wait(Action::Roll); }
    void BindPause() { wait(Action::Pause); }
    void ResetControls();

    // Binds `k` to `a` in `b` as the panel does; "" when done, else what refused it.
    static std::string bind(KeyBindings& b, Action a, Key k);

private:
    void wait(Action a);
    void show();
    void say(const std::string& s);
    void save();
    int waiting_ = -1;  // the action whose key comes next
    int frames_ = 0;    // frames waited: the press that chose the entry is not the new key
};
