#include "app/FrameTimes.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <nlohmann/json.hpp>

namespace {
// Bins of whole microseconds: one for each value below 2^kBits, then 2^(kBits-1) bins for each
// doubling above it, so a bin is never wider than one part in 2^(kBits-1) of its values.
constexpr int kBits = 12;
constexpr uint64_t kLinear = uint64_t{1} << kBits;
constexpr uint64_t kHalf = kLinear / 2;
constexpr uint64_t kMaxMicros = uint64_t{1} << 40;  // about 12 days: a longer frame counts as this

size_t binOf(uint64_t us) {
    if (us < kLinear) return static_cast<size_t>(us);
    const int shift = std::bit_width(us) - kBits;  // 1 or more
    return static_cast<size_t>(kLinear + static_cast<uint64_t>(shift - 1) * kHalf + ((us >> shift) - kHalf));
}

// The middle of a bin, in milliseconds.
double valueOf(size_t bin) {
    if (bin < kLinear) return static_cast<double>(bin) / 1000.0;
    const uint64_t above = bin - kLinear;
    const int shift = static_cast<int>(above / kHalf) + 1;
    const uint64_t low = (kHalf + above % kHalf) << shift;
    return (static_cast<double>(low) + static_cast<double>((uint64_t{1} << shift) - 1) / 2.0) / 1000.0;
}
}  // namespace

void FrameTimes::add(double milliseconds) {
    ++count_;
    max_ = count_ == 1 ? milliseconds : std::max(max_, milliseconds);
    if (bins_.empty() && ms_.size() < kExactFrames) {
        ms_.push_back(milliseconds);
        return;
    }
    if (bins_.empty()) {
        // Every bin at once (about 250 KB): the record never grows again, whatever comes.
        bins_.assign(binOf(kMaxMicros) + 1, 0);
        for (double v : ms_) bin(v);
        ms_.clear();
        ms_.shrink_to_fit();
    }
    bin(milliseconds);
}

void FrameTimes::bin(double milliseconds) {
    const double us = std::round(std::max(0.0, milliseconds) * 1000.0);
    ++bins_[binOf(us >= static_cast<double>(kMaxMicros) ? kMaxMicros : static_cast<uint64_t>(us))];
}

double FrameTimes::percentile(double p) const {
    if (count_ == 0) return 0.0;
    const auto rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 1.0) * static_cast<double>(count_)));
    const size_t k = rank == 0 ? 0 : rank - 1;
    if (bins_.empty()) {
        std::vector<double> v = ms_;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        return v[k];
    }
    size_t seen = 0;
    for (size_t b = 0; b < bins_.size(); ++b) {
        seen += bins_[b];
        if (seen > k) return std::min(valueOf(b), max_);
    }
    return max_;
}

nlohmann::json FrameTimes::summary() const {
    auto round = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
    return {{"median", round(median())}, {"p99", round(percentile(0.99))}, {"max", round(max())}};
}
