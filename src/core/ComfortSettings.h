#pragma once

// The player's comfort settings, kept in the preference store under their own plain names,
// beside the saved progress and apart from it (a reset of the progress leaves them).
class ComfortSettings {
public:
    // "Reduce flashing": on unless the player has turned it off.
    static bool reduceFlashing();
    static void setReduceFlashing(bool on);
    // "Resume countdown": resuming a paused run counts 3, 2, 1 first; on unless turned off.
    static bool resumeCountdown();
    static void setResumeCountdown(bool on);
};
