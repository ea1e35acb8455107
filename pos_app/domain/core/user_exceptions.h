#pragma once

#include <exception>
#include <string>

namespace pos {

// Failures of the staff and member look-ups. Those with a text carry it in
// `message`, already in the current language, so a screen shows it as it is.

class AuthenticationException : public std::exception {
public:
    const char* what() const noexcept override { return "authentication failed"; }
};

class NotFoundUserException : public std::exception {
public:
    const char* what() const noexcept override { return "staff user not found"; }
};

class NotFoundCustomerException : public std::exception {
public:
    const char* what() const noexcept override { return "customer not found"; }
};

template <typename Base>
class MessageException : public Base {
public:
    explicit MessageException(std::string text) : message(std::move(text)) {}
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

// A staff code of the right length matches no staff user.
class UserNotFoundAuthenticationException : public MessageException<AuthenticationException> {
public:
    using MessageException::MessageException;
};

// The staff user found is blocked.
class UserBlockAuthenticationException : public MessageException<AuthenticationException> {
public:
    using MessageException::MessageException;
};

// The staff user lacks the role that the operation asks for.
class UserNotPermissionAuthenticationException : public MessageException<AuthenticationException> {
public:
    using MessageException::MessageException;
};

// A staff code that is not 15 characters long, or a staff barcode that matches nobody.
class NotFoundUserByBarCodeException : public MessageException<NotFoundUserException> {
public:
    using MessageException::MessageException;
};

// A scanned member barcode matches no customer.
class NotFoundCustomerByBarcodeException : public NotFoundCustomerException {};

}  // namespace pos
