#pragma once

#include <ostream>
#include <string>
#include <variant>

namespace pos {

// What the menu and home screens show: a spinner, their content, or an error.
class HomeState {
public:
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Data {
        bool operator==(const Data&) const = default;
    };
    struct Error {
        std::string error;
        bool operator==(const Error&) const = default;
    };

    static HomeState loading() { return HomeState(Loading{}); }
    static HomeState data() { return HomeState(Data{}); }
    static HomeState error(std::string text) { return HomeState(Error{std::move(text)}); }

    bool isLoading() const { return std::holds_alternative<Loading>(value_); }
    bool isData() const { return std::holds_alternative<Data>(value_); }
    // The error's text; null for the other variants.
    const std::string* error() const {
        const auto* e = std::get_if<Error>(&value_);
        return e ? &e->error : nullptr;
    }

    // "HomeState.loading()", "HomeState()", "HomeState.error(error: error)".
    std::string describe() const;

    bool operator==(const HomeState&) const = default;

private:
    explicit HomeState(std::variant<Loading, Data, Error> value) : value_(std::move(value)) {}

    std::variant<Loading, Data, Error> value_;
};

inline std::ostream& operator<<(std::ostream& out, const HomeState& state) { return out << state.describe(); }

}  // namespace pos
