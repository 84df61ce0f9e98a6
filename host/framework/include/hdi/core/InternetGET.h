// A web request of the framework: an HTTPS GET run on a worker thread, whose outcome reaches
// exactly one of two callbacks, later, on the host's main thread.
#pragma once

#include <memory>
#include <string>
#include <thread>

namespace hdi::core {

class Callback;

class InternetGET {
public:
    // A new request for the address, not yet started; never null. The framework keeps clones of
    // both callbacks.
    static std::unique_ptr<InternetGET> Async(const std::string& address, const Callback& success,
                                              const Callback& failure);

    // Cancels a request in flight and waits for its worker to stop. Neither callback runs after
    // this, not even one whose outcome was already waiting for the main thread. Safe inside the
    // request's own callback.
    ~InternetGET();
    InternetGET(const InternetGET&) = delete;
    InternetGET& operator=(const InternetGET&) = delete;

    // Starts the request on a worker thread and returns at once; later calls do nothing. The
    // worker hands the outcome to the main thread and waits there until the callback returned.
    // The success callback runs for every complete answer, whatever its HTTP status, unless it is
    // a redirect (never followed) or longer than 64 KiB; the failure callback for those, for no
    // answer, a timeout, a certificate that does not verify, an address that is not https, and a
    // name the host cannot reach ("The Internet appears to be offline.").
    void run();

    // Valid while a callback runs: the body as received; a description of the failure; the HTTP
    // status of the answer's head, 0 when none arrived (a redirect or an oversized answer fails
    // with its status). A caller that wants only a good answer checks for 200 to 299 itself.
    std::string content() const;
    std::string error() const;
    int status() const;

    struct Shared;

private:
    explicit InternetGET(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace hdi::core
