#pragma once
#include "scene/Component.h"

// A spin zone: coins and treasures that enter its trigger start their spin clip.
class CoinRotation : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};
