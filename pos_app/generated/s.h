#pragma once

#include <atomic>
#include <initializer_list>
#include <string>

#include "generated/locale.h"
#include "generated/message_argument.h"
#include "generated/message_key.h"

namespace pos {

namespace test {
class MessageState;
}

// Every text that the register shows or prints, read by key from the catalog of
// the current locale: S::current().inf_pos_004(), S::current().info_pos_012(500).
// A key that the current catalog lacks gives its English text. Read a text when it
// is shown; never keep one across a change of locale.
class S {
public:
    // Registers the locale's catalog (when there is one) and makes the locale's
    // name the default locale; the texts change at their next read.
    static const S& load(const Locale& locale);

    // The instance made by the latest load; std::logic_error before any load.
    static const S& current();

    // One operation per key; a key's "__" reads "_" in C++.
#include "generated/s_operations.inc"

private:
    // Tests go back to the state before the first load.
    friend class test::MessageState;

    S() = default;

    std::string text(MessageKey key, std::initializer_list<MessageArgument> arguments) const;

    // S has no state of its own, so one instance serves every load.
    static std::atomic<const S*> current_;
};

}  // namespace pos
