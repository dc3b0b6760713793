#include "core/CrashCause.h"

#include <array>
#include <string>

#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {

struct Named {
    std::string_view word;  // in the obstacle's name
    bool prefix;            // at its start (else anywhere)
    CrashCause cause;
};

// The street's obstacles by the names the content tools give them.
constexpr std::array<Named, 4> kObstacles{{
    {"Cart", true, CrashCause::Cart},
    {"Crates", false, CrashCause::Crates},
    {"Carpet", true, CrashCause::Carpet},
    {"Sacks", true, CrashCause::Guard},  // they trip him and the guard takes him
}};

const Named* named(const std::string& name) {
    for (const Named& n : kObstacles) {
        const auto at = name.find(n.word);
        if (at != std::string::npos && (!n.prefix || at == 0)) return &n;
    }
    return nullptr;
}

}  // namespace

std::string_view crashCauseText(CrashCause cause) {
    switch (cause) {
        case CrashCause::None: return "";
        case CrashCause::Cart: return N_("Hit a cart");
        case CrashCause::Crates: return N_("Hit the crates");
        case CrashCause::Carpet: return N_("Hit a carpet");
        case CrashCause::Guard: return N_("Caught by the guard");
        case CrashCause::Street: return N_("Fell off the street");
        case CrashCause::Obstacle: return N_("Hit an obstacle");
    }
    return "";
}

MetObstacle obstacleOf(SceneObject& hit) {
    MetObstacle met{&hit, CrashCause::Obstacle};
    for (SceneObject* o = &hit; o; o = o->transform().parent())
        if (const Named* n = named(o->name())) met = {o, n->cause};
    return met;
}
