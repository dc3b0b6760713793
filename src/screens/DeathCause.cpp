#include "screens/DeathCause.h"

#include <string>

#include "core/CrashCause.h"
#include "ui/Text.h"

void DeathCause::update() {
    // Until a crash the title keeps the words the scene gives it.
    const std::string_view words = crashCauseText(CrashState::cause);
    if (!words.empty()) causeText->text = std::string(words);
}
