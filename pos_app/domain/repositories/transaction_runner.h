#pragma once

#include <functional>

namespace pos {

// Runs a unit of work on the store's database as one transaction: every
// statement of it is stored, or none is. A failure rolls the unit back and
// reaches the caller; a unit started inside another one joins it.
class TransactionRunner {
public:
    virtual ~TransactionRunner() = default;
    virtual void run(const std::function<void()>& work) = 0;
};

}  // namespace pos
