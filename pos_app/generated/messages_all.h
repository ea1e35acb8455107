#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "generated/message_lookup.h"

namespace pos {

// Registration of the compiled-in catalogs (English "en", Japanese "ja",
// Vietnamese "vi") with the message registry.
class MessagesAll {
public:
    // Registers the catalog that `localeName` matches. False, and nothing
    // registered, when it matches none of the three.
    static bool initializeMessages(const std::string& localeName);

    // The locale names with their loaders; every catalog is part of the program,
    // so a loader has nothing to load.
    static const std::map<std::string, std::function<void()>, std::less<>>& _deferredLibraries();

    // The catalog of exactly "en", "ja" or "vi", built on first use; otherwise nullptr.
    static const MessageLookup* _findExact(std::string_view localeName);

    // Whether _findExact gives a catalog; false as well when it fails.
    static bool _messagesExistFor(std::string_view localeName);

    // The catalog of the name that `localeName` matches among the three.
    static const MessageLookup* _findGeneratedMessagesFor(std::string_view localeName);
};

}  // namespace pos
