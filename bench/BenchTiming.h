#pragma once
// Our own medians beside Google Benchmark's figures: whole-frame timings of n runs of f.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock durations of n calls of f, in microseconds, in call order.
template <class F>
std::vector<double> timesMicros(int n, F f) {
    std::vector<double> t;
    t.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
    }
    return t;
}

// The median duration of n calls of f, in microseconds.
template <class F>
double medianMicros(int n, F f) {
    return median(timesMicros(n, f));
}

// Frames per second of a benchmark loop by the wall clock since `started` (Google Benchmark's
// rate counters divide by the main thread's CPU time, which leaves out the time a frame waits
// for the rasteriser's threads).
inline double wallFps(const benchmark::State& state, std::chrono::steady_clock::time_point started) {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return s > 0 ? static_cast<double>(state.iterations()) / s : 0.0;
}

// CPU time of the whole process, every thread (the rasteriser's too), in milliseconds.
inline double processCpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
}
