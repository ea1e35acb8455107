#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "domain/core/json.h"
#include "platform/preferences_store.h"

namespace pos {

// The register's writes whose outcome is unknown: each with its key and what
// it wrote, until a look-up settles it. Kept in the preferences store, so a
// restart finds them; without a store (a test's page) they live as long as
// this holder. Safe to use from any thread.
class UnsettledWrites {
public:
    static constexpr const char* kPreferencesKey = "unsettled_writes";

    struct Write {
        std::string kind;  // "withdrawal", ...
        std::string key;
        Json data = Json::object();
        bool operator==(const Write&) const = default;
    };

    explicit UnsettledWrites(std::shared_ptr<PreferencesStore> store = nullptr);

    // Keeps `write`, in place of a kept write of the same key.
    void keep(const Write& write);
    // Forgets the write of `key`: it was settled.
    void settle(const std::string& key);
    // The oldest kept write of `kind`, or none.
    std::optional<Write> of(const std::string& kind) const;
    std::vector<Write> all() const;

private:
    void save() const;

    std::shared_ptr<PreferencesStore> store_;
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
};

}  // namespace pos
