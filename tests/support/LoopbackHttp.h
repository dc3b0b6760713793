#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// A small HTTP service on 127.0.0.1 (a port the system picks) for the tests of the HTTP
// client and of the online time check. It answers GET /utc/now in one of a few ways.
class LoopbackHttp {
public:
    enum class Mode {
        date,     // 200 with `body`
        garbage,  // 200 with text that is no date
        error,    // 503
        hang,     // accepts the request and answers nothing for `hangSeconds`
        huge,     // 200 with a body of `hugeBytes` bytes
        hugeChunked,  // the same in chunks, without a length told beforehand
    };

    // With `tls` the service speaks https with a certificate made for 127.0.0.1 (caFile()).
    explicit LoopbackHttp(Mode mode, std::string body = {}, bool tls = false);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // http://127.0.0.1:PORT/utc/now (https:// with tls)
    std::string url() const;
    // The PEM file of the https service's certificate, to trust it; empty without tls.
    std::string caFile() const { return caFile_; }
    int port() const { return port_; }
    int requests() const { return requests_.load(); }
    // An address on which nothing listens (a port that was free a moment ago).
    static std::string downUrl();

    double hangSeconds = 20.0;
    // While set, a date answer waits (a test can look at the client while its question is out).
    std::atomic<bool> holdAnswer{false};
    size_t hugeBytes = 4 * 1024 * 1024;

private:
    Mode mode_;
    std::string body_;
    bool tls_ = false;
    std::string caFile_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
};
