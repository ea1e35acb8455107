/*
 * Keeps string settings in a JSON file whose values are encrypted one by one. The constructor gets
 * the key, then loads the file into a map that holds the values still sealed; getString opens one
 * on demand. The changing methods build a new map, write it out whole through persist and
 * replaceFile, and adopt it only after the write succeeds, so a failed write leaves memory as it
 * was. One mutex guards the map; seal, open and persist take no lock themselves.
 */
#include "platform/preferences_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <nlohmann/json.hpp>

#include "platform/file_descriptor.h"
#include "platform/setting_file.h"

namespace pos {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kIvSize = 12;
constexpr size_t kTagSize = 16;
// Marks a sealed value; open refuses text that does not start with it.
constexpr const char* kPrefix = "v1:";

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Reads errno, so call it straight after the system call that failed.
std::string systemError(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// One write may take fewer bytes than asked, so the loop goes on from where the last one stopped;
// a call interrupted by a signal is simply repeated.
void writeAll(int fd, const std::string& data, const std::filesystem::path& path) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw PreferencesError(systemError("cannot write", path));
        }
        done += static_cast<size_t>(n);
    }
}

// Writes `data` to a new 0600 file beside `path` and renames it over `path`,
// so a crash leaves either the old or the new file, never half of one.
void replaceFile(const std::filesystem::path& path, const std::string& data) {
    const std::filesystem::path temp = path.string() + ".tmp";
    ::unlink(temp.c_str());
    // With the leftover of an earlier run unlinked, O_EXCL insists on a brand-new file, so the
    // mode given here applies and an existing file or link is not written through.
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) throw PreferencesError(systemError("cannot create", temp));
    writeAll(fd.get(), data, temp);
    // The data must reach the disk before the rename does, or a crash could leave the new name on
    // an incomplete file.
    if (::fsync(fd.get()) != 0) throw PreferencesError(systemError("cannot flush", temp));
    // Closed by hand so that a failing close is reported before the old file is replaced.
    if (::close(fd.release()) != 0) throw PreferencesError(systemError("cannot close", temp));
    if (::rename(temp.c_str(), path.c_str()) != 0) throw PreferencesError(systemError("cannot replace", path));
}

// Read bounded, and only a regular file, as every file read at start: the
// store holds a few tokens and the cached configuration.
constexpr std::size_t kMaxFileBytes = std::size_t{16} * 1024 * 1024;

std::string readFile(const std::filesystem::path& path) {
    try {
        return readSettingFile(path, kMaxFileBytes);
    } catch (const SettingFileError& e) {
        throw PreferencesError(path.string() + " " + e.what());
    }
}

std::string base64(const unsigned char* data, size_t size) {
    // Four characters for every three bytes begun: 33 bytes give 44, 34 give 48. EVP_EncodeBlock
    // also writes a closing NUL, which falls on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::vector<unsigned char> unbase64(const std::string& text) {
    if (text.size() % 4 != 0) throw PreferencesError("a stored value is damaged");
    std::vector<unsigned char> out(3 * text.size() / 4);
    const int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) throw PreferencesError("a stored value is damaged");
    // DecodeBlock keeps the padding bytes; valid base64 ends in at most two "=".
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // The decoder counts three bytes for every four characters, padding included: "QQ==" gives n =
    // 3 and padding 2, which leaves the one real byte.
    const size_t size = static_cast<size_t>(n);
    if (padding > 2 || padding > size) throw PreferencesError("a stored value is damaged");
    out.resize(size - padding);
    return out;
}

// Makes the key on the first start and reads it on later ones. O_EXCL lets a single call both test
// for the file and create it, so an existing key is not overwritten.
std::vector<unsigned char> loadOrCreateKey(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() >= 0) {
        std::vector<unsigned char> key(kKeySize);
        if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
            throw PreferencesError("cannot make a key for the preferences store");
        }
        writeAll(fd.get(), std::string(key.begin(), key.end()), path);
        if (::fsync(fd.get()) != 0) throw PreferencesError(systemError("cannot flush", path));
        return key;
    }
    // EEXIST is the ordinary case of a later start; another error means the key can be neither
    // made nor read.
    if (errno != EEXIST) throw PreferencesError(systemError("cannot create", path));
    const std::string bytes = readFile(path);
    // A damaged key would seal new values that could never be opened again.
    if (bytes.size() != kKeySize) throw PreferencesError("the key file " + path.string() + " is damaged");
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

PreferencesStore::PreferencesStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) throw PreferencesError("cannot create " + folder_.string() + ": " + error.message());
    ::chmod(folder_.c_str(), 0700);
    secretKey_ = loadOrCreateKey(keyPath());
    if (std::filesystem::exists(filePath())) {
        // The last argument turns parse exceptions off; bad JSON comes back as a discarded value,
        // tested next.
        const auto parsed = nlohmann::json::parse(readFile(filePath()), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            throw PreferencesError("the preferences file " + filePath().string() + " is damaged");
        }
        for (const auto& [key, value] : parsed.items()) {
            if (!value.is_string())
                throw PreferencesError("the preferences file " + filePath().string() + " is damaged");
            // Stored without opening it, so a value that does not open fails when it is read and
            // not at start.
            sealed_[key] = value.get<std::string>();
        }
    }
}

