#pragma once

#include <stdexcept>
#include <string>

namespace pos {

// An address that would carry a password or a token in the clear.
class InsecureAddressError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Passes an https:// address, and an http:// one only to this machine
// (localhost, 127.0.0.0/8, ::1), where nothing crosses a network. Anything
// else fails with InsecureAddressError naming `setting`, where the address
// was configured.
void requireSecureAddress(const std::string& url, const std::string& setting);

}  // namespace pos
