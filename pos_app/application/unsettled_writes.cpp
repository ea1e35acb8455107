/*
 * Holds the kept writes in a list and mirrors the whole list to the preferences store as a JSON
 * array after each change. The constructor reads that array back, keep and settle edit the list by
 * key, and the queries answer with copies. One mutex guards the list.
 */
#include "application/unsettled_writes.h"

#include <algorithm>
#include <exception>

#include "platform/debug_log.h"

namespace pos {

UnsettledWrites::UnsettledWrites(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {
    if (!store_) return;
    const auto kept = store_->getString(kPreferencesKey);
    if (!kept) return;
    try {
        for (const auto& entry : Json::parse(*kept)) {
            // A missing kind or key throws and ends in the catch below; missing data falls back to
            // an empty object.
            writes_.push_back(Write{entry.at("kind").get<std::string>(), entry.at("key").get<std::string>(),
                                    entry.value("data", Json::object())});
        }
    } catch (const std::exception& e) {
        // Dropping them would let a stored write be repeated: start-up stops.
        throw PreferencesError(std::string("the kept writes of unknown outcome cannot be read: ") + e.what());
    }
}

// Takes no lock: keep and settle call it with mutex_ held, and locking that mutex again here would
// deadlock.
void UnsettledWrites::save() const {
    if (!store_) return;
    Json entries = Json::array();
    for (const auto& write : writes_)
        entries.push_back(Json{{"kind", write.kind}, {"key", write.key}, {"data", write.data}});
    store_->setString(kPreferencesKey, entries.dump());
}

void UnsettledWrites::keep(const Write& write) {
    std::lock_guard lock(mutex_);
    // A write sent again takes the place of its earlier entry, so it keeps its age in the order
    // that of relies on.
    const auto same = std::find_if(writes_.begin(), writes_.end(), [&](const Write& w) { return w.key == write.key; });
    if (same != writes_.end()) {
        *same = write;
    } else {
        writes_.push_back(write);
    }
    save();
    debugLog()->debug("unsettled writes: {} {} kept until it is settled", write.kind, write.key);
}

void UnsettledWrites::warnKept(const Write& write) {
    debugLog()->warn("unsettled writes: the outcome of {} {} is unknown: kept until it is settled", write.kind,
                     write.key);
}

void UnsettledWrites::settle(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto before = writes_.size();
    writes_.erase(std::remove_if(writes_.begin(), writes_.end(), [&](const Write& w) { return w.key == key; }),
                  writes_.end());
    // An unknown key removed nothing, so the store is not rewritten.
    if (writes_.size() == before) return;
    save();
    debugLog()->debug("unsettled writes: {} settled", key);
}

std::optional<UnsettledWrites::Write> UnsettledWrites::of(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    // New keys are appended at the end, so the first match is the oldest.
    for (const auto& write : writes_) {
        if (write.kind == kind) return write;
    }
    return std::nullopt;
}

std::vector<UnsettledWrites::Write> UnsettledWrites::all() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

bool UnsettledWrites::isKept(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return std::any_of(writes_.begin(), writes_.end(), [&](const Write& w) { return w.key == key; });
}

void UnsettledWrites::rethrowOverKept(const std::string& key, std::exception_ptr failure) const {
    // Both conditions must hold: a settled key, or a failure other than a lost connection, passes
    // on unchanged.
    if (isKept(key) && connectionWent(failure)) {
        debugLog()->warn("unsettled writes: {} is still kept and the database does not answer", key);
        throw WriteOutcomeUnknownException(key);
    }
    std::rethrow_exception(failure);
}

}  // namespace pos