std::filesystem::path PreferencesStore::defaultFolder() {
    // A variable that is set but empty counts as unset, for HOME below too; with neither, the
    // folder is relative to the working directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::filesystem::path(config) / "pos_register";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "pos_register";
}

// Looks only for the entry; getString may still fail on a key reported here.
bool PreferencesStore::containsKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return sealed_.count(key) > 0;
}

std::optional<std::string> PreferencesStore::getString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = sealed_.find(key);
    if (it == sealed_.end()) return std::nullopt;
    return open(key, it->second);
}

void PreferencesStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    // The file already holds it: each start saves the vault's login and the
    // configuration it read, most days the same, and each write waits on fsync.
    if (const auto stored = sealed_.find(key); stored != sealed_.end()) {
        try {
            // The plain values are compared because each sealing draws a new IV, so the same value
            // sealed twice gives different text.
            if (open(key, stored->second) == value) return;
        } catch (const PreferencesError&) {
            // A value that no longer opens is replaced below.
        }
    }
    auto next = sealed_;
    next[key] = seal(key, value);
    persist(next);
    sealed_ = std::move(next);
}

void PreferencesStore::remove(const std::vector<std::string>& keys) {
    std::lock_guard lock(mutex_);
    auto next = sealed_;
    for (const auto& key : keys) next.erase(key);
    // Erasing can only shrink the copy, so equal sizes mean that no key was present and the write
    // can be skipped.
    if (next.size() == sealed_.size()) return;
    persist(next);
    sealed_ = std::move(next);
}

void PreferencesStore::clear(const std::vector<std::string>& keep) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> next;
    for (const auto& key : keep) {
        // Kept values are carried over as sealed text without being opened; names in keep that are
        // absent or repeated do no harm.
        if (const auto found = sealed_.find(key); found != sealed_.end()) next.insert(*found);
    }
    persist(next);
    sealed_ = std::move(next);
}

// Takes the map to write as an argument because callers pass the new one before it becomes
// sealed_. They hold mutex_, which also keeps two writes from sharing the temporary file.
void PreferencesStore::persist(const std::map<std::string, std::string>& sealed) const {
    nlohmann::json file = nlohmann::json::object();
    for (const auto& [key, value] : sealed) file[key] = value;
    replaceFile(filePath(), file.dump(2));
}

// The result is the prefix plus base64 of IV, ciphertext and tag in that order. A 5-byte value
// makes 12 + 5 + 16 = 33 bytes, so 44 characters after the prefix.
std::string PreferencesStore::seal(const std::string& key, const std::string& value) const {
    unsigned char iv[kIvSize];
    // GCM loses its protection if an IV is used twice under one key, so a fresh random one is
    // drawn for every sealing.
    if (RAND_bytes(iv, sizeof iv) != 1) throw PreferencesError("cannot seal a value");
    Cipher ctx(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> out(kIvSize + value.size() + kTagSize);
    std::copy(iv, iv + kIvSize, out.begin());
    int len = 0, total = 0;
    // The key name goes in as additional authenticated data: it is not part of the output, but the
    // tag covers it. It has to be fed before the plain text.
    const auto* aad = reinterpret_cast<const unsigned char*>(key.data());
    const auto* plain = reinterpret_cast<const unsigned char*>(value.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, secretKey_.data(), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, aad, static_cast<int>(key.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data() + kIvSize, &len, plain, static_cast<int>(value.size())) != 1) {
        throw PreferencesError("cannot seal a value");
    }
    total = len;
    // The tag exists only after the final step, so the order of these two calls matters.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + kIvSize + total, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + kIvSize + value.size()) != 1) {
        throw PreferencesError("cannot seal a value");
    }
    return kPrefix + base64(out.data(), out.size());
}

// Reverses seal and throws on any mismatch, whether of format, length, key name or tag.
std::string PreferencesStore::open(const std::string& key, const std::string& sealed) const {
    if (sealed.rfind(kPrefix, 0) != 0) throw PreferencesError("the stored value of " + key + " is not sealed");
    const auto bytes = unbase64(sealed.substr(std::strlen(kPrefix)));
    // Even an empty value takes 28 bytes; with fewer, the unsigned subtraction below would wrap
    // around.
    if (bytes.size() < kIvSize + kTagSize) throw PreferencesError("the stored value of " + key + " is damaged");
    const size_t size = bytes.size() - kIvSize - kTagSize;
    std::string plain(size, '\0');
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Copied because the OpenSSL call takes a non-const pointer and bytes is const.
    std::vector<unsigned char> tag(bytes.end() - kTagSize, bytes.end());
    // The decrypted text is unverified until the final step has checked the tag, so the tag must
    // be set before it, and a failure discards plain by throwing.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, secretKey_.data(), bytes.data()) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(key.data()),
                          static_cast<int>(key.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, bytes.data() + kIvSize,
                          static_cast<int>(size)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) != 1) {
        throw PreferencesError("the stored value of " + key + " does not open");
    }
    return plain;
}

}  // namespace pos
