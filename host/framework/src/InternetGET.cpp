// Web requests on libcurl. The headless host decides what a request may reach: names it routes to a
// loopback server, trusting the certificate authority it was given; any other name is offline and
// is never looked up. A socket to anything but loopback is refused outright as a second guard.
#include "hdi/core/InternetGET.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "hdi/core/Callback.h"
#include "host/Application.h"
#include "host/Quote.h"

namespace hdi::core {

namespace {

const char* const offlineText = "The Internet appears to be offline.";

// What run() fixes on the main thread, so the worker never reads the host's state.
struct Plan {
    std::string failure;  // set when the request fails without any network access
    host::Network::Route route;
    std::string trustedPem;
    long connectMs = 0;
    long totalMs = 0;
    host::MainThreadQueue* queue = nullptr;
    host::Network* network = nullptr;
};

struct Outcome {
    bool answered = false;  // true: the success callback
    int status = 0;
    std::string body;
    std::string error;
};

}  // namespace

struct InternetGET::Shared {
    std::string address;
    std::unique_ptr<Callback> success;
    std::unique_ptr<Callback> failure;
    Plan plan;        // written before the worker starts
    Outcome outcome;  // written by the worker before it posts; read by the main thread after
    Outcome shown;    // main thread only: what content(), error() and status() report

    std::mutex mutex;
    std::condition_variable released;
    bool cancelled = false;   // the request was destroyed
    bool handedBack = false;  // the callback returned, or its delivery was dropped unrun
    CURLM* multi = nullptr;   // while the transfer runs, so cancelling can wake it
};

namespace {

using Shared = InternetGET::Shared;

bool isCancelled(Shared& s) {
    const std::lock_guard lock(s.mutex);
    return s.cancelled;
}

Outcome failed(std::string error) {
    Outcome o;
    o.error = std::move(error);
    return o;
}

// The scheme (lowercase) and host of an address; nullopt when it is not a web address.
std::optional<std::pair<std::string, std::string>> schemeAndHost(const std::string& address) {
    CURLU* url = curl_url();
    if (!url) return std::nullopt;
    std::optional<std::pair<std::string, std::string>> result;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK)
        result.emplace(scheme, host);
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(url);
    return result;
}

Plan planFor(const std::string& address) {
    host::Application& app = host::Application::instance();
    host::Network& net = app.network();
    Plan plan;
    plan.queue = &app.mainThreadQueue();
    plan.network = &net;
    plan.trustedPem = net.trustedCertificate();
    plan.connectMs = static_cast<long>(net.connectTimeout().count());
    plan.totalMs = static_cast<long>(net.totalTimeout().count());
    const auto parts = schemeAndHost(address);
    if (!parts) {
        plan.failure = "Not a web address: " + address;
    } else if (parts->first != "https") {
        plan.failure = "Only secure (https) addresses are allowed: " + address;
    } else if (const auto route = net.route(parts->second)) {
        plan.route = *route;
    } else {
        plan.failure = offlineText;
    }
    return plan;
}

struct Sink {
    std::string body;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body.size() + n > host::Network::bodyLimit) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    sink->body.append(data, n);
    return n;
}

bool loopback(const curl_sockaddr* a) {
    if (a->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a->addr);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (a->family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a->addr);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

curl_socket_t openLoopbackOnly(void*, curlsocktype purpose, curl_sockaddr* address) {
    if (purpose != CURLSOCKTYPE_IPCXN || !loopback(address)) return CURL_SOCKET_BAD;
    return socket(address->family, address->socktype, address->protocol);
}

struct CurlHandles {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* connectTo = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;
    ~CurlHandles() {
        if (added) curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(connectTo);
        curl_slist_free_all(headers);
    }
};

void configure(CurlHandles& h, const Shared& s, Sink& sink, char* errorBuffer) {
    const Plan& p = s.plan;
    CURL* e = h.easy;
    const std::string target =
        (p.route.address.find(':') != std::string::npos ? "[" + p.route.address + "]" : p.route.address) + ":" +
        std::to_string(p.route.port);
    // Any host and port of this request, and so any connection it makes, goes to the route.
    h.connectTo = curl_slist_append(nullptr, ("::" + target).c_str());
    // Leaves the request line and the Host header, which HTTP/1.1 requires, and nothing else.
    h.headers = curl_slist_append(nullptr, "Accept:");

    curl_easy_setopt(e, CURLOPT_URL, s.address.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(e, CURLOPT_CONNECT_TO, h.connectTo);
    curl_easy_setopt(e, CURLOPT_PROXY, "");  // no proxy from the environment
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, openLoopbackOnly);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!p.trustedPem.empty()) {
        curl_blob blob{const_cast<char*>(p.trustedPem.data()), p.trustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, p.connectMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, p.totalMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(host::Network::bodyLimit));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
}

// The transfer itself, woken at once by a cancel. nullopt when it was cancelled.
std::optional<Outcome> transfer(Shared& s) {
    CurlHandles h;
    if (!h.easy || !h.multi) return failed("The request could not be made.");
    Sink sink;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    configure(h, s, sink, errorBuffer);
    {
        const std::lock_guard lock(s.mutex);
        if (s.cancelled) return std::nullopt;
        s.multi = h.multi;
    }
    struct Unpublish {
        Shared& s;
        ~Unpublish() {
            const std::lock_guard lock(s.mutex);
            s.multi = nullptr;
        }
    } unpublish{s};

    curl_multi_add_handle(h.multi, h.easy);
    h.added = true;
    std::optional<CURLcode> result;
    while (!result) {
        int running = 0;
        if (const CURLMcode mc = curl_multi_perform(h.multi, &running); mc != CURLM_OK)
            return failed(curl_multi_strerror(mc));
        int left = 0;
        while (const CURLMsg* msg = curl_multi_info_read(h.multi, &left))
            if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        if (result) break;
        if (running == 0) return failed("The request ended without a result.");
        curl_multi_poll(h.multi, nullptr, 0, 1000, nullptr);
        if (isCancelled(s)) return std::nullopt;
    }

    long status = 0;  // also when the answer's head came and the rest failed
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &status);
    Outcome o;
    o.status = static_cast<int>(status);
    if (sink.tooLarge || *result == CURLE_FILESIZE_EXCEEDED)
        o.error = "The answer is longer than " + std::to_string(host::Network::bodyLimit) + " bytes.";
    else if (*result != CURLE_OK)
        o.error = "The request failed: " + std::string(*errorBuffer ? errorBuffer : curl_easy_strerror(*result));
    else if (status >= 300 && status < 400)
        o.error = "The server answered with a redirect (HTTP " + std::to_string(status) + "), which is not followed.";
    if (!o.error.empty()) return o;
    o.answered = true;
    o.body = std::move(sink.body);
    return o;
}

