// Tests of web requests: a fresh headless host that trusts the test certificate authority, time
// limits that a loaded machine stays within, and requests whose callbacks record what they were
// given.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "Patience.h"
#include "TestCertificates.h"
#include "TlsTestServer.h"
#include "hdi/core/InternetGET.h"

namespace testing_support {

inline const std::string updateHost = "updates.railwright.example";
inline const std::string checkAddress = "https://updates.railwright.example/check/currentversion.php?p=RWTL";

// One request and what its callbacks saw; content, error and status are read inside the callback,
// the only time they are valid.
struct Answer {
    std::unique_ptr<hdi::core::InternetGET> request;
    int successes = 0;
    int failures = 0;
    std::string content;
    std::string error;
    int status = -1;
    std::thread::id thread;
    std::function<void()> during;  // runs inside the callback, after the recording

    void succeeded();
    void failed();
    int calls() const { return successes + failures; }
};

class WebTest : public HostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static host::Network& net() { return app().network(); }
    static host::MainThreadQueue& queue() { return app().mainThreadQueue(); }
    // Routes the name to the server on 127.0.0.1.
    void route(const TlsTestServer& server, const std::string& name = updateHost);
    // A new request for the address, run unless told otherwise.
    Answer& start(const std::string& address = checkAddress, bool run = true);
    // Pumps the main-thread queue until the request's callback ran (bounded).
    bool settle(Answer& answer, std::chrono::milliseconds timeout = patience);
    // Waits without pumping, bounded, until the condition holds.
    static bool waitWithoutPumping(const std::function<bool()>& what, std::chrono::milliseconds timeout = patience);

    std::vector<std::unique_ptr<Answer>> answers;
};

}  // namespace testing_support
