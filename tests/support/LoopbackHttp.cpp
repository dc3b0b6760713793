#include "LoopbackHttp.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

LoopbackHttp::LoopbackHttp(Mode mode, std::string body) : mode_(mode), body_(std::move(body)) {
    server_ = std::make_unique<httplib::Server>();
    server_->Get("/utc/now", [this](const httplib::Request&, httplib::Response& res) {
        ++requests_;
        switch (mode_) {
            case Mode::date: res.set_content(body_, "text/plain"); break;
            case Mode::garbage: res.set_content("<html><body>we are moving house</body></html>", "text/html"); break;
            case Mode::error:
                res.status = 503;
                res.set_content("Tue, 22 Dec 2026 10:00:00 GMT", "text/plain");  // a date, but with a failure status
                break;
            case Mode::hang: {
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hangSeconds);
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content("Wed, 23 Dec 2026 10:00:00 GMT", "text/plain");
                break;
            }
            case Mode::huge: res.set_content(std::string(hugeBytes, '7'), "text/plain"); break;
        }
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already listens (connections queue); wait a little for the accept loop too.
    for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LoopbackHttp::~LoopbackHttp() {
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttp::url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/utc/now"; }

std::string LoopbackHttp::downUrl() {
    // Bind a port without listening, note it, close it: a connection there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 9;  // discard: nothing listens there either
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/utc/now";
}
