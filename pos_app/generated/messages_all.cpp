/*
 * Turns a requested locale name into a registered catalog. The name is matched against the table
 * of loaders first, then against the names for which a catalog can be built. The result is
 * registered under the matched name and its canonical form. Catalogs are function-local statics,
 * so they are built on demand and stay at one address, as the registry's plain pointers need.
 */
#include "generated/messages_all.h"

#include "generated/locale_name.h"
#include "generated/message_catalogs.h"
#include "generated/message_registry.h"

namespace pos {

const std::map<std::string, std::function<void()>, std::less<>>& MessagesAll::_deferredLibraries() {
    static const std::map<std::string, std::function<void()>, std::less<>> libraries{
        {"en", [] {}}, {"ja", [] {}}, {"vi", [] {}}};
    return libraries;
}

bool MessagesAll::initializeMessages(const std::string& localeName) {
    const auto& libraries = _deferredLibraries();
    const auto available =
        LocaleName::match(localeName, [&libraries](const std::string& name) { return libraries.contains(name); });
    // "ja_JP" is not in the table itself, but its language part is, so `available` becomes "ja";
    // "fr_FR" ends here.
    if (!available) return false;
    libraries.at (*available)();

    MessageRegistry& registry = MessageRegistry::instance();
    registry.setUp();
    if (registry.has(*available)) return true;
    if (const MessageLookup* catalog = _findGeneratedMessagesFor(LocaleName::canonicalized(*available))) {
        registry.add(*available, *catalog);
        // For a short name such as "ja" the canonical form is the same, so this call only stores
        // the same pointer again.
        registry.add(LocaleName::canonicalized(*available), *catalog);
    }
    return true;
}

const MessageLookup* MessagesAll::_findExact(std::string_view localeName) {
    // Each catalog is built the first time it is asked for.
    if (localeName == "en") {
        static const MessageLookup english("en", MessageCatalogs::english());
        return &english;
    }
    if (localeName == "ja") {
        static const MessageLookup japanese("ja", MessageCatalogs::japanese());
        return &japanese;
    }
    if (localeName == "vi") {
        static const MessageLookup vietnamese("vi", MessageCatalogs::vietnamese());
        return &vietnamese;
    }
    return nullptr;
}

bool MessagesAll::_messagesExistFor(std::string_view localeName) {
    try {
        return _findExact(localeName) != nullptr;
    } catch (...) {
        // A catalog whose construction throws counts as absent. Its static stays uninitialized, so
        // the next request tries to build it again.
        return false;
    }
}

const MessageLookup* MessagesAll::_findGeneratedMessagesFor(std::string_view localeName) {
    const auto matched = LocaleName::match(localeName, [](const std::string& name) { return _messagesExistFor(name); });
    return matched ? _findExact(*matched) : nullptr;
}

}  // namespace pos
