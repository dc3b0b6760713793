#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/Key.h"

// The run's actions and the keys and pad buttons bound to each. A keyboard key held repeats
// its action every frame (the run's windows limit it); a pad's button or stick acts once per
// press. The bindings live in a readable text file of their own in the data folder, one line
// an action ("left = A, Left, PadLeft, StickLeft"); a missing file means the defaults, and a
// damaged one the defaults with a log line.
enum class Action { Left, Right, Jump, Roll, Pause, Count };

class KeyBindings {
public:
    static constexpr size_t kActions = static_cast<size_t>(Action::Count);
    static constexpr std::string_view kFileName = "controls.txt";

    KeyBindings() { resetToDefaults(); }
    static const std::vector<Key>& defaults(Action a);
    void resetToDefaults();

    const std::vector<Key>& keys(Action a) const { return keys_[index(a)]; }
    // Puts `k` in place of the action's key number `slot` (or adds it past the end). A key that
    // another action has is refused: the message says which, and nothing changes. "" when done.
    std::string rebind(Action a, size_t slot, Key k);
    // The action whose keys hold `k`, if any.
    std::optional<Action> actionOf(Key k) const;

    // This frame, through Input: a held key or a freshly pressed pad button of the action.
    bool triggered(Action a) const;
    bool pressed(Action a) const;

    std::string toText() const;
    // The bindings a text holds; nullopt, with the line and the fault in `error`, when it is
    // damaged (an unknown action or key, a line without "=", a key bound twice, an action left out).
    static std::optional<KeyBindings> fromText(std::string_view text, std::string& error);
    // Reads the file (defaults when there is none; defaults and one log line when damaged).
    void load(const std::filesystem::path& file);
    bool save(const std::filesystem::path& file) const;

    static std::string_view actionName(Action a);
    static std::string_view keyName(Key k);
    static std::optional<Key> keyNamed(std::string_view name);
    static bool isPadKey(Key k) { return k >= Key::PadA; }

    // The bindings the game plays with.
    static KeyBindings& current() { return current_; }
    // Where current() is kept (set by load); empty before.
    static const std::filesystem::path& file() { return file_; }

private:
    static size_t index(Action a) { return static_cast<size_t>(a); }
    std::array<std::vector<Key>, kActions> keys_;
    static KeyBindings current_;
    static inline std::filesystem::path file_;
};
