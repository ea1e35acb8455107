#pragma once

#include <functional>

namespace pos {

// Where the store worker hands a finished job's result back. The screens bind
// one to a QObject so a closed screen never receives a late result.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    virtual void dispatch(std::function<void()> callback) = 0;
};

}  // namespace pos
