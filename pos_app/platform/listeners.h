#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/subscription.h"

namespace pos {

// A list of callbacks that tolerates listeners being added or removed while it
// notifies: a listener removed during a call is not called afterwards, one added
// during a call is first called on the next notification.
template <typename T>
class Listeners {
public:
    using Callback = std::function<void(const T&)>;

    Listeners() : entries_(std::make_shared<std::vector<Entry>>()) {}

    Subscription add(Callback callback) {
        const uint64_t id = nextId_++;
        entries_->push_back(Entry{id, std::make_shared<Callback>(std::move(callback))});
        std::weak_ptr<std::vector<Entry>> weak = entries_;
        return Subscription([weak, id] {
            if (auto entries = weak.lock()) {
                std::erase_if(*entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    void notify(const T& value) const {
        // Snapshot the ids so changes made by a callback don't invalidate the walk.
        std::vector<uint64_t> ids;
        ids.reserve(entries_->size());
        for (const auto& e : *entries_) ids.push_back(e.id);
        for (uint64_t id : ids) {
            auto it = std::find_if(entries_->begin(), entries_->end(), [id](const Entry& e) { return e.id == id; });
            if (it == entries_->end()) continue;
            auto callback = it->callback;  // keeps the callback alive while it runs
            (*callback)(value);
        }
    }

    size_t size() const { return entries_->size(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    std::shared_ptr<std::vector<Entry>> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace pos
