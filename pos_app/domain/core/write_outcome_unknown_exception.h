#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace pos {

// A write's answer was lost and looking its key up failed too: the write may
// be stored. The caller keeps `key` and sends it again with the next press,
// which then stores nothing twice.
class WriteOutcomeUnknownException : public std::exception {
public:
    explicit WriteOutcomeUnknownException(std::string key) : key_(std::move(key)) {}
    const char* what() const noexcept override { return "whether the write was stored is unknown"; }
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

}  // namespace pos
