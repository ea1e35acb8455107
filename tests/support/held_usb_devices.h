#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/usb_hid_enumerator.h"

namespace pos::test {

// The USB devices of a machine as the test says, answer by answer: the n-th
// enumeration answers the n-th list given (the last one from then on). While
// held, an enumeration waits until the test lets it go, as a slow device
// check would; told to fail, it fails so.
class HeldUsbDevices final : public UsbHidEnumerator {
public:
    std::vector<USBDeviceInfo> enumerateDevices() override {
        std::unique_lock lock(mutex_);
        const std::size_t call = calls_++;
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        --waiting_;
        if (failure_) std::rethrow_exception(failure_);
        if (answers_.empty()) return {};
        return answers_[std::min(call, answers_.size() - 1)];
    }

    void answer(std::vector<std::vector<USBDeviceInfo>> answers) {
        std::lock_guard lock(mutex_);
        answers_ = std::move(answers);
    }
    // Every enumeration from now on fails with `failure` (none: answers again).
    void fail(std::exception_ptr failure) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Enumerations started so far, and those that wait now.
    std::size_t calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::size_t waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<USBDeviceInfo>> answers_;
    std::exception_ptr failure_;
    std::size_t calls_ = 0;
    std::size_t waiting_ = 0;
    bool held_ = false;
};

}  // namespace pos::test
