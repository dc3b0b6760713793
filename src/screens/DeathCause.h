#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// The results panel's title names what ended the run ("Hit a cart", "Caught by the guard",
// "Fell off the street", ...), as the hero's death routine saw it.
class DeathCause : public Component {
public:
    Ref<Text> causeText;  // the results panel's title

    void update() override;
};
