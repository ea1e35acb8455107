#pragma once

#include <functional>
#include <string>

namespace pos {

// Runs a unit of work on the store's database as one transaction: every
// statement of it is stored, or none is. A failure rolls the unit back and
// reaches the caller; a unit started inside another one joins it.
class TransactionRunner {
public:
    virtual ~TransactionRunner() = default;
    virtual void run(const std::function<void()>& work) = 0;
    // Inside `run`: holds a lock on `key` until the unit ends. A unit that
    // takes the same lock waits for it, also for the unit of a session whose
    // connection was lost and that the server has not ended yet.
    virtual void lockKey(const std::string& key) = 0;
};

}  // namespace pos
