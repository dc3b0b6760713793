#include "screens/Adverts.h"

#include <bit>

#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/TypeRegistry.h"

void showInterstitialAdvert() {
    // The screens reach the advert manager by its operation's name, so they need nothing of its
    // class: the handle is read as a handle of its Component base (same slot, same generation).
    static_assert(sizeof(Ref<AdsManager>) == sizeof(Ref<Component>));
    const auto ads = std::bit_cast<Ref<Component>>(AdsManagerState::instance);
    Component* c = ads.get();
    if (!c) return;
    ComponentType::of(*c).call(*c, "ShowInterAd");
}
