/*
 * Exercises HttpGet from its owner's side against a LoopbackHttp service whose Mode picks how it
 * answers or fails. A test builds a service, hands its URL and sometimes tightened Limits to an
 * HttpGet, and lets pollUntilDone watch done() until the request ends. Only then does it read
 * result(), which throws while the request is still running. The remaining tests check elapsed
 * time, either for a timeout or for dropping a request that never got its answer.
 */
#include "net/HttpGet.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "LoopbackHttp.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls as the frame loop would, one look per 5 ms "frame", and says how long the longest
// look took (a look must never wait for the network).
struct Polled {
    double seconds = 0;
    double longestLookMs = 0;
};

// Also returns when limitSeconds runs out, with the request still unfinished, so a caller has to
// check done() itself before it relies on result(). The 5 ms sleep lies outside the timed look and
// counts towards seconds only.
Polled pollUntilDone(const HttpGet& get, double limitSeconds = 30.0) {
    Polled p;
    const auto start = Clock::now();
    while (true) {
        const auto before = Clock::now();
        const bool done = get.done();
        const double lookMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
        p.longestLookMs = std::max(p.longestLookMs, lookMs);
        p.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (done || p.seconds > limitSeconds) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return p;
}

TEST(HttpGetTest, AnswerArrivesWithItsText) {
    LoopbackHttp service(LoopbackHttp::Mode::date, "Wed, 23 Dec 2026 10:00:00 GMT");
    HttpGet get(service.url());
    pollUntilDone(get);
    ASSERT_TRUE(get.done());
    EXPECT_EQ(get.result().error, "");
    EXPECT_EQ(get.result().status, 200);
    EXPECT_EQ(get.result().text, "Wed, 23 Dec 2026 10:00:00 GMT");
    // Exactly one request reached the service, so a fetch that quietly asked twice would fail
    // here.
    EXPECT_EQ(service.requests(), 1);
}

struct FailureCase {
    const char* name;
    LoopbackHttp::Mode mode;  // ignored when `down`
    bool down;
    // A fragment searched for in the error, not the whole sentence; "onnect" leaves out the first
    // letter so that both "Connect" and "connect" match.
    const char* errorContains;
};

class HttpGetFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Every failure ends the request with an error sentence and no text, well before the test's
// own limit, and the owner never waits.
TEST_P(HttpGetFailureTest, EndsWithAnErrorAndNoText) {
    const FailureCase& c = GetParam();
    // Declared outside the if so the service lives through the polling; it stays null for the
    // `down` case. Being declared before `get`, it is also destroyed after it.
    std::unique_ptr<LoopbackHttp> service;
    std::string url = LoopbackHttp::downUrl();
    if (!c.down) {
        service = std::make_unique<LoopbackHttp>(c.mode);
        url = service->url();
    }
    HttpGet::Limits limits;
    limits.timeoutSeconds = 1.0;
    limits.maxBytes = 1024;
    HttpGet get(url, limits);
    const Polled p = pollUntilDone(get);
    ASSERT_TRUE(get.done());
    EXPECT_NE(get.result().error.find(c.errorContains), std::string::npos) << get.result().error;
    EXPECT_EQ(get.result().text, "");
    EXPECT_LT(p.seconds, 5.0);
    EXPECT_LT(p.longestLookMs, 5.0);
}

// The name function's result becomes part of the test name, so each case name must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HttpGetFailureTest,
                         ::testing::Values(FailureCase{"down", LoopbackHttp::Mode::date, true, "onnect"},
                                           FailureCase{"status503", LoopbackHttp::Mode::error, false, "HTTP status 503"},
                                           FailureCase{"hangs", LoopbackHttp::Mode::hang, false, "timed out"},
                                           FailureCase{"huge", LoopbackHttp::Mode::huge, false, "larger than 1024 bytes"},
                                           FailureCase{"hugeInChunks", LoopbackHttp::Mode::hugeChunked, false, "larger than 1024 bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpGetTest, HttpsWithATrustedCertificate) {
    LoopbackHttp service(LoopbackHttp::Mode::date, "2026-12-23T10:00:00Z", /*tls=*/true);
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    ASSERT_EQ(service.url().rfind("https://", 0), 0u);
    HttpGet::Limits trusting;
    trusting.caFile = service.caFile();
    HttpGet get(service.url(), trusting);
    pollUntilDone(get);
    EXPECT_EQ(get.result().error, "");
    EXPECT_EQ(get.result().text, "2026-12-23T10:00:00Z");

    // The same service with the system's certificates only: its self-made certificate is refused.
    HttpGet untrusted(service.url());
    pollUntilDone(untrusted);
    EXPECT_NE(untrusted.result().error, "");
    EXPECT_EQ(untrusted.result().text, "");
}

TEST(HttpGetTest, HangingServiceTakesAboutTheTimeout) {
    LoopbackHttp service(LoopbackHttp::Mode::hang);
    HttpGet::Limits limits;
    limits.timeoutSeconds = 0.5;
    HttpGet get(service.url(), limits);
    const Polled p = pollUntilDone(get);
    // Slightly under the 0.5 s limit, to leave room for timer inaccuracy.
    EXPECT_GE(p.seconds, 0.45);
    EXPECT_LT(p.seconds, 3.0);
}

TEST(HttpGetTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/utc/now", "gopher://127.0.0.1/"}) {
        HttpGet get(url);
        pollUntilDone(get);
        ASSERT_TRUE(get.done()) << url;
        EXPECT_NE(get.result().error, "") << url;
        EXPECT_EQ(get.result().text, "") << url;
    }
}

TEST(HttpGetTest, DroppingAnUnfinishedRequestDoesNotWait) {
    LoopbackHttp service(LoopbackHttp::Mode::hang);
    const auto start = Clock::now();
    {
        // The inner scope makes the destructor run before the clock is read. Of the 0.5 s allowed,
        // the sleep uses about 0.05 s, leaving some 0.45 s for the drop.
        HttpGet get(service.url());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
}

TEST(HttpGetTest, ResultBeforeTheEndIsRefused) {
    LoopbackHttp service(LoopbackHttp::Mode::hang);
    HttpGet get(service.url());
    EXPECT_FALSE(get.done());
    EXPECT_THROW(get.result(), std::logic_error);
}

}  // namespace
