/*
 * Calls listeners in the order they were added.
 */
#include "app/SdlEvents.h"

#include <algorithm>

int SdlEvents::addListener(Listener l) {
    listeners_.push_back({nextId_, std::move(l)});
    // Ids only count up, so a removed listener's id is not given out again.
    return nextId_++;
}

void SdlEvents::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void SdlEvents::dispatch(const SDL_Event& e) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].fn(e);
}
