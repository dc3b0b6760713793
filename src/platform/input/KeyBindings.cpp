/*
 * Holds which keys trigger each of the run's actions and answers, from Input's current frame,
 * whether an action is on. rebind() changes the lists in memory; toText() and save() write them
 * out, one line an action, and load() reads a file through fromText(), falling back to the
 * defaults. Names and key lists are arrays indexed by enum value, so their order must follow
 * Action and Key.
 */
#include "input/KeyBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "input/Input.h"
#include "lang/Lang.h"
#include "log/Log.h"

// Built at program start; its constructor reaches defaults(), whose table is a local static made
// on first use, so the order of other statics does not matter.
KeyBindings KeyBindings::current_;

namespace {

// Kept in controls.txt as they are, and shown in the player's language (N_ marks them for the
// catalogues).
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    N_("A"),  N_("D"),    N_("W"),     N_("S"),        N_("Left"),   N_("Right"),   N_("Up"),      N_("Down"),      N_("Space"),     N_("Escape"), N_("Tab"),  N_("Enter"),
    N_("Shift"), N_("PadA"), N_("PadB"), N_("PadStart"), N_("PadUp"), N_("PadDown"), N_("PadLeft"), N_("PadRight"), N_("StickUp"), N_("StickDown"),
    N_("StickLeft"), N_("StickRight")};
constexpr std::array<std::string_view, KeyBindings::kActions> kActionNames{N_("left"), N_("right"), N_("jump"), N_("roll"), N_("pause")};

// The result is a view into `s`. '\r' counts as blank because load() reads in binary, where a CRLF
// line keeps its '\r' after getline.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

const std::vector<Key>& KeyBindings::defaults(Action a) {
    static const std::array<std::vector<Key>, kActions> all{
        std::vector<Key>{Key::A, Key::Left, Key::PadLeft, Key::StickLeft},
        std::vector<Key>{Key::D, Key::Right, Key::PadRight, Key::StickRight},
        std::vector<Key>{Key::W, Key::Up, Key::PadUp, Key::StickUp, Key::PadA},
        std::vector<Key>{Key::S, Key::Down, Key::PadDown, Key::StickDown, Key::PadB},
        std::vector<Key>{Key::Escape, Key::PadStart},
    };
    return all[index(a)];
}

void KeyBindings::resetToDefaults() {
    for (size_t i = 0; i < kActions; ++i) keys_[i] = defaults(static_cast<Action>(i));
}

std::optional<Action> KeyBindings::actionOf(Key k) const {
    for (size_t i = 0; i < kActions; ++i)
        if (std::find(keys_[i].begin(), keys_[i].end(), k) != keys_[i].end()) return static_cast<Action>(i);
    return std::nullopt;
}

// With left at its defaults (A, Left, PadLeft, StickLeft), slot 1 and Space replace Left; slot 9
// adds Space as a fifth key. D is refused while right has it. Refusals return before the list is
// touched.
std::string KeyBindings::rebind(Action a, size_t slot, Key k) {
    if (k == Key::Count) return N_("That key cannot be bound");
    auto& list = keys_[index(a)];
    if (auto other = actionOf(k)) {
        if (*other != a) return Lang::compose(N_("{} is already {}"), {keyName(k), actionName(*other)});
        // The key already sits in this very slot, which counts as done; from another slot it is
        // refused, so the action does not list it twice.
        if (slot < list.size() && list[slot] == k) return "";
        return Lang::compose(N_("{} is already {}"), {keyName(k), actionName(a)});
    }
    if (slot < list.size()) list[slot] = k;
    else list.push_back(k);
    return "";
}

// Pad keys, which fill the end of Key from PadA on, count only in the frame they go down; keyboard
// keys count for as long as they are held.
bool KeyBindings::triggered(Action a) const {
    for (Key k : keys(a))
        if (isPadKey(k) ? Input::getKeyDown(k) : Input::getKey(k)) return true;
    return false;
}

bool KeyBindings::pressed(Action a) const {
    return std::any_of(keys(a).begin(), keys(a).end(), [](Key k) { return Input::getKeyDown(k); });
}

std::string KeyBindings::toText() const {
    std::string out = "# The run's controls: an action, \"=\", its keys and pad buttons.\n";
    for (size_t i = 0; i < kActions; ++i) {
        out += std::string(kActionNames[i]) + " =";
        for (size_t j = 0; j < keys_[i].size(); ++j) out += (j ? ", " : " ") + std::string(keyName(keys_[i][j]));
        out += "\n";
    }
    return out;
}

std::optional<KeyBindings> KeyBindings::fromText(std::string_view text, std::string& error) {
    KeyBindings b;
    std::array<bool, kActions> seen{};
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    // Each use returns nullopt, so the first fault ends the reading; lineNo is taken by reference
    // and names the line just read.
    auto fail = [&](const std::string& why) {
        error = fmt::format("line {}: {}", lineNo, why);
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("no \"=\"");
        const std::string_view name = trim(line.substr(0, eq));
        const auto at = std::find(kActionNames.begin(), kActionNames.end(), name);
        if (at == kActionNames.end()) return fail(fmt::format("unknown action '{}'", name));
        const size_t ai = static_cast<size_t>(at - kActionNames.begin());
        if (seen[ai]) return fail(fmt::format("'{}' twice", name));
        seen[ai] = true;
        b.keys_[ai].clear();
        std::string_view rest = line.substr(eq + 1);
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view item = trim(rest.substr(0, comma));
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            // Skipping blanks lets "left =" stand for an action without keys and lets a trailing
            // comma pass.
            if (item.empty()) continue;
            const auto k = keyNamed(item);
            if (!k) return fail(fmt::format("unknown key '{}'", item));
            if (b.actionOf(*k)) return fail(fmt::format("{} is bound twice", item));
            b.keys_[ai].push_back(*k);
        }
    }
    for (size_t i = 0; i < kActions; ++i)
        if (!seen[i]) {
            error = fmt::format("no line for '{}'", kActionNames[i]);
            return std::nullopt;
        }
    return b;
}

void KeyBindings::load(const std::filesystem::path& file) {
    file_ = file;
    // Set first, so a missing or damaged file leaves the defaults; fromText fills a separate
    // object, which replaces this one only when the whole text was read.
    resetToDefaults();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // never rebound: the defaults
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (auto b = fromText(text.str(), error)) *this = *b;
    else Log::line(fmt::format("{}: {}; the default controls are used", file.string(), error));
}

bool KeyBindings::save(const std::filesystem::path& file) const {
    const std::filesystem::path part = file.string() + ".part";
    {
        // Closed at the end of this block, before the rename: Windows can refuse to rename a file
        // that is still open.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        // flush() is checked because a full disk may show only when the buffered text is written
        // out.
        if (!(out << toText()) || !out.flush()) {
            Log::line(fmt::format("{} could not be written", file.string()));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);  // a crash mid-write leaves the old file whole
    if (ec) Log::line(fmt::format("{} could not be written: {}", file.string(), ec.message()));
    return !ec;
}

std::string_view KeyBindings::actionName(Action a) { return kActionNames[index(a)]; }

std::string_view KeyBindings::keyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<Key> KeyBindings::keyNamed(std::string_view name) {
    // The match is exact, case included: "PadA" is found, "pada" is not.
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}
