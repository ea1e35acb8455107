#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "domain/repositories/mock_pos_info_repository.h"

namespace pos::test {

// The registers' day summaries as a test sets them; with `fail`, reading
// them all fails as a broken generator would, with `failure` as that
// failure instead. While held, reading them all waits until the test lets it
// go, as a database that does not answer would; it records the thread it ran on.
class ScriptedRegisters : public MockPosInfoRepository {
public:
    std::vector<PosInfoDto> rows;
    bool fail = false;
    std::exception_ptr failure;

    std::vector<PosInfoDto> getAll() override {
        std::unique_lock lock(mutex_);
        readOn_ = std::this_thread::get_id();
        ++reads_;
        changed_.notify_all();
        // The cap only ends a test whose read is never let go; it is never what a test waits for.
        changed_.wait_for(lock, std::chrono::minutes(1), [this] { return !held_; });
        if (failure) std::rethrow_exception(failure);
        if (fail) throw std::runtime_error("generator out of order");
        return rows;
    }
    std::vector<PosInfoDto> getPaginationData(const Pagination&, const std::optional<PosInfoQuery>&) override {
        return rows;
    }
    std::vector<PosInfoDto> getAllByQuery(const PosInfoQuery&) override { return rows; }
    int64_t countRecords(const PosInfoQuery&) override { return static_cast<int64_t>(rows.size()); }
    void update(const PosInfoDto&) override {}

    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Waits (within a generous cap) until `count` reads have started.
    bool waitForReads(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return reads_ >= count; });
    }
    std::size_t reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    std::thread::id readOn() const {
        std::lock_guard lock(mutex_);
        return readOn_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::size_t reads_ = 0;
    std::thread::id readOn_;
};

// A register's summary: its name and the day's revenue.
inline PosInfoDto registerWith(const std::string& name, int64_t revenue) {
    PosInfoDto row;
    row.namePosRM = name;
    row.dailyRevenueRM = revenue;
    return row;
}

}  // namespace pos::test
