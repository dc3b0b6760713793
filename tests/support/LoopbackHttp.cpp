/*
 * Serves GET /utc/now from a background thread, with the answer chosen by the mode given at
 * construction. The constructor registers the handler and binds the port before it starts the
 * thread, so the port is known by the time url() can be called. The handler shares the request
 * count, the hold flag and the stop flag with the test's thread, which is why they are atomic.
 * With TLS, a certificate is made on the spot and its PEM file stays on disk until destruction.
 */
#include "LoopbackHttp.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace {

// A self-signed certificate for 127.0.0.1, made in memory for one https service.
struct TestCertificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    TestCertificate() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The certificate is valid from one hour (3600 s) before now until one hour after.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        // The version field counts from zero, so 2 means X.509 version 3, the one that allows
        // extensions.
        X509_set_version(cert, 2);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, so a client that trusts the PEM file needs no
        // other certificate to verify this one.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // url() names the host by address, and clients match an address against an IP entry in the
        // subject alternative name.
        for (const char* ext : {"IP:127.0.0.1"}) {
            X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, ext);
            // The certificate stores a copy of the extension, so this one is still ours to free.
            X509_add_ext(cert, e, -1);
            X509_EXTENSION_free(e);
        }
        // Signing comes last because the signature covers all the fields and the extension set
        // above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~TestCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    void writePem(const std::string& file) const {
        FILE* f = std::fopen(file.c_str(), "w");
        if (!f) return;
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
};

}  // namespace

LoopbackHttp::LoopbackHttp(Mode mode, std::string body, bool tls) : mode_(mode), body_(std::move(body)), tls_(tls) {
    if (tls_) {
        const TestCertificate certificate;
        // The process id and this counter keep the PEM names apart between test processes and
        // between services in one process.
        static std::atomic<int> counter{0};
        caFile_ = (std::filesystem::temp_directory_path() /
                   ("bd-loopback-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem"))
                      .string();
        certificate.writePem(caFile_);
        server_ = std::make_unique<httplib::SSLServer>(certificate.cert, certificate.key);  // it takes its own references
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->Get("/utc/now", [this](const httplib::Request&, httplib::Response& res) {
        // Counted before any waiting, so a test can see requests() rise while the answer is still
        // held back.
        ++requests_;
        switch (mode_) {
            case Mode::date:
                while (holdAnswer && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                res.set_content(body_, "text/plain");
                break;
            case Mode::garbage: res.set_content("<html><body>we are moving house</body></html>", "text/html"); break;
            case Mode::error:
                res.status = 503;
                res.set_content("Tue, 22 Dec 2026 10:00:00 GMT", "text/plain");  // a date, but with a failure status
                break;
            case Mode::hang: {
                // hangSeconds is read when the request arrives, so a test may set it after
                // construction. The wait is cut into 20 ms naps to notice stopping_; otherwise
                // destruction could take the full time.
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hangSeconds);
                while (!stopping_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.set_content("Wed, 23 Dec 2026 10:00:00 GMT", "text/plain");
                break;
            }
            case Mode::huge: res.set_content(std::string(hugeBytes, '7'), "text/plain"); break;
            case Mode::hugeChunked:
                res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                    // The provider is called again with the offset reached so far. With hugeBytes
                    // at 20000 it sends 16384 bytes, then 3616, and the third call ends the body.
                    if (offset >= hugeBytes || stopping_) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<size_t>(16 * 1024, hugeBytes - offset), '7');
                    return sink.write(chunk.data(), chunk.size());
                });
                break;
        }
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already listens (connections queue); wait a little for the accept loop too.
    for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LoopbackHttp::~LoopbackHttp() {
    // The flag goes up before the server stops: handlers still waiting in the date or hang mode
    // must return before the thread can be joined. The join also keeps the handler from using
    // members that are already destroyed.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    if (!caFile_.empty()) std::filesystem::remove(caFile_);
}

std::string LoopbackHttp::url() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/utc/now";
}

std::string LoopbackHttp::downUrl() {
    // Bind a port without listening, note it, close it: a connection there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then tells which one it was, in
    // network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 9;  // discard: nothing listens there either
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/utc/now";
}
