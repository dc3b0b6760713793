/*
 * Turns the command line into an AppOptions and keeps one copy for the whole program to read. The
 * parser walks the arguments once, and each option that takes a value pulls the next argument
 * through a shared helper, then checks it before storing it. Rules that involve several options
 * are checked after the walk, so the order of the options does not matter. The first problem ends
 * the parse with a message, and the output then holds whatever was stored before it.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "scene/ContentFile.h"

namespace {
// Built with the default options on first use, so current() can be called before setCurrent() has
// run.
AppOptions& currentOptions() {
    static AppOptions o;
    return o;
}

// Accepts the text only if the whole of it is a number: "12" passes, "12x" fails. Ranges are left
// to the caller.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string s(text);
        const double v = std::strtod(s.c_str(), &end);
        // Empty text has to be refused by itself: strtod stops at once on the terminator, which
        // would otherwise look like a complete read. "nan" and "inf" do get through here.
        if (s.empty() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // A value too big for T comes back as an error code, and so does a minus sign when T is
        // unsigned.
        return ec == std::errc() && p == text.data() + text.size();
    }
}
}  // namespace

const AppOptions& AppOptions::current() { return currentOptions(); }
void AppOptions::setCurrent(const AppOptions& o) { currentOptions() = o; }

const char* AppOptions::usage() {
    return "usage: bazaar-dash [--headless] [--bot] [--frames N | --seconds N] [--fixed-dt S] [--seed N]\n"
           "                   [--data-dir DIR] [--scene NAME] [--screenshot FILE] [--content-dir DIR] [--quality N]\n"
            "                   [--window WxH] [--replay FILE] [--bot-skill S] [--help]";
}

// An option given twice keeps its last value, since each one simply overwrites the field.
bool AppOptions::parse(int argc, char** argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Advances the loop's own index, so the value is not read again as an option. Whatever
        // comes next is taken, even if it starts with dashes: "--scene --bot" asks for a scene
        // called "--bot".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // A path option given the empty text would quietly mean the current folder.
        auto path = [&](std::filesystem::path& out, const char* what) {
            std::string_view v;
            if (!value(v)) return false;
            if (v.empty()) {
                error = std::string(a) + " needs " + what + ", not an empty text";
                return false;
            }
            out = std::string(v);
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
            if (!parseNumber(v, n) || n < 0 || n > kMaxFrames)
                return error = fmt::format("--frames needs a whole number from 0 to {}", kMaxFrames), false;
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // A run must end: no infinity, nothing that would take longer than a soak.
            if (!parseNumber(v, s) || !(s >= 0) || s > kMaxSeconds)
                return error = fmt::format("--seconds needs a number from 0 to {}", kMaxSeconds), false;
            o.seconds = s;
        } else if (a == "--fixed-dt") {
            double s = 0;
            if (!value(v)) return false;
            // Written as !(s >= minimum) rather than s < minimum because every comparison with NaN
            // is false: this form refuses "nan", the other would let it in.
            if (!parseNumber(v, s) || !(s >= kMinFixedDt) || s > 1)
                return error = fmt::format("--fixed-dt needs seconds from {} to 1", kMinFixedDt), false;
            o.fixedDt = static_cast<float>(s);
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, s)) return error = "--seed needs a whole number >= 0", false;
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!path(o.dataDir, "a folder")) return false;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) return error = "--scene needs a scene name, not an empty text", false;
            o.scene = std::string(v);
        } else if (a == "--screenshot") {
            if (!path(o.screenshot, "a file name")) return false;
        } else if (a == "--content-dir") {
            if (!path(o.contentDir, "a folder")) return false;
        } else if (a == "--quality") {
            int q = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, q) || q < 0 || q > kMaxQuality)
                return error = fmt::format("--quality needs a level from 0 to {}", kMaxQuality), false;
            o.quality = q;
        } else if (a == "--window") {
            if (!value(v)) return false;
            // For "1280x720" the separator is at 4, giving "1280" and "720". The npos test must
            // come first, as npos + 1 wraps to 0. In "1280x720x2" the second part is "720x2",
            // which is no number.
            const size_t x = v.find_first_of("xX");
            int w = 0, h = 0;
            if (x == std::string_view::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
                return error = fmt::format("--window needs WIDTHxHEIGHT in pixels, each from {} to {} (as 1280x720)",
                                           kMinWindowSide, kMaxWindowSide),
                       false;
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--replay") {
            if (!path(o.replay, "a replay file")) return false;
        } else if (a == "--bot-skill") {
            double s = 0;
            if (!value(v)) return false;
            if (!parseNumber(v, s) || !(s >= 0) || s > 1) return error = "--bot-skill needs a skill from 0 to 1", false;
            o.botSkill = static_cast<float>(s);
            // A skill implies the bot, so --bot is not needed beside it, and the check against
            // --replay below covers both.
            o.bot = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
            // Leaves at once: later arguments are not looked at and the combination checks are
            // skipped, but a bad option before --help still fails.
            return true;
        } else {
            error = "unknown option '" + ContentFile::excerpt(a) + "'";
            return false;
        }
    }
    if (!o.replay.empty() && o.bot) {
        error = "--replay plays the recorded inputs: it cannot take --bot or --bot-skill";
        return false;
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds are alternatives: give one of them";
        return false;
    }
    if (!o.screenshot.empty() && !o.frames) {
        error = "--screenshot needs --frames N (the frame to capture)";
        return false;
    }
    // Simulated seconds at a fixed frame time are a number of frames: bound those too.
    const double dt = o.fixedDt ? *o.fixedDt : (o.headless ? 1.0 / 60.0 : 0.0);
    // With --fixed-dt 0.001, 1000000 seconds would be 1000000000 frames, over the limit of
    // 100000000; headless at 1/60 s the same time is 60000000 and passes. A dt of 0 means no fixed
    // frame time, so there is no frame count to bound.
    if (o.seconds && dt > 0 && *o.seconds / dt > kMaxFrames) {
        error = fmt::format("--seconds {} at a frame time of {} s is more than {} frames", *o.seconds, dt, kMaxFrames);
        return false;
    }
    return true;
}
