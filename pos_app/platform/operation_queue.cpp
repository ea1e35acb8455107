#include "platform/operation_queue.h"

#include <deque>
#include <stdexcept>
#include <thread>

#include "platform/debug_log.h"

namespace pos {

struct OperationQueue::Queue {
    struct Waiting {
        std::string name;
        Start start;
        Failed failed;
    };

    std::deque<Waiting> waiting;
    bool running = false;
    bool draining = false;
    bool closed = false;

    // Starts the waiting operations, one at a time. Called again from inside
    // (an operation that ends while it starts), it leaves the work to the
    // loop that runs already, so starts never nest.
    // `self` must be a copy the caller holds, not the owner's own pointer:
    // an operation may close and destroy the owner while it starts.
    static void drain(const std::shared_ptr<Queue>& self);
};

struct OperationQueue::Running {
    Running(std::weak_ptr<Queue> owner, std::string operation, Failed onFailure)
        : queue(std::move(owner)), name(std::move(operation)), failed(std::move(onFailure)) {}
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    std::weak_ptr<Queue> queue;
    std::string name;
    Failed failed;
    bool ended = false;
    std::thread::id thread = std::this_thread::get_id();
};

OperationQueue::Running::~Running() {
    if (ended) return;
    if (thread != std::this_thread::get_id()) {
        // Only while the program ends: a result that could not be handed back.
        debugLog()->warn("{}: let go off its thread without an ending", name);
        return;
    }
    if (!Handle::isLive(*this)) return;  // its screen is closed: nothing is owed
    debugLog()->error("{}: ended without finishing", name);
    // The last handle is gone: nobody else can end it.
    Handle::end(*this, std::make_exception_ptr(std::logic_error(name + " ended without finishing")));
}

void OperationQueue::Queue::drain(const std::shared_ptr<Queue>& self) {
    if (self->draining) return;
    self->draining = true;
    while (!self->closed && !self->running && !self->waiting.empty()) {
        Waiting next = std::move(self->waiting.front());
        self->waiting.pop_front();
        self->running = true;
        auto running = std::make_shared<Running>(self, std::move(next.name), std::move(next.failed));
        try {
            next.start(Handle(running));
        } catch (...) {
            Handle::threw(*running, std::current_exception());
        }
        // Leaving here, a start that kept no handle and did not end has ended.
    }
    self->draining = false;
}

OperationQueue::OperationQueue() : queue_(std::make_shared<Queue>()) {}

OperationQueue::~OperationQueue() { close(); }

void OperationQueue::enqueue(std::string name, Start start, Failed failed) {
    if (queue_->closed) {
        debugLog()->debug("{}: its screen is closed; dropped", name);
        return;
    }
    queue_->waiting.push_back(Queue::Waiting{std::move(name), std::move(start), std::move(failed)});
    const auto queue = queue_;
    Queue::drain(queue);
}

bool OperationQueue::idle() const { return !queue_->running && queue_->waiting.empty(); }

void OperationQueue::close() {
    queue_->closed = true;
    queue_->waiting.clear();
}

bool OperationQueue::Handle::isLive(const Running& running) {
    if (running.ended) return false;
    const auto queue = running.queue.lock();
    return queue && !queue->closed;
}

void OperationQueue::Handle::end(Running& running, std::exception_ptr error) {
    if (running.ended) {
        debugLog()->warn("{}: ended a second time; ignored", running.name);
        return;
    }
    running.ended = true;
    const auto queue = running.queue.lock();
    if (!queue || queue->closed) return;
    if (error && running.failed) {
        try {
            running.failed(error);
        } catch (...) {
            debugLog()->error("{}: its failure path threw: {}", running.name,
                              describeFailure(std::current_exception()));
        }
    }
    // Only now: an operation its failure path gives waits behind this one.
    queue->running = false;
    Queue::drain(queue);
}

void OperationQueue::Handle::threw(Running& running, std::exception_ptr error) {
    debugLog()->error("{}: threw: {}", running.name, describeFailure(error));
    end(running, std::move(error));
}

}  // namespace pos
