#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

// What an HTTP GET ended with. `error` is empty exactly when the server answered with a
// success status and the whole answer arrived within the limits.
struct HttpResult {
    long status = 0;    // HTTP status code, 0 when no answer came
    std::string text;   // the answer's body (empty after an error)
    std::string error;  // a sentence saying what went wrong, or empty
};

// One HTTP GET (http or https only), run by libcurl on a worker thread of its own so the frame
// loop never waits for the network: start it, then look at done() once per frame.
//
//   HttpGet get(url);
//   while (!get.done()) co_await nextFrame();
//   use(get.result());
//
// The request gives up after `timeoutSeconds` in all (connecting included) and refuses an
// answer longer than `maxBytes`. Destroying an unfinished request cancels it without waiting:
// the worker notices within a fraction of a second and ends on its own.
class HttpGet {
public:
    struct Limits {
        double timeoutSeconds = 4.0;
        size_t maxBytes = 16 * 1024;
        std::string caFile;  // PEM certificates to trust instead of the system's (empty: the system's)
    };

    explicit HttpGet(std::string url);
    HttpGet(std::string url, Limits limits);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    const std::string& url() const { return url_; }
    bool done() const;
    // Valid once done() says true.
    const HttpResult& result() const;

    struct Shared;  // the state the worker thread shares with the request

private:
    std::string url_;
    std::shared_ptr<Shared> shared_;
};
