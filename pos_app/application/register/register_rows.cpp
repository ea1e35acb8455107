/*
 * Holds the mutex during the database read too, so that a forget cannot fall between reading a row
 * and keeping it.
 */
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

void RegisterRows::forget() {
    std::lock_guard lock(mutex_);
    register_.reset();
}

}  // namespace pos
