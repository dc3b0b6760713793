#pragma once
#include <functional>
#include <string>
#include <vector>

// The shapes the advertising interface trades in: requests, sizes, positions, event lists and
// the arguments of its events.

// What an advert is asked for with. The house network serves no targeting: a request carries
// nothing, and none is ever sent anywhere.
struct AdRequest {
    static AdRequest empty() { return {}; }
};

// A banner's size in canvas units.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize standard() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

struct AdFailedToLoadEventArgs {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A list of handlers for one event; handlers run in the order they were attached, on the main
// loop. A handler attached while the event is being raised runs from the next raise on.
template <class... Args>
class AdEvent {
public:
    AdEvent& operator+=(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void raise(const Args&... args) const {
        const auto copy = handlers_;
        for (const auto& h : copy) h(args...);
    }
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};
