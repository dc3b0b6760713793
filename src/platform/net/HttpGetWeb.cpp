// The browser's HTTP GET: the page's own fetch (emscripten's), never blocking the frame. The
// same limits and the same answers as the desktop's libcurl client: http and https only, the
// whole request within the time limit, an answer over the size limit refused, a status outside
// 2xx an error.
#ifdef __EMSCRIPTEN__

#include "net/HttpGet.h"

#include <cstring>
#include <stdexcept>

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>

struct HttpGet::Shared {
    std::atomic<bool> done{false};
    HttpResult result;
    size_t maxBytes = 0;
    double timeoutSeconds = 0;
    double startedMs = 0;
    emscripten_fetch_t* fetch = nullptr;
    bool closing = false;  // our own close: its error call is not an answer
    std::shared_ptr<Shared> self;  // keeps the state alive while the browser holds the request
};

namespace {

void finish(HttpGet::Shared& s, HttpResult r) {
    s.result = std::move(r);
    s.done.store(true);
}

// Stops the browser's request and frees it: the request object is aborted first, so that none
// of its events reaches the freed fetch.
void closeFetch(HttpGet::Shared& s) {
    if (!s.fetch) return;
    emscripten_fetch_t* f = s.fetch;
    s.fetch = nullptr;
    s.closing = true;
    EM_ASM({ var x = Fetch.xhrs[$0 - 1]; if (x) x.abort(); }, f->id);
    emscripten_fetch_close(f);
    s.closing = false;
}

void release(HttpGet::Shared& s) {
    std::shared_ptr<HttpGet::Shared> keep = std::move(s.self);  // freed when this returns
    closeFetch(s);
}

HttpGet::Shared& shared(emscripten_fetch_t* f) { return *static_cast<HttpGet::Shared*>(f->userData); }

void onSuccess(emscripten_fetch_t* f) {
    HttpGet::Shared& s = shared(f);
    HttpResult r;
    r.status = f->status;
    if (f->numBytes > s.maxBytes) r.error = fmt::format("the answer is larger than {} bytes", s.maxBytes);
    else if (r.status < 200 || r.status >= 300) r.error = fmt::format("HTTP status {}", r.status);
    else r.text.assign(f->data, static_cast<size_t>(f->numBytes));
    finish(s, std::move(r));
    release(s);
}

void onError(emscripten_fetch_t* f) {
    HttpGet::Shared& s = shared(f);
    if (s.closing) return;
    HttpResult r;
    r.status = f->status == static_cast<unsigned short>(-1) ? 0 : f->status;
    const double elapsed = (emscripten_get_now() - s.startedMs) / 1000.0;
    if (r.status >= 300 && r.status < 600) r.error = fmt::format("HTTP status {}", r.status);
    else if (elapsed >= s.timeoutSeconds * 0.95) r.error = fmt::format("the request timed out after {:g} s", s.timeoutSeconds);
    else r.error = "could not connect to " + std::string(f->url ? f->url : "the server") +
                   (f->statusText[0] ? std::string(" (") + f->statusText + ")" : std::string());
    r.status = r.error.rfind("HTTP status", 0) == 0 ? r.status : 0;
    finish(s, std::move(r));
    release(s);
}

void onProgress(emscripten_fetch_t* f) {
    HttpGet::Shared& s = shared(f);
    // The answer's length, as announced or as far as it has come: past the limit, stop reading.
    if (f->totalBytes > s.maxBytes || f->dataOffset + f->numBytes > s.maxBytes) {
        HttpResult r;
        r.status = f->status;
        r.error = fmt::format("the answer is larger than {} bytes", s.maxBytes);
        finish(s, std::move(r));
        release(s);
    }
}

}  // namespace

HttpGet::HttpGet(std::string url) : HttpGet(std::move(url), Limits{}) {}

HttpGet::HttpGet(std::string url, Limits limits) : url_(std::move(url)), shared_(std::make_shared<Shared>()) {
    shared_->maxBytes = limits.maxBytes;
    shared_->timeoutSeconds = limits.timeoutSeconds;
    const bool web = url_.rfind("http://", 0) == 0 || url_.rfind("https://", 0) == 0;
    if (!web) {
        HttpResult r;
        r.error = "only http and https addresses are fetched";
        finish(*shared_, std::move(r));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<uint32_t>(limits.timeoutSeconds * 1000.0);
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    attr.onprogress = onProgress;
    attr.userData = shared_.get();
    shared_->self = shared_;
    shared_->startedMs = emscripten_get_now();
    shared_->fetch = emscripten_fetch(&attr, url_.c_str());
    if (!shared_->fetch && !shared_->done.load()) {
        HttpResult r;
        r.error = "the browser refused the request";
        finish(*shared_, std::move(r));
        shared_->self.reset();
    }
}

HttpGet::~HttpGet() {
    // Cancelled: the browser's request stops now and nothing is reported any more.
    if (!shared_->done.load()) {
        HttpResult r;
        r.error = "cancelled";
        finish(*shared_, std::move(r));
        release(*shared_);
    }
}

bool HttpGet::done() const { return shared_->done.load(); }

const HttpResult& HttpGet::result() const {
    if (!done()) throw std::logic_error("HttpGet::result read before the request ended");
    return shared_->result;
}

#endif  // __EMSCRIPTEN__
