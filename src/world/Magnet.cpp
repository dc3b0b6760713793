#include "world/Magnet.h"

#include <glm/geometric.hpp>

#include "app/Engine.h"
#include "core/Saturating.h"
#include "scene/Transform.h"
#include "time/Time.h"

namespace {
// A coin the runner took this frame (or the magnet itself) is on its way out and must not
// count again.
bool gone(const Collider* coin) { return !coin || coin->object().destroyPending(); }
// The purse takes the run's coins at the hero's death, and the results show that sum: a lost run
// draws no more coins in.
bool runLost() { return ControllerState::die; }
}  // namespace

void Magnet::start() {
    if (SceneObject* o = Engine::get().findWithTag("coinrot")) am = o->getComponent<AudioSource>();
}

void Magnet::onTriggerStay(Collider& other) {
    if (runLost() || !other.object().compareTag("coin") || gone(&other)) return;
    // Every report starts one more pull; all pulls share isLoop and b.
    isLoop = true;
    b = &other;
    startRoutine(Com());
}

Routine Magnet::Com() {
    while (isLoop) {
        Collider* coin = b.get();
        if (gone(coin)) co_return;  // taken or removed meanwhile: not counted
        if (runLost()) co_return;   // the coin stays where the pull left it
        Transform& t = coin->transform();
        const Vec3 absorb = magnetAbsorbPos->transform().position();
        const float smoothDt = Time::smoothDeltaTime();
        t.setPosition(math::lerp(t.position(), absorb, GenerationState::speed * smoothDt));
        t.setLocalScale(math::lerp(t.localScale(), Vec3(0.25f), GenerationState::speed / 6.0f * smoothDt));
        if (glm::distance(t.position(), absorb) < 0.65f) {
            ControllerState::coinCount = saturatingAdd(ControllerState::coinCount, 1);
            const Transform& field = transform();
            Engine::get().instantiate(*prefCoinDie, field.position() + Vec3(0.0f, 0.0f, 0.5f), field.rotation());
            am->clip = coinSound;
            am->play();
            Engine::get().destroy(coin->object());
            isLoop = false;
        }
        co_await nextFrame();
    }
}
