// A page of its own for the browser tests of the HTTP client (scripts/web builds it beside the
// game, not into the game's page): starts one request with the limits given and says how it
// ended, as the desktop's tests do with libcurl's client.
#include <memory>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "net/HttpGet.h"

namespace {
std::unique_ptr<HttpGet> request;
double startedMs = 0;
std::string answer;
}  // namespace

extern "C" {
// Starts a GET of `url` (a request still running is dropped, as its owner going away drops it).
EMSCRIPTEN_KEEPALIVE void check_start(const char* url, double timeoutSeconds, int maxBytes) {
    HttpGet::Limits limits;
    limits.timeoutSeconds = timeoutSeconds;
    limits.maxBytes = static_cast<size_t>(maxBytes);
    request.reset();
    startedMs = emscripten_get_now();
    request = std::make_unique<HttpGet>(url, limits);
}

// Drops the running request.
EMSCRIPTEN_KEEPALIVE void check_drop() { request.reset(); }

// "" while the request runs; then {"status", "text", "error", "seconds"}.
EMSCRIPTEN_KEEPALIVE const char* check_poll() {
    if (!request || !request->done()) return "";
    const HttpResult& r = request->result();
    answer = nlohmann::json{{"status", r.status}, {"text", r.text}, {"error", r.error},
                            {"seconds", (emscripten_get_now() - startedMs) / 1000.0}}
                 .dump();
    return answer.c_str();
}
}

int main() { return 0; }
