/*
 * Builds a register's store service and app bar sources on in-memory repositories, so that a test
 * controls the store's name and can make reading it fail. The register row names store 1 and the
 * store answers with id 1, which keeps the two consistent. Calls outside the expected reads throw
 * std::logic_error, so an unplanned access shows up as an error and not as made-up data. A test
 * that wants to call `fail` or `readers` later keeps its own shared pointer to the store.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "application/register/pos_service.h"
#include "application/register/store_service.h"
#include "design_system_widgets/app_bar/app_bar_sources.h"
#include "domain/core/database_error.h"
#include "domain/repositories/local_pos_repository.h"
#include "domain/repositories/local_store_info_repository.h"
#include "platform/clock.h"
#include "platform/device_info.h"
#include "platform/store_worker.h"

namespace pos::test {

// The register's one store, in memory: its name, or, once `fail` is set, a
// read that fails as a lost database does. It notes the thread of each read.
class OneStore final : public LocalStoreInfoRepository {
public:
    // Without a name the store is still found, but its `nameRM` is empty.
    explicit OneStore(std::optional<std::string> name) : name_(std::move(name)) {}

    // Lasts for the rest of the object's life, as nothing clears the flag; the lock lets a test
    // call it while another thread reads.
    void fail() {
        std::lock_guard lock(mutex_);
        failing_ = true;
    }
    std::vector<std::thread::id> readers() const {
        std::lock_guard lock(mutex_);
        return readers_;
    }

    StoreDto getCurrentById(int64_t) override {
        std::lock_guard lock(mutex_);
        // Noted before the failure check, so `readers` lists the failed reads as well, with one
        // entry per read even when a thread repeats.
        readers_.push_back(std::this_thread::get_id());
        if (failing_) throw DatabaseConnectionLostError("the database connection was lost");
        StoreDto store;
        store.idRM = 1;
        store.nameRM = name_;
        return store;
    }
    StoreDto getCurrent() override { throw std::logic_error("the placeholder store is never read"); }
    std::optional<StoreDto> getById(int64_t) override { throw std::logic_error("not read"); }
    std::vector<StoreDto> getByKeyword(const std::string&, int) override { throw std::logic_error("not read"); }
    std::vector<StoreDto> getPage(int, int) override { throw std::logic_error("not read"); }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> name_;
    bool failing_ = false;
    std::vector<std::thread::id> readers_;
};

// This machine's register, of store 1.
class OneRegister final : public LocalPosRepository {
public:
    // Whatever device id is asked for, the answer is a row of store 1 with its other fields left
    // at their defaults.
    std::optional<PosDto> getByDeviceId(const std::string&) override {
        PosDto row;
        row.storeIdRM = 1;
        return row;
    }
    void lockDevice(const std::string&) override { refuse(); }
    void lockStore(int64_t) override { refuse(); }
    PosDto getById(const std::string&) override { refuse(); }
    std::vector<PosDto> getAll(int64_t) override { refuse(); }
    PosDto insertPos(const PosDto&) override { refuse(); }
    void update(const std::string&, const PosUpdate&) override { refuse(); }
    void clean(const std::string&) override { refuse(); }

private:
    // Being [[noreturn]], it lets the overrides above that must return a value end in this call
    // without a return statement.
    [[noreturn]] static void refuse() { throw std::logic_error("the register is only read"); }
};

// A fixed device id and an empty product id, so that nothing depends on the computer running the
// tests.
class OneMachine final : public DeviceInfo {
public:
    std::string deviceId() const override { return "machine-1"; }
    std::string productId() const override { return {}; }
};

// The store service of a register of `store`.
inline std::shared_ptr<StoreService> storeServiceOf(std::shared_ptr<OneStore> store) {
    return std::make_shared<StoreService>(
        std::move(store),
        std::make_shared<PosService>(std::make_shared<OneRegister>(), std::make_shared<OneMachine>(), nullptr));
}

// What an app bar reads: `clock`, and the name of `store` on a worker of its own.
inline AppBarSources appBarOver(std::shared_ptr<OneStore> store, std::shared_ptr<const Clock> clock) {
    // Each call makes a new worker and a new store service, so two app bars over one store share
    // only that store and whichever clock they were given.
    return AppBarSources{std::move(clock), StoreNameCubit::Services{storeServiceOf(std::move(store))},
                         std::make_shared<StoreWorker>()};
}

}  // namespace pos::test
