#pragma once

// How far the player has come through the first run's tutorial: the number of its prompts he
// has met, kept in the preference store under a plain name of its own beside the saved progress
// and apart from it (a reset of the progress leaves it). All of them met, or a skip, means done:
// no run teaches again until the settings ask for it.
class TutorialProgress {
public:
    static constexpr int kPrompts = 3;  // sideways, jump, roll

    static int met();  // 0 to kPrompts
    static bool done() { return met() >= kPrompts; }
    // Each change is written to the store at once: a game killed a moment later remembers it.
    static void setMet(int prompts);
    static void skip() { setMet(kPrompts); }
    static void showAgain() { setMet(0); }

    // Whether runs of this session may teach at all: only a player's own session (the game's
    // start says so); never a seeded one, the bot's, a replay's or a headless one, whose runs
    // must play as they always have. Off until told.
    static bool sessionTeaches() { return sessionTeaches_; }
    static void setSessionTeaches(bool on) { sessionTeaches_ = on; }

private:
    static inline bool sessionTeaches_ = false;
};
