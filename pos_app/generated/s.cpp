/*
 * Switches the locale and reads texts in it. A load registers the catalog before it changes the
 * default name, and publishes the shared instance last. Each text read asks the registry anew, so
 * references to S obtained earlier follow a later load.
 */
#include "generated/s.h"

#include <atomic>
#include <span>
#include <stdexcept>

#include "generated/locale_name.h"
#include "generated/message_catalogs.h"
#include "generated/message_registry.h"
#include "generated/messages_all.h"

namespace pos {

std::atomic<const S*> S::current_{nullptr};

const S& S::load(const Locale& locale) {
    // A country code that is present but empty is dropped, leaving the language code alone.
    const std::string name =
        locale.countryCode && locale.countryCode->empty() ? locale.languageCode : locale.toString();
    const std::string canonical = LocaleName::canonicalized(name);
    MessagesAll::initializeMessages(canonical);
    // The name becomes the default even when no catalog matches it; text() then falls back to
    // English.
    MessageRegistry::instance().setDefaultLocale(canonical);
    static const S instance;
    current_.store(&instance);
    return instance;
}

const S& S::current() {
    const S* instance = current_.load();
    if (instance == nullptr) throw std::logic_error("S::current() read before S::load()");
    return *instance;
}

std::string S::text(MessageKey key, std::initializer_list<MessageArgument> arguments) const {
    const std::span<const MessageArgument> args(arguments.begin(), arguments.size());
    // The English entry serves twice: its key is looked up in the current catalog, and its message
    // is the fallback.
    const MessageEntry& english = MessageCatalogs::english(key);
    const MessageLookup* catalog = MessageRegistry::instance().catalogForDefaultLocale();
    const MessageTemplate* message = catalog != nullptr ? catalog->find(english.key) : nullptr;
    return (message != nullptr ? *message : english.message).apply(args);
}

}  // namespace pos
