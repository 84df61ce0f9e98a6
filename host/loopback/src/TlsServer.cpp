/*
 * Runs a TLS server on a loopback port that serves one connection at a time. The constructor loads
 * the identity into an SSL_CTX, binds and listens, then starts a thread in serve, which polls both
 * the listening socket and an eventfd; the destructor writes to the eventfd and joins that thread.
 * handle does the handshake, reads one request head, asks the responder, and then either writes
 * the reply or holds the connection open. Each counter changes under mutex_, together with a bump
 * of generation_ and a notify on changed_, and this is what waitFor sleeps on.
 */
#include "loopback/TlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace loopback {

namespace {

SSL_CTX* serverContext(const Credential& identity) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) throw std::runtime_error("loopback server: no TLS context");
    // The PEM text is read in place from the strings. The certificate and key can be freed
    // afterwards because SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey keep references of
    // their own.
    BIO* certBio = BIO_new_mem_buf(identity.certPem.data(), static_cast<int>(identity.certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("loopback server: bad identity");
    }
    return ctx;
}

// A TCP socket bound to 127.0.0.1 at a port the system picks.
int boundLoopbackSocket(std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // A zero port in addr asks the system to choose a free one; getsockname then reads back the
    // port it chose.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("loopback server: cannot bind to loopback");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

TlsServer::TlsServer(const Credential& identity, Responder responder, Mode mode)
    : responder_(std::move(responder)), mode_(mode) {
    // A client that hangs up in the middle of an answer must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    ctx_ = serverContext(identity);
    listenFd_ = boundLoopbackSocket(port_);
    stopFd_ = eventfd(0, EFD_CLOEXEC);
    // The backlog of 8 lets further connections queue while handle serves the current one.
    if (listen(listenFd_, 8) != 0 || stopFd_ < 0) throw std::runtime_error("loopback server: cannot listen");
    thread_ = std::thread([this] { serve(); });
}

TlsServer::~TlsServer() {
    // An eventfd stays readable once its counter is nonzero, so this one write wakes every later
    // poll on stopFd_, both in serve and in a held connection, and the join can finish.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(stopFd_, &one, sizeof one);
    thread_.join();
    close(listenFd_);
    close(stopFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

void TlsServer::serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried. The stop signal
        // is checked before accept, so shutdown wins even when a client is waiting.
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
            const std::lock_guard lock(mutex_);
            ++connections_;
            ++generation_;
        }
        changed_.notify_all();
        // The connection is handled inline on the server thread, so a second client waits in the
        // backlog until this one has ended and been closed.
        handle(fd);
        close(fd);
        {
            const std::lock_guard lock(mutex_);
            ++connectionsEnded_;
            ++generation_;
        }
        changed_.notify_all();
    }
}

bool TlsServer::holdUntilClientGoes(int fd) {
    // Whatever the client still sends is read and ignored; only its hanging up ends the wait.
    char sink[4096];
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // A stop returns false and does not count as a close by the client.
        if (fds[1].revents) return false;
        // recv returns 0 once the client closes its side; any read that brings no data ends the
        // wait and counts as the client leaving.
        if (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) continue;
        break;
    }
    {
        const std::lock_guard lock(mutex_);
        ++closedByClient_;
        ++generation_;
    }
    changed_.notify_all();
    return true;
}

void TlsServer::handle(int fd) {
    if (mode_ == Mode::StallHandshake) {
        holdUntilClientGoes(fd);
        return;
    }
    // Bounds the blocking reads and writes, so a silent client cannot hold the server for ever;
    // generously, since a client on a busy machine may be slow without being silent.
    const timeval limit{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // A failed handshake, for example from a client that rejects the self-signed certificate, is
    // counted, and the connection ends without a request being recorded.
    if (SSL_accept(ssl) != 1) {
        {
            const std::lock_guard lock(mutex_);
            ++failedHandshakes_;
            ++generation_;
        }
        changed_.notify_all();
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    std::string head;
    char buf[4096];
    // Reads until the blank line that ends the head, or until 64 * 1024 = 65536 bytes have
    // arrived; bytes past the blank line that came in the same read stay in head.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
    }
    if (head.empty()) {  // the client went after the handshake, having sent nothing
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // The request is recorded before the responder runs, so waitFor can see it even while the
        // responder stalls the connection.
        requests_.push_back(head);
        ++generation_;
    }
    changed_.notify_all();
    const Reply reply = responder_(head);
    if (reply.stall) {
        holdUntilClientGoes(fd);
    } else {
        size_t sent = 0;
        while (sent < reply.bytes.size()) {
            const int n = SSL_write(ssl, reply.bytes.data() + sent, static_cast<int>(reply.bytes.size() - sent));
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // SSL_shutdown sends close_notify after the reply; the socket itself is closed by serve.
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
}

int TlsServer::connections() const {
    const std::lock_guard lock(mutex_);
    return connections_;
}

int TlsServer::failedHandshakes() const {
    const std::lock_guard lock(mutex_);
    return failedHandshakes_;
}

std::vector<std::string> TlsServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

int TlsServer::closedByClient() const {
    const std::lock_guard lock(mutex_);
    return closedByClient_;
}

int TlsServer::connectionsEnded() const {
    const std::lock_guard lock(mutex_);
    return connectionsEnded_;
}

bool TlsServer::waitFor(const std::function<bool()>& what, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        // generation_ is read before what() runs unlocked, and the wait below wakes only once
        // generation_ differs from that value, so a change made while what() was running is never
        // missed.
        const auto seen = generation_;
        // The record's getters take the lock themselves.
        lock.unlock();
        const bool held = what();
        lock.lock();
        if (held) return true;
        // Returns false once the deadline passes with no change after the last test of what().
        if (!changed_.wait_until(lock, deadline, [&] { return generation_ != seen; })) return false;
    }
}

std::string TlsServer::response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders) {
    // extraHeaders goes just before the blank line, so each header in it must end with CRLF. For
    // example, response(200, "OK", "hi") gives a Content-Length of 2 followed by "\r\n\r\nhi".
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

// The socket is bound but never listens, so a connect to this port is refused straight away.
RefusingPort::RefusingPort() { fd_ = boundLoopbackSocket(port_); }

RefusingPort::~RefusingPort() { close(fd_); }

}  // namespace loopback
