#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// The settings panel's language button: its caption names the language in its own words
// ("Language: English", "Язык: Русский", "اللغة: العربية"); a press turns to the next one at once and keeps it in the
// language's own file beside the store.
class LanguageSetting : public Component {
public:
    Ref<Text> caption;  // the button's caption

    void onEnable() override;  // the panel opens: the caption shows the language at once
    void Next();               // the button

private:
    void show();
};