// Owned by the delivery task on the main-thread queue. However the task ends, run or dropped
// unrun, its destruction releases the worker.
struct Delivery {
    explicit Delivery(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    ~Delivery() {
        {
            const std::lock_guard lock(shared->mutex);
            shared->handedBack = true;
        }
        shared->released.notify_all();
    }

    void deliver() {
        Shared& s = *shared;
        if (isCancelled(s)) return;  // the request went while its outcome waited in the queue
        s.shown = std::move(s.outcome);
        // The callback may destroy the request; the clones and the outcome stay with this task.
        try {
            (s.shown.answered ? s.success : s.failure)->execute();
        } catch (const std::exception& e) {
            // What it says may carry the web answer's bytes: nothing of it acts on the terminal.
            std::cerr << "InternetGET: a callback threw: " << host::printable(e.what()) << "\n";
        } catch (...) {
            std::cerr << "InternetGET: a callback threw\n";
        }
    }

    std::shared_ptr<Shared> shared;
};

void post(const std::shared_ptr<Shared>& s) {
    auto delivery = std::make_shared<Delivery>(s);
    s->plan.queue->post([delivery] { delivery->deliver(); });
}

void work(std::shared_ptr<Shared> s) {
    struct CountOut {
        host::Network* network;
        ~CountOut() { network->workerEnded(); }
    } countOut{s->plan.network};
    std::optional<Outcome> outcome;
    try {
        outcome = s->plan.failure.empty() ? transfer(*s) : failed(s->plan.failure);
    } catch (const std::exception& e) {
        outcome = failed(std::string("The request failed: ") + e.what());
    }
    if (!outcome || isCancelled(*s)) return;
    s->outcome = std::move(*outcome);
    try {
        post(s);
    } catch (...) {
        return;  // nothing was queued, and nothing waits
    }
    std::unique_lock lock(s->mutex);
    s->released.wait(lock, [&] { return s->handedBack || s->cancelled; });
}

}  // namespace

std::unique_ptr<InternetGET> InternetGET::Async(const std::string& address, const Callback& success,
                                                const Callback& failure) {
    auto shared = std::make_shared<Shared>();
    shared->address = address;
    shared->success.reset(success.clone());
    shared->failure.reset(failure.clone());
    return std::unique_ptr<InternetGET>(new InternetGET(std::move(shared)));
}

InternetGET::InternetGET(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

InternetGET::~InternetGET() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->cancelled = true;
        if (shared_->multi) curl_multi_wakeup(shared_->multi);
    }
    shared_->released.notify_all();
    // A cancelled worker never waits for its callback, so this join cannot wait on the caller,
    // even when the caller is that callback.
    if (worker_.joinable()) worker_.join();
}

void InternetGET::run() {
    if (shared_->plan.queue) return;  // started before
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    shared_->plan = planFor(shared_->address);
    shared_->plan.network->workerStarted();
    try {
        worker_ = std::thread(work, shared_);
    } catch (const std::system_error&) {
        shared_->plan.network->workerEnded();
        // No worker to wait for: the failure goes to the queue from here.
        shared_->outcome = failed("The request could not be started.");
        post(shared_);
    }
}

std::string InternetGET::content() const { return shared_->shown.body; }
std::string InternetGET::error() const { return shared_->shown.error; }
int InternetGET::status() const { return shared_->shown.status; }

}  // namespace hdi::core
