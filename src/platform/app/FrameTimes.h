#pragma once
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The wall-clock duration of every frame of a run, for the run's summary: the median says how
// the run went, the 99th percentile and the maximum show a hitch that the median hides.
class FrameTimes {
public:
    void add(double milliseconds) { ms_.push_back(milliseconds); }
    size_t count() const { return ms_.size(); }

    // 0 when no frame was recorded. Percentiles by nearest rank: the smallest recorded value
    // that at least p of the frames do not exceed.
    double median() const { return percentile(0.5); }
    double percentile(double p) const;
    double max() const;

    // {"median": ..., "p99": ..., "max": ...} in milliseconds, rounded to microseconds.
    nlohmann::json summary() const;

private:
    std::vector<double> ms_;
};
