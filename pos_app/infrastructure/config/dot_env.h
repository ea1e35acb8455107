#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos {

class DotEnvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file holds the database password, yet other accounts may read it.
class DotEnvExposedError : public DotEnvError {
public:
    DotEnvExposedError(const std::string& text, unsigned mode) : DotEnvError(text), mode_(mode) {}
    unsigned mode() const { return mode_; }

private:
    unsigned mode_;
};

// The deployment's `.env` file: lines of KEY=VALUE. Blank lines and lines
// starting with "#" are skipped; values are kept as written (quotes included).
// A UTF-8 byte-order mark that some editors write first is skipped.
class DotEnv {
public:
    static constexpr const char* kSetting = "POS_ENV_FILE";
    // The most that is read of the file: its certificate chain and key, written
    // as byte lists, take tens of kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;

    DotEnv() = default;
    explicit DotEnv(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    // Fails, naming the file and its setting, when the file is missing,
    // unreadable, not a regular file, larger than kMaxFileBytes or holds no
    // entry; and with DotEnvExposedError when it is readable by other
    // accounts than its owner's, since it holds the database password.
    static DotEnv load(const std::string& path);
    static DotEnv parse(const std::string& text);

    // Fails with DotEnvError naming the key when the file lacks it.
    const std::string& get(const std::string& key) const;
    bool contains(const std::string& key) const { return values_.count(key) > 0; }

private:
    std::map<std::string, std::string> values_;
};

// The bytes of a certificate or key written as "[45,45,66,...]": brackets
// dropped, chunks split at ",", each read as a decimal integer, 0 when a chunk
// is not one. A number outside 0 to 255 fails with DotEnvError naming
// `setting`, the key the text came from; it never wraps into another byte.
std::vector<unsigned char> bytesFromListText(const std::string& setting, const std::string& text);

}  // namespace pos
