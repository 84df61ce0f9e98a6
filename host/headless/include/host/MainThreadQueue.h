// The host's main-thread queue: work of framework threads (web requests, key monitors) waits here
// until the driver pumps it on the main thread, the one thread the plug-in's code runs on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace host {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // From any thread. The task runs on the main thread at a later pump, or is destroyed unrun when
    // the queue is cleared; a poster that waits for its task learns either way through the task's
    // own destruction.
    void post(Task task);

    // Main thread: runs the tasks queued when it was called, in order, and returns how many ran.
    // Tasks they post wait for the next pump. An exception from a task leaves the rest queued and
    // reaches the caller.
    std::size_t pump();

    // Main thread: pumps, and sleeps only until a task is posted, until done() holds or the timeout
    // has passed. done() is asked on the main thread, first before any waiting. True when it held.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    std::size_t pending() const;

    // Drops every queued task unrun (Application::reset).
    void clear();

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> tasks_;
};

}  // namespace host
