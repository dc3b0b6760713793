/*
 * Moves to the next language on a press, then composes the caption anew from Lang's state.
 */
#include "screens/LanguageSetting.h"

#include "lang/Lang.h"
#include "ui/Text.h"

void LanguageSetting::onEnable() { show(); }

void LanguageSetting::Next() {
    Lang::choose(Lang::next());
    show();
}

void LanguageSetting::show() {
    if (caption) caption->text = Lang::compose(N_("Language: {}"), {Lang::language().name});
}
