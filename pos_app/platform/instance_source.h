#pragma once

#include <concepts>
#include <functional>

namespace pos {

// Yields an instance that something else keeps, found again at each use and
// never held: whatever holds this can be made before the instance exists,
// and fails only when it is used without one.
template <typename T>
class InstanceSource {
public:
    // Anything that keeps instances by type, as the service registry does;
    // it must outlive this source. Implicit, so that a keeper passes as the
    // source it is.
    template <typename Keeper>
    requires requires(Keeper& keeper) {
        { keeper.template get<T>() } -> std::same_as<T&>;
    }
    InstanceSource(Keeper& keeper) : find_([&keeper]() -> T& { return keeper.template get<T>(); }) {}

    T& get() const { return find_(); }

private:
    std::function<T&()> find_;
};

}  // namespace pos
