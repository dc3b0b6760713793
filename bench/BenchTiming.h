#pragma once
// Our own medians beside Google Benchmark's figures: whole-frame timings of n runs of f.
#include <algorithm>
#include <chrono>
#include <vector>

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median duration of n calls of f, in microseconds.
template <class F>
double medianMicros(int n, F f) {
    std::vector<double> t;
    t.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count());
    }
    return median(std::move(t));
}
