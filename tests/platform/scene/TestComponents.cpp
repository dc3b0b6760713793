/*
 * Turns lifecycle hooks into journal text that tests can compare. A hook passes its name to note,
 * which appends the entry to the static journal shared by all Probes and then throws if failIn
 * names that hook, so even a failing hook leaves its entry. registerTestComponents ties fields and
 * operations to string names, which is how scene text reaches them.
 */
#include "TestComponents.h"

#include <stdexcept>

#include "app/Engine.h"
#include "scene/TypeRegistry.h"

void Probe::note(const char* hook) {
    journal.push_back(object().name() + "." + hook);
    // The name must have a comma on both sides: ",awake,update," fails both hooks, while a bare
    // "awake" fails none.
    if (failIn.find(std::string(",") + hook + ",") != std::string::npos)
        throw std::runtime_error(std::string("planned failure in ") + hook);
}

void Probe::awake() {
    globalAtAwake = global;
    if (!label.empty()) foundAtAwake = Engine::get().findWithTag(label) != nullptr;
    note("awake");
}
void Probe::onEnable() { note("onEnable"); }
void Probe::onDisable() { note("onDisable"); }
void Probe::start() { note("start"); }
void Probe::update() {
    ++updates;
    // Runs before the note, so whatever the callback journals comes ahead of this update's own
    // entry.
    if (onUpdate) onUpdate(*this);
    note("update");
}
void Probe::lateUpdate() { note("lateUpdate"); }
void Probe::fixedUpdate() { note("fixedUpdate"); }
void Probe::onDestroy() { note("onDestroy"); }

void Probe::Poke() {
    ++pokes;
    journal.push_back(object().name() + ".Poke");
}

void Probe::Boom() { throw std::runtime_error("boom"); }

std::vector<std::string> Probe::entries(const std::vector<std::string>& hooks) {
    std::vector<std::string> out;
    for (const auto& e : journal) {
        // Cuts at the last dot, so an object name may itself contain dots: "a.b.update" gives
        // "update".
        const std::string hook = e.substr(e.rfind('.') + 1);
        bool wanted = hooks.empty();
        for (const auto& h : hooks) wanted = wanted || h == hook;
        if (wanted) out.push_back(e);
    }
    return out;
}

// Leaves instances alone, because Probes still in memory must go on being counted.
void Probe::resetAll() {
    journal.clear();
    global = 0;
    onUpdate = nullptr;
}

void registerTestComponents() {
    auto& r = TypeRegistry::instance();
    r.add<Probe>("Probe")
        .field("value", &Probe::value)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("prefab", &Probe::prefab)
        .field("list", &Probe::list)
        .field("failIn", &Probe::failIn)
        .op("Poke", &Probe::Poke)
        .op("Boom", &Probe::Boom);
    r.add<Marker>("Marker").field("id", &Marker::id);
    r.add<Idle>("Idle");
}
