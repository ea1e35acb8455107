/*
 * Answers which catalog serves the default locale, with one mutex guarding the name, the catalog
 * map and a one-entry memory of the last match. Registration fills the map and clears that memory;
 * the next read fills it again through LocaleName::match. Catalogs are held by plain pointer, so
 * each must outlive its registration.
 */
#include "generated/message_registry.h"

#include "generated/locale_name.h"

namespace pos {

MessageRegistry& MessageRegistry::instance() {
    static MessageRegistry registry;
    return registry;
}

std::string MessageRegistry::defaultLocale() const {
    std::lock_guard lock(mutex_);
    return defaultLocale_;
}

void MessageRegistry::setDefaultLocale(std::string name) {
    std::lock_guard lock(mutex_);
    // The remembered match needs no reset here, since catalogForLocked() compares its name with
    // the new one.
    defaultLocale_ = std::move(name);
}

bool MessageRegistry::isSetUp() const {
    std::lock_guard lock(mutex_);
    return catalogs_.has_value();
}

void MessageRegistry::setUp() {
    std::lock_guard lock(mutex_);
    if (!catalogs_) catalogs_.emplace();
}

bool MessageRegistry::has(const std::string& localeName) const {
    std::lock_guard lock(mutex_);
    return catalogs_ && catalogs_->contains(localeName);
}

void MessageRegistry::add(const std::string& localeName, const MessageLookup& catalog) {
    std::lock_guard lock(mutex_);
    if (!catalogs_) catalogs_.emplace();
    catalogs_->insert_or_assign(localeName, &catalog);
    // A name remembered without a catalog may match the new one.
    lastName_.reset();
    lastCatalog_ = nullptr;
}

const MessageLookup* MessageRegistry::catalogForDefaultLocale() {
    std::lock_guard lock(mutex_);
    return catalogForLocked(defaultLocale_);
}

// The caller must hold mutex_. It is not recursive, so the lambda reads the map directly instead
// of calling has().
const MessageLookup* MessageRegistry::catalogForLocked(const std::string& localeName) {
    if (!catalogs_) return nullptr;
    if (lastName_ == localeName) return lastCatalog_;
    const auto matched =
        LocaleName::match(localeName, [this](const std::string& name) { return catalogs_->contains(name); });
    // A miss is remembered too, as a null catalog.
    lastName_ = localeName;
    lastCatalog_ = matched ? catalogs_->at(*matched) : nullptr;
    return lastCatalog_;
}

}  // namespace pos
