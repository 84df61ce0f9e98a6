// A loopback HTTPS server that plays a web server for tests of web requests and for the player. It
// listens on 127.0.0.1 at a free port, serves one connection at a time on a thread of its own,
// answers each request as its responder says, and records what it saw. It never reaches beyond the loopback interface.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback/Certificates.h"

namespace loopback {

class TlsServer {
public:
    struct Reply {
        std::string bytes;   // written back after the request head: a whole HTTP response
        bool stall = false;  // instead, hold the connection without answering until the client goes
    };
    using Responder = std::function<Reply(const std::string& requestHead)>;

    enum class Mode {
        Serve,           // TLS with the identity, then the responder
        StallHandshake,  // accept the TCP connection but never begin TLS
    };

    TlsServer(const Credential& identity, Responder responder, Mode mode = Mode::Serve);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    std::uint16_t port() const { return port_; }

    // What the server saw so far: TCP connections accepted, TLS handshakes that failed, request
    // heads (through the blank line, plus any bytes that came with them), connections the client
    // closed while the server held them open, and connections the server is done with, however
    // they ended.
    int connections() const;
    int failedHandshakes() const;
    std::vector<std::string> requests() const;
    int closedByClient() const;
    int connectionsEnded() const;

    // Waits until what() holds on the server's record. The server's thread may run late on a busy
    // machine, so the bound is only ever reached when what() never comes to hold.
    bool waitFor(const std::function<bool()>& what, std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // A whole HTTP/1.1 response that closes the connection.
    static std::string response(int status, const std::string& reason, const std::string& body,
                                const std::string& extraHeaders = "");

private:
    void serve();
    void handle(int fd);
    bool holdUntilClientGoes(int fd);

    Responder responder_;
    Mode mode_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listenFd_ = -1;
    int stopFd_ = -1;  // an eventfd that ends the server's waits
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int connections_ = 0;
    int failedHandshakes_ = 0;
    std::vector<std::string> requests_;
    int closedByClient_ = 0;
    int connectionsEnded_ = 0;
    unsigned generation_ = 0;  // counts every change of the record

    std::thread thread_;
};

// A loopback port on which a socket is bound but nobody listens, so a connection there is refused
// at once; kept bound while the object lives, so nothing else takes the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace loopback
