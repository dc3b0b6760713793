/*
 * Turns a missing runtime into a logic_error, so callers get a valid reference.
 */
#include "scene/SceneRuntime.h"

#include <stdexcept>

SceneRuntime& SceneRuntime::get() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}
