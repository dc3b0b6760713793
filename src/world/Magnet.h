#pragma once
#include <memory>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// The coin magnet's field: a trigger around the hero, switched on while the magnet lasts. Coins
// inside it are drawn to a point on the hero, shrink on the way, and count when they arrive.
class Magnet : public Component {
public:
    Ref<SceneObject> magnetAbsorbPos;    // the point on the hero coins are drawn to
    Ref<SceneObject> prefCoinDie;        // template of the burst at each collected coin
    std::shared_ptr<AudioClip> coinSound;  // played when a drawn coin is collected

    void start() override;
    void onTriggerStay(Collider& other) override;

private:
    // The pull: one step per frame while a coin is being drawn.
    Routine Com();

    Ref<AudioSource> am;  // the pick-up sound source (object tagged "coinrot")
    bool isLoop = false;  // a coin is being drawn
    Ref<Collider> b;      // the coin being drawn: the one reported last
};
