#pragma once

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

#include "platform/state_holder.h"

namespace pos {

// A loading state: initial, in progress, or the next loaded data. Equal when
// of the same variant with equal data (containers compare element by element).
template <typename T>
struct BaseState {
    struct Initial {
        std::optional<T> data;
        bool operator==(const Initial&) const = default;
    };
    struct InProgress {
        std::optional<T> data;
        bool operator==(const InProgress&) const = default;
    };
    struct Next {
        std::optional<T> data;
        bool operator==(const Next&) const = default;
    };

    std::variant<Initial, InProgress, Next> value;

    static BaseState initial(std::optional<T> data = std::nullopt) { return {Initial{std::move(data)}}; }
    static BaseState inProgress(std::optional<T> data = std::nullopt) { return {InProgress{std::move(data)}}; }
    static BaseState next(std::optional<T> data) { return {Next{std::move(data)}}; }

    const std::optional<T>& data() const {
        return std::visit([](const auto& s) -> const std::optional<T>& { return s.data; }, value);
    }

    template <typename OnInitial, typename OnInProgress, typename OnNext>
    auto when(OnInitial&& onInitial, OnInProgress&& onInProgress, OnNext&& onNext) const {
        switch (value.index()) {
            case 0:
                return onInitial(data());
            case 1:
                return onInProgress(data());
            default:
                return onNext(data());
        }
    }

    // Runs the operation given for the state's variant; none when it has none.
    template <typename R>
    std::optional<R> whenOrNull(std::function<R(const std::optional<T>&)> onInitial,
                                std::function<R(const std::optional<T>&)> onInProgress,
                                std::function<R(const std::optional<T>&)> onNext) const {
        const auto& chosen = value.index() == 0 ? onInitial : value.index() == 1 ? onInProgress : onNext;
        if (!chosen) return std::nullopt;
        return chosen(data());
    }

    // "BaseState<Name>.next(data: ...)".
    std::string toString(const std::string& typeName) const {
        static constexpr const char* names[] = {"initial", "inProgress", "next"};
        std::ostringstream out;
        out << "BaseState<" << typeName << ">." << names[value.index()] << "(data: ";
        if (!data()) {
            out << "null";
        } else if constexpr (requires(std::ostream & os, const T& t) { os << t; }) {
            out << *data();
        } else {
            out << "Instance of '" << typeName << "'";
        }
        out << ")";
        return out.str();
    }

    bool operator==(const BaseState&) const = default;
};

// A state holder of BaseState that starts in `initial`; screens extend it
// and publish `inProgress` while loading and `next` with the result.
template <typename T>
class BaseCubit : public StateHolder<BaseState<T>> {
public:
    BaseCubit() : StateHolder<BaseState<T>>(BaseState<T>::initial()) {}
};

}  // namespace pos
