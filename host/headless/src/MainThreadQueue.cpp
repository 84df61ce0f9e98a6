#include "host/MainThreadQueue.h"

#include <utility>

namespace host {

void MainThreadQueue::post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t MainThreadQueue::pump() {
    std::size_t due;
    {
        const std::lock_guard lock(mutex_);
        due = tasks_.size();
    }
    std::size_t ran = 0;
    // One task at a time and never under the lock: a task may post, pump again or clear the queue.
    while (ran < due) {
        Task task;
        {
            const std::lock_guard lock(mutex_);
            if (tasks_.empty()) break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        ++ran;
        task();
    }
    return ran;
}

bool MainThreadQueue::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (done()) return true;
        std::unique_lock lock(mutex_);
        const bool work = posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); });
        lock.unlock();
        // Work that keeps arriving must not carry the wait past its deadline.
        if (!work) return done();
        if (std::chrono::steady_clock::now() >= deadline) {
            pump();
            return done();
        }
    }
}

std::size_t MainThreadQueue::pending() const {
    const std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear() {
    std::deque<Task> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed outside the lock, since a task's destruction may release its poster.
}

}  // namespace host
