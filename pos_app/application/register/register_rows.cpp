#include "application/register/register_rows.h"

namespace pos {

std::optional<PosDto> RegisterRows::current() {
    std::lock_guard lock(mutex_);
    if (!register_) register_ = registers_->getByDeviceId(device_->deviceId());
    return register_;
}

void RegisterRows::keep(const PosDto& row) {
    std::lock_guard lock(mutex_);
    register_ = row;
}

std::optional<StoreDto> RegisterRows::store(int64_t id) {
    std::lock_guard lock(mutex_);
    if (const auto kept = storesKept_.find(id); kept != storesKept_.end()) return kept->second;
    auto row = stores_->getById(id);
    if (row) storesKept_.emplace(id, *row);
    return row;
}

void RegisterRows::forget() {
    std::lock_guard lock(mutex_);
    register_.reset();
    storesKept_.clear();
}

}  // namespace pos
