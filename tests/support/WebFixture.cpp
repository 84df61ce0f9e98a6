/*
 * Answer records what a request's success or failure callback saw, while WebTest creates requests,
 * keeps their Answers until teardown and waits for callbacks. Each Answer is owned through a
 * unique_ptr in answers, so the address handed to its callbacks stays valid when the vector grows.
 * Teardown drops every Answer, and with it every request, before checking that no worker is still
 * running.
 */
#include "WebFixture.h"

#include "hdi/core/Callback.h"

namespace testing_support {

void Answer::succeeded() {
    ++successes;
    content = request->content();
    status = request->status();
    // The calling thread is recorded so a test can compare it with its own.
    thread = std::this_thread::get_id();
    if (during) during();
}

void Answer::failed() {
    ++failures;
    error = request->error();
    status = request->status();
    thread = std::this_thread::get_id();
    if (during) during();
}

void WebTest::SetUp() {
    HostTest::SetUp();
    net().setTrustedCertificate(testCertificates().authorityPem);
    // A test that wants a limit to end its request sets a short one itself.
    net().setTimeouts(answerLimit, answerLimit);
}

void WebTest::TearDown() {
    // Destroying the requests first gives their workers the chance to end before the count below
    // is checked.
    answers.clear();
    EXPECT_EQ(net().workersRunning(), 0) << "a request's worker outlived it";
    HostTest::TearDown();
}

void WebTest::route(const TlsTestServer& server, const std::string& name) {
    ASSERT_TRUE(net().setRoute(name, "127.0.0.1", server.port()));
}

Answer& WebTest::start(const std::string& address, bool run) {
    answers.push_back(std::make_unique<Answer>());
    Answer& a = *answers.back();
    a.request = hdi::core::InternetGET::Async(address, hdi::core::__Callback<Answer>(&a, &Answer::succeeded),
                                              hdi::core::__Callback<Answer>(&a, &Answer::failed));
    // Passing run as false lets a test act on the request before it runs.
    if (run) a.request->run();
    return a;
}

bool WebTest::settle(Answer& answer, std::chrono::milliseconds timeout) {
    // Returns false if the timeout passes before any callback has run.
    return queue().pumpUntil([&] { return answer.calls() > 0; }, timeout);
}

bool WebTest::waitWithoutPumping(const std::function<bool()>& what, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!what()) {
        // The deadline is tested only after the condition, so a condition that already holds is
        // reported as met even with a zero timeout.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
