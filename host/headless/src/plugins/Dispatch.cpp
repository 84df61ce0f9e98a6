// What plug-ins register with their dispatcher besides notifiers: key-press monitors, served by a
// keyboard thread through the main-thread queue, and annotators with the texts they draw.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "hdi/core/Dispatcher.h"
#include "host/Application.h"
#include "host/Plugins.h"

namespace host {

// ---------------------------------------------------------------------------------------------
// Key-press monitors

namespace {
// Only these eight keys can be watched: addKeyMonitor refuses any other with 0.
bool isMonitoredKey(std::int32_t key) {
    using namespace hdi::core;
    for (VirtualKey k : {UpArrowVirtualKey, DownArrowVirtualKey, LeftArrowVirtualKey, RightArrowVirtualKey,
                         Digit4VirtualKey, Digit5VirtualKey, Digit6VirtualKey, Digit8VirtualKey})
        if (key == k) return true;
    return false;
}

// The keyboard thread waits until the main thread has run its task, or dropped it unrun.
struct KeyHandoff {
    std::mutex mutex;
    std::condition_variable handled;
    bool done = false;

    bool isDone() {
        const std::lock_guard lock(mutex);
        return done;
    }
};

// Travels with the posted task and releases the keyboard thread when the task is gone.
struct HandoffRelease {
    explicit HandoffRelease(std::shared_ptr<KeyHandoff> h) : handoff(std::move(h)) {}
    HandoffRelease(const HandoffRelease&) = delete;
    HandoffRelease& operator=(const HandoffRelease&) = delete;
    // Runs when the posted task and every copy of it are destroyed, whether the task ran or not.
    // done is set under the lock before notifying, so a waiter cannot miss the wake-up.
    ~HandoffRelease() {
        {
            const std::lock_guard lock(handoff->mutex);
            handoff->done = true;
        }
        handoff->handled.notify_all();
    }

    std::shared_ptr<KeyHandoff> handoff;
};
}  // namespace

// Ids count up from 1 until reset, so 0 is free to mean refused; each monitor keeps its own clone
// of the callback.
std::uint32_t Plugins::addKeyMonitor(PluginSlot slot, std::int32_t key, const hdi::core::Callback& callback) {
    if (refuseMonitors_ || !accepts(slot) || !isMonitoredKey(key)) return 0;
    monitors_.push_back({++lastMonitorId_, slot, key, CallbackClone(callback.clone())});
    return monitors_.back().id;
}

bool Plugins::removeKeyMonitor(PluginSlot slot, std::uint32_t id) {
    // Only the slot that added the monitor removes it; the same id under another slot leaves it in
    // place and gives false.
    return std::erase_if(monitors_, [&](const KeyMonitor& m) { return m.id == id && m.plugin == slot; }) > 0;
}

void Plugins::deliverKey(std::uint32_t monitorId) {
    // An earlier monitor's callback may have removed this one.
    const auto it =
        std::find_if(monitors_.begin(), monitors_.end(), [&](const KeyMonitor& m) { return m.id == monitorId; });
    if (it == monitors_.end() || !accepts(it->plugin)) return;
    const PluginSlot slot = it->plugin;
    // Cloned before running, since the callback may remove its own monitor and so erase the
    // element holding the original.
    const CallbackClone copy(it->callback->clone());
    runAs(slot, [&] { copy->execute(); });
}

bool Plugins::keyPress(std::int32_t virtualKey) {
    // The ids are taken now: a monitor added while the callbacks run does not hear this press, and
    // deliverKey skips one removed meanwhile.
    std::vector<std::uint32_t> watching;
    for (const KeyMonitor& m : monitors_)
        if (m.key == virtualKey && accepts(m.plugin)) watching.push_back(m.id);
    if (watching.empty()) return false;

    MainThreadQueue& queue = Application::instance().mainThreadQueue();
    auto handoff = std::make_shared<KeyHandoff>();
    // The keyboard thread posts the delivery and blocks until its release runs; meanwhile this
    // thread pumps the main-thread queue, at most a second per call, until done, so the posted
    // task can run.
    std::thread keyboard([this, &queue, handoff, watching] {
        // HandoffRelease cannot be copied, so the task holds it through a shared pointer; it is
        // destroyed only with the last copy of the task.
        auto release = std::make_shared<HandoffRelease>(handoff);
        queue.post([this, watching, release = std::move(release)] {
            for (std::uint32_t id : watching) deliverKey(id);
        });
        std::unique_lock lock(handoff->mutex);
        handoff->handled.wait(lock, [&] { return handoff->done; });
    });
    while (!handoff->isDone()) queue.pumpUntil([&] { return handoff->isDone(); }, std::chrono::seconds(1));
    keyboard.join();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Annotators

std::uint64_t Plugins::makeAnnotator(const std::string& name, const hdi::core::Callback& callback) {
    // An annotator belongs to the plug-in running when it is made; outside the accepted stages
    // none is made and 0 is returned.
    if (!accepts(active_)) return 0;
    auto a = std::make_unique<HostAnnotator>();
    a->id = ++lastAnnotatorId_;
    a->name = name;
    a->plugin = active_;
    a->callback.reset(callback.clone());
    annotators_.push_back(std::move(a));
    return annotators_.back()->id;
}

HostAnnotator* Plugins::annotator(std::uint64_t id) {
    for (const auto& a : annotators_)
        if (a->id == id) return a->alive ? a.get() : nullptr;
    return nullptr;
}

void Plugins::registerAnnotator(PluginSlot slot, std::uint64_t id, bool registered) {
    HostAnnotator* a = annotator(id);
    // Unregistering needs no accepted slot; registering does, and moves the annotator to that
    // slot.
    if (!a || (registered && !accepts(slot))) return;
    a->registered = registered;
    if (registered) a->plugin = slot;
}

void Plugins::sendAnnotationMessage() {
    // The view is drawn afresh: what no active annotator draws again is gone.
    annotations_.clear();
    // Due ids are collected first and each is looked up again before its turn, since an earlier
    // annotator's callback may have ended or deactivated it.
    std::vector<std::uint64_t> due;
    for (const auto& a : annotators_)
        if (a->alive && a->registered && a->active && accepts(a->plugin)) due.push_back(a->id);
    if (due.empty()) return;
    ++annotationMessages_;
    for (std::uint64_t id : due) {
        const HostAnnotator* a = annotator(id);
        if (!a || !a->active) continue;
        const CallbackClone copy(a->callback->clone());
        // drawing_ names the annotator whose texts annotateText records; colour and font start
        // afresh for each annotator.
        drawing_ = a;
        drawColor_ = hdi::core::Color();
        drawFont_ = 0;
        runAs(a->plugin, [&] { copy->execute(); });
        drawing_ = nullptr;
    }
}

bool Plugins::annotateText(const std::string& text, const hdi::core::Point& at, bool bottomMargin) {
    // Texts are taken only during an annotator's turn, tagged with its name and the colour and
    // font it set.
    if (!drawing_) return false;
    annotations_.push_back({text, at, drawColor_, drawFont_, bottomMargin, drawing_->name});
    return true;
}

void Plugins::setAnnotationColor(const hdi::core::Color& color) {
    if (drawing_) drawColor_ = color;
}

void Plugins::setAnnotationFont(int font) {
    if (drawing_) drawFont_ = font;
}

}  // namespace host
