#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "generated/message_lookup.h"

namespace pos {

namespace test {
class MessageState;
}

// The process-wide state of the message lookup: the default locale name and the
// catalogs registered by locale name. The registry does not exist until the first
// registration sets it up. Services read texts on the store worker while the UI
// thread may load a locale, so every access is locked.
class MessageRegistry {
public:
    static MessageRegistry& instance();

    // "en_US" until a locale is loaded.
    std::string defaultLocale() const;
    void setDefaultLocale(std::string name);

    bool isSetUp() const;
    void setUp();  // an empty registry, unless there is one already
    bool has(const std::string& localeName) const;
    void add(const std::string& localeName, const MessageLookup& catalog);

    // The catalog for the default locale: none before the registry is set up,
    // otherwise the one registered under the name that the locale name matches
    // (possibly none). The last name asked for and its answer are remembered, so
    // reads in one locale match names once.
    const MessageLookup* catalogForDefaultLocale();

private:
    // Tests go back to the state at start-up.
    friend class test::MessageState;

    const MessageLookup* catalogForLocked(const std::string& localeName);

    mutable std::mutex mutex_;
    std::string defaultLocale_ = "en_US";
    std::optional<std::map<std::string, const MessageLookup*, std::less<>>> catalogs_;
    std::optional<std::string> lastName_;
    const MessageLookup* lastCatalog_ = nullptr;
};

}  // namespace pos
