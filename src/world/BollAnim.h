#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// The barrels: when the hero enters its trigger, plays "bochki" on another object.
class BollAnim : public Component {
public:
    Ref<SceneObject> obj;  // its animation player has the clip "bochki"

    void onTriggerEnter(Collider& other) override;
};
