#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The wall-clock duration of the frames of a run, for the run's summary: the median says how
// the run went, the 99th percentile and the maximum show a hitch that the median hides.
// Memory stays bounded however long the session: the first kExactFrames frames are kept as they
// are (their figures are exact), then they move into a histogram of whole microseconds, exact
// below 4.096 ms and within one part in 2048 above it; the maximum stays exact.
class FrameTimes {
public:
    static constexpr size_t kExactFrames = 16384;

    void add(double milliseconds);
    size_t count() const { return count_; }

    // 0 when no frame was recorded. Percentiles by nearest rank: the smallest recorded value
    // that at least p of the frames do not exceed.
    double median() const { return percentile(0.5); }
    double percentile(double p) const;
    double max() const { return count_ ? max_ : 0.0; }

    // {"median": ..., "p99": ..., "max": ...} in milliseconds, rounded to microseconds.
    nlohmann::json summary() const;
    // What the record holds now, in bytes (for the bound's test).
    size_t bytes() const { return ms_.capacity() * sizeof(double) + bins_.capacity() * sizeof(uint32_t); }

private:
    void bin(double milliseconds);

    std::vector<double> ms_;       // the first frames, as they came
    std::vector<uint32_t> bins_;   // after them: frames per histogram bin
    size_t count_ = 0;
    double max_ = 0.0;
};
