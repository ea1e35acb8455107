#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos {

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The register's persistent key-value store for one user account: a JSON
// file readable by its owner alone (mode 0600) whose values are sealed with
// AES-256-GCM under a per-user key file (also 0600), so that tokens and the
// cached configuration never rest in clear text. Each value is bound to its
// key: a value moved to another key does not open.
class PreferencesStore {
public:
    // Opens (or creates) the store in `folder`; the folder is made 0700.
    explicit PreferencesStore(std::filesystem::path folder);

    // The folder under the user's configuration directory
    // ($XDG_CONFIG_HOME, else ~/.config) that the register uses.
    static std::filesystem::path defaultFolder();

    bool containsKey(const std::string& key) const;
    // None when the key is absent; fails when the stored value does not open.
    std::optional<std::string> getString(const std::string& key) const;
    // Each completes once the file is written.
    void setString(const std::string& key, const std::string& value);
    // Keys that are absent are passed over.
    void remove(const std::vector<std::string>& keys);
    // Removes every key but those of `keep`.
    void clear(const std::vector<std::string>& keep = {});

    std::filesystem::path filePath() const { return folder_ / "preferences.json"; }
    std::filesystem::path keyPath() const { return folder_ / "preferences.key"; }

private:
    void persist(const std::map<std::string, std::string>& sealed) const;
    std::string seal(const std::string& key, const std::string& value) const;
    std::string open(const std::string& key, const std::string& sealed) const;

    std::filesystem::path folder_;
    std::vector<unsigned char> secretKey_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> sealed_;  // key -> sealed value, as on disk
};

}  // namespace pos
