/*
 * Works out the summary figures from the unsorted samples on each call.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

double FrameTimes::percentile(double p) const {
    if (ms_.empty()) return 0.0;
    const size_t n = ms_.size();
    // Five frames at p = 0.5: 2.5 rounds up to rank 3, index 2. At p = 0 the rank is 0 and index 0
    // is used.
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(n)));
    const size_t k = rank == 0 ? 0 : rank - 1;
    // nth_element reorders its input, so it gets a copy.
    std::vector<double> v = ms_;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

double FrameTimes::max() const { return ms_.empty() ? 0.0 : *std::max_element(ms_.begin(), ms_.end()); }

nlohmann::json FrameTimes::summary() const {
    auto round = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
    return {{"median", round(median())}, {"p99", round(percentile(0.99))}, {"max", round(max())}};
}
