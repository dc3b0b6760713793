#include "screens/TutorialSetting.h"

#include "core/TutorialProgress.h"
#include "lang/Lang.h"
#include "ui/Text.h"

void TutorialSetting::onEnable() { show(); }

void TutorialSetting::ShowAgain() {
    TutorialProgress::showAgain();
    show();
}

void TutorialSetting::show() {
    // Once asked for (or before the first run has taught it all) the next run teaches.
    if (caption) caption->text = TutorialProgress::met() == 0 ? N_("On the next run") : N_("Show again");
}
