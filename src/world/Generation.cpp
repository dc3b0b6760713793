#include "world/Generation.h"

#include <stdexcept>

#include "app/Engine.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "scene/Transform.h"
#include "time/Time.h"
#include "world/StreetRandom.h"

SceneObject& Generation::chooseTemplate() const {
    // An empty list would index past the end; say what is missing instead.
    if (blocksPrefabs.empty()) throw std::runtime_error("Generation has no block templates (blocksPrefabs is empty)");
    const int k = StreetRandom::stream().range(0, static_cast<int>(blocksPrefabs.size()));
    return *blocksPrefabs[static_cast<size_t>(k)];
}

void Generation::awake() {
    // Before any block is laid: the run's street follows from the shared generator as the run
    // begins, and from nothing drawn after.
    StreetRandom::seedFromShared();
}

void Generation::start() {
    isStart = true;
    Distance = 0;
    speed = 10;
    for (int i = 0; i < BlockCounth; ++i) {
        const SceneObject& original = chooseTemplate();
        SceneObject& block = Engine::get().instantiate(original);
        // Along the block's own axes, by its own length: starting blocks meet only when they
        // share one length.
        const float length = block.transform().localScale().z;
        block.transform().translate(Vec3(0.0f, posY, static_cast<float>(i) * length));
        // The block's spawners have already read isStart: blocks 0 and 1 carry no pick-ups.
        if (i == 1 && isStart) isStart = false;
        roads.emplace_back(&block);
        roadTemplates.emplace_back(const_cast<SceneObject*>(&original));
    }
}

void Generation::update() {
    saveBestDistance();  // also while paused: that is how it runs after a death
    speedBonus = ControllerState::jPuck ? 3 : 1;
    if (PauseMenuState::Pause) return;

    const float dt = Time::deltaTime();
    Distance += dt * (speed * static_cast<float>(speedBonus) / 3.0f);
    if (Distance >= speedAddDistance) AddSpeed();
    recycle();

    const float step = dt * speed * static_cast<float>(speedBonus);
    for (auto& block : roads) block->transform().translate(Vec3(0.0f, 0.0f, -step));
}

void Generation::saveBestDistance() {
    idist = SPrefs::HasKey(SaveKeys::ihs) ? SPrefs::GetInt(SaveKeys::ihs) : 0;
    if (Distance > static_cast<float>(idist) && ControllerState::die) {
        idist = static_cast<int>(Distance);  // truncated towards zero
        SPrefs::SetInt(SaveKeys::ihs, idist);
        SPrefs::Save();
    }
}

void Generation::recycle() {
    if (roads.empty()) return;
    // Positions as they stand before this frame's movement.
    SceneObject& first = *roads.front();
    const SceneObject& last = *roads.back();
    const float firstZ = first.transform().position().z;
    const float firstLength = first.transform().localScale().z;
    const float lastEnd = last.transform().position().z + last.transform().localScale().z;
    if (firstZ >= -0.5f * firstLength - 25.0f) return;

    roads.pop_front();
    // Removed at the end of the frame as a destroyed block is, then kept for a later block of
    // its template: laying a block from a kept one costs far less than copying the template.
    if (SceneObject* original = roadTemplates.front().get()) Engine::get().destroyKeeping(first, *original);
    else Engine::get().destroy(first);  // its template is gone: nothing to keep it for
    roadTemplates.pop_front();
    // Against the current tail (with a single block, the one just removed), so the track stays
    // contiguous even when a long frame leaves several blocks behind: one swap per frame.
    const SceneObject& original = chooseTemplate();
    SceneObject& block = Engine::get().instantiateReusing(original, Vec3(0.0f, posY, lastEnd), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    roads.emplace_back(&block);
    roadTemplates.emplace_back(const_cast<SceneObject*>(&original));
}

void Generation::AddSpeed() {
    speed += speedAdd;
    speedAddDistance = 2.0f * speedAddDistance;
    if (speed > speedMax) speed = speedMax;
}
