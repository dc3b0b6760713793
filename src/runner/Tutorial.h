#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/MoveGate.h"
#include "runner/LaneAhead.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class Controller;
class Image;
class Text;
class Texture;

// The first run's tutorial, on the run screen. Three prompts in turn, each when the street asks
// for its move in the hero's lane: change lane (something in the way, a free lane beside), jump
// (crates, sacks, a cart without a ramp), roll (a carpet). As the obstacle comes near the run
// slows down and waits, a little short of it, until the player makes that move; the other moves
// are held back meanwhile (the prompt shakes). Then the run comes back to speed. Skip ends the
// tutorial; once it is done or skipped no run teaches again (TutorialProgress) until the settings
// ask for it. Only a player's own session teaches: never a seeded, a bot's, a replay's, a daily
// or a headless run.
//
// The prompt names the gesture on a touch screen, the keys on a keyboard (from the bindings) and
// the pad's buttons, by the device the player used last in the run.
class Tutorial : public Component {
public:
    enum class Prompt { None = -1, Sideways = 0, Jump = 1, Roll = 2 };
    enum class Device { Touch, Keys, Pad };
    enum class Phase { Off, Watching, Waiting, Resuming };

    // ---- settings (from the scene) ----
    Ref<SceneObject> panel;          // the prompt's box, shown while a prompt waits
    Ref<Text> caption;               // what to do: "Swipe up", "Press W"
    Ref<Text> purpose;               // what for: "to jump"
    Ref<SceneObject> gesture;        // the swipe's picture: the arrow and the finger on it
    Ref<Image> arrow;
    Ref<SceneObject> finger;
    std::shared_ptr<Texture> arrowSideways;
    std::shared_ptr<Texture> arrowUp;
    std::shared_ptr<Texture> arrowDown;
    Ref<SceneObject> keys;           // the keys' picture: one or two key caps
    Ref<SceneObject> cap1;
    Ref<SceneObject> cap2;
    Ref<Text> cap1Label;
    Ref<Text> cap2Label;

    void start() override;
    void update() override;
    void onDisable() override;

    void Skip();  // the prompt's Skip button
    // Shows the box of prompt `p` as the player's current device has it, without a street to
    // wait on (pictures of the box in each language); None hides it.
    void preview(Prompt p);

    // What a test or a screenshot reads.
    Phase phase() const { return phase_; }
    Prompt prompt() const { return phase_ == Phase::Waiting ? prompt_ : Prompt::None; }
    // The prompt to come next (or showing); None once the tutorial is over.
    Prompt nextPrompt() const;
    int movesHeldBack() const { return heldBack_; }
    uint8_t allowedMoves() const { return allowed_; }
    const std::string& captionText() const;
    static Device device() { return device_; }
    static void setDevice(Device d) { device_ = d; }

    // How far short of the obstacle the run waits for each move at a speed (world units from
    // the lane's rays' start), and how far before that it begins to slow.
    static float stopDistance(Prompt p, float speed);
    static constexpr float kSlowing = 9.0f;
    static constexpr float kLookAhead = 20.0f;
    static constexpr float kResumeSeconds = 0.35f;  // of the wall clock, back to full speed

private:
    bool calm() const;
    bool begin();                 // the street asks for the next prompt's move: show it
    void waitFor();               // a prompt shows: slow down, watch for the move
    bool moveMade() const;
    void endPrompt(bool met);
    void stopTeaching();          // for this run: the scale and the moves as they always are
    void show(bool on);
    void noteDevice();
    void describe();              // the caption and the picture for the device
    void animate(float realDt);
    int lane() const;
    // The lane changes (MoveGate bits) into a neighbour lane that asks no move from `fromZ` to `toZ`.
    uint8_t freeSides(float fromZ, float toZ, bool beside) const;

    Controller* hero_ = nullptr;
    Phase phase_ = Phase::Off;
    Prompt prompt_ = Prompt::None;
    uint8_t allowed_ = MoveGate::All;  // the moves the prompt lets through
    float swAtStart_ = 0.0f;
    float clock_ = 0.0f;               // wall-clock seconds of the prompt, for its picture
    float shake_ = 0.0f;               // wall-clock seconds left of the shake after a wrong move
    float panelX_ = 0.0f;
    int heldBack_ = 0;
    bool forgotten_ = false;
    Device described_ = Device::Touch;
    std::string text_;
    static inline Device device_ = Device::Keys;
};
