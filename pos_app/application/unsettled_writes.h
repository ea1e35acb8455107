#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "domain/core/database_error.h"
#include "domain/core/json.h"
#include "domain/core/write_outcome_unknown_exception.h"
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
    bool isKept(const std::string& key) const;

    // Sends `write` by `send`, kept while it is on its way: an answer, stored
    // or refused, settles it; an unknown outcome leaves it kept. A write kept
    // from an earlier send stays kept when the database does not answer this
    // one either (WriteOutcomeUnknownException).
    template <typename Send>
    auto sendKept(const Write& write, Send send) -> std::invoke_result_t<Send> {
        const bool again = isKept(write.key);
        keep(write);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Send>>) {
                send();
            } else {
                auto result = send();
                settle(write.key);
                return result;
            }
        } catch (const WriteOutcomeUnknownException&) {
            warnKept(write);
            throw;
        } catch (...) {
            if (again && connectionWent(std::current_exception())) {
                warnKept(write);
                throw WriteOutcomeUnknownException(write.key);
            }
            settle(write.key);  // told: nothing was stored
            throw;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Send>>) settle(write.key);
    }

    // Throws the failure of a press over the write of `key`, kept from an
    // earlier press (sent again, or to be settled first): while that write is
    // kept and the database does not answer, its outcome is still unknown
    // (WriteOutcomeUnknownException); any other failure as it is.
    [[noreturn]] void rethrowOverKept(const std::string& key, std::exception_ptr failure) const;

private:
    void save() const;
    static void warnKept(const Write& write);

    std::shared_ptr<PreferencesStore> store_;
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
};

}  // namespace pos
