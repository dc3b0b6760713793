/*
 * Runs one HTTP GET on a detached thread and hands the outcome back through a shared block. The
 * constructor fills in the size limit, sets up libcurl once and starts the worker; run configures
 * the transfer, and its two callbacks stop it when the body grows too long or the owner has gone.
 * The worker stores the result and then raises done, after which the owner may read it.
 */
#include "net/HttpGet.h"

// The desktop client; the browser build has its own (HttpGetWeb.cpp) on the browser's fetch.
#ifndef __EMSCRIPTEN__

#include <mutex>
#include <stdexcept>
#include <thread>

#include <curl/curl.h>
#include <fmt/format.h>

// The worker and the owner share this; whichever lets go last frees it.
struct HttpGet::Shared {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    HttpResult result;      // written by the worker before `done`, read by the owner after
    std::string body;       // grows while the answer arrives
    size_t maxBytes = 0;
    bool tooLarge = false;
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    // If the set-up throws, call_once stays unfinished and the next request tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl does not initialise");
    });
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<HttpGet::Shared*>(user);
    const size_t n = size * count;
    // With the default limit of 16384 bytes, a chunk of 500 arriving after 16000 is refused whole.
    if (s->body.size() + n > s->maxBytes) {
        s->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    s->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<HttpGet::Shared*>(user)->cancelled.load() ? 1 : 0;
}

void run(std::shared_ptr<HttpGet::Shared> s, std::string url, HttpGet::Limits limits) {
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "the HTTP client could not be created";
    } else {
        char message[CURL_ERROR_SIZE] = {0};
        const long timeoutMs = static_cast<long>(limits.timeoutSeconds * 1000.0);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required off the main thread
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Refuses a body whose announced length is already over the limit; onBody covers one that
        // announces none.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, s.get());
        // Progress calls are off by default, and cancelling depends on them.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, s.get());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "bazaar-dash");
        if (!limits.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        curl_easy_cleanup(curl);
        // Checked before the general error, since a callback that refused data shows up as a mere
        // write error.
        if (s->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = fmt::format("the answer is larger than {} bytes", limits.maxBytes);
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            r.error = "cancelled";
        } else if (code != CURLE_OK) {
            // libcurl may leave the buffer empty, so the code's general text stands in.
            r.error = message[0] ? std::string(message) : std::string(curl_easy_strerror(code));
        } else if (r.status < 200 || r.status >= 300) {
            r.error = fmt::format("HTTP status {}", r.status);
        } else {
            r.text = std::move(s->body);
        }
    }
    s->body.clear();
    s->result = std::move(r);
    // Must come last: once the owner sees done, it reads result without a lock.
    s->done.store(true);
}

}  // namespace

HttpGet::HttpGet(std::string url) : HttpGet(std::move(url), Limits{}) {}

HttpGet::HttpGet(std::string url, Limits limits) : url_(std::move(url)), shared_(std::make_shared<Shared>()) {
    shared_->maxBytes = limits.maxBytes;
    initCurlOnce();
    // The thread holds its own reference to the shared state, so destroying the request early
    // leaves the worker valid memory.
    std::thread(run, shared_, url_, limits).detach();
}

HttpGet::~HttpGet() { shared_->cancelled.store(true); }

bool HttpGet::done() const { return shared_->done.load(); }

const HttpResult& HttpGet::result() const {
    if (!done()) throw std::logic_error("HttpGet::result read before the request ended");
    return shared_->result;
}

#endif  // !__EMSCRIPTEN__
