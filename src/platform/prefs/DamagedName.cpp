/*
 * Builds the name from the clock alone and touches no file: two calls within one second give the
 * same name.
 */
#include "prefs/DamagedName.h"

#include <chrono>
#include <ctime>

std::filesystem::path damagedName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return file.string() + ".damaged-" + buf;
}
