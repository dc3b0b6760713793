#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
AppOptions& currentOptions() {
    static AppOptions o;
    return o;
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        const std::string s(text);
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}
}  // namespace

const AppOptions& AppOptions::current() { return currentOptions(); }
void AppOptions::setCurrent(const AppOptions& o) { currentOptions() = o; }

const char* AppOptions::usage() {
    return "usage: bazaar-dash [--headless] [--bot] [--frames N | --seconds N] [--fixed-dt S] [--seed N]\n"
           "                   [--data-dir DIR] [--scene NAME] [--screenshot FILE] [--content-dir DIR] [--quality N]";
}

bool AppOptions::parse(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, n) || n < 0) return error = "--frames needs a whole number >= 0", false;
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // A run must end: no infinity.
            if (!parseNumber(v, s) || !(s >= 0) || !std::isfinite(s)) return error = "--seconds needs a number >= 0", false;
            o.seconds = s;
        } else if (a == "--fixed-dt") {
            float s = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, s) || !(s > 0) || s > 1) return error = "--fixed-dt needs seconds in (0, 1]", false;
            o.fixedDt = s;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, s)) return error = "--seed needs a whole number >= 0", false;
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = std::string(v);
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = std::string(v);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = std::string(v);
        } else if (a == "--content-dir") {
            if (!value(v)) return false;
            o.contentDir = std::string(v);
        } else if (a == "--quality") {
            int q = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, q)) return error = "--quality needs a whole number", false;
            o.quality = q;
        } else if (a == "--help" || a == "-h") {
            error = usage();
            return false;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    if (!o.screenshot.empty() && !o.frames) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return false;
    }
    return true;
}
