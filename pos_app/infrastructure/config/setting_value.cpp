/*
 * Checks single setting values and builds the Japanese and English texts of the errors for those
 * that cannot be used. A reader returns the accepted value, or throws SettingValueError with the
 * setting's name, the refused value and what would be accepted. The readers do not touch the
 * environment: the caller passes in both name and text. The error constructors only assemble their
 * text and hand it to SettingError, which keeps the setting's name.
 */
#include "infrastructure/config/setting_value.h"

#include <charconv>

#include "platform/setting_file.h"

namespace pos {
namespace {

// What a message repeats of a value: enough to recognise it, never a page of it.
std::string shown(const std::string& value) {
    // Counted in bytes: a value of 81 bytes shows its first 80, then three dots.
    constexpr std::size_t kMost = 80;
    std::string text;
    // Control characters become "?" so that a line break in the value cannot split the message.
    // Bytes with the top bit set pass unchanged, which keeps UTF-8 text; where char is signed they
    // are negative and fail the first test, hence the second one.
    for (const char c : value.substr(0, kMost)) text += (c >= 0x20 && c != 0x7F) || (c & 0x80) ? c : '?';
    return value.size() > kMost ? text + "..." : text;
}

}  // namespace

SettingValueError::SettingValueError(const std::string& setting, const std::string& value,
                                     const std::string& takesJapanese, const std::string& takesEnglish)
    : SettingError(setting, "設定 " + setting + " の値「" + shown(value) + "」は使えません。" + takesJapanese +
                                "を指定してください。\n\nThe setting " + setting + " holds \"" + shown(value) +
                                "\", which the register does not understand. It takes " + takesEnglish + ".") {}

// A nonzero exposedMode selects the Japanese advice to restrict the file to its owner, zero the
// general advice to name a readable regular file. The English half states the reason in why in
// both cases.
SettingFileUnusableError::SettingFileUnusableError(const std::string& setting, const std::string& path,
                                                   const std::string& why, unsigned exposedMode)
    : SettingError(
          setting,
          "設定 " + setting + " のファイル " + path + " を使えません。" +
              (exposedMode != 0 ? "秘密を含むのに他のアカウントからも読めます（モード " + octalMode(exposedMode) +
                                      "）。所有者だけが読めるモード 0600 にしてください（chmod 600 " + path + "）。"
                                : std::string("読める通常のファイルを指定してください。")) +
              "\n\nThe file " + path + " of the setting " + setting + " " + why + ".") {}

SettingFileWithoutCertificateError::SettingFileWithoutCertificateError(const std::string& setting,
                                                                       const std::string& path)
    : SettingError(setting, "設定 " + setting + " のファイル " + path +
                                " に証明書がありません。PEM 形式の認証局の証明書を含むファイルを指定してください。" +
                                "\n\nThe file " + path + " of the setting " + setting +
                                " holds no certificate: name a PEM file of certificate authorities.") {}

// Both phrases are set into the middle of a sentence, so callers pass a noun phrase without a
// closing full stop.
SettingMissingError::SettingMissingError(const std::string& setting, const std::string& whatJapanese,
                                         const std::string& whatEnglish)
    : SettingError(setting, "設定 " + setting + " が空です。" + whatJapanese + "を設定してください。\n\nThe setting " +
                                setting + " is empty: set it to " + whatEnglish + ".") {}

long wholeNumberSetting(const char* setting, const std::string& value, long most) {
    long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Refuses an empty value and a leading sign; from_chars skips no blanks, so " 5" fails below
    // too.
    const bool digitsOnly = !value.empty() && value.front() != '-' && value.front() != '+';
    // With most at 127, "127" passes, while "0", "128", "12s" and a number too large for long all
    // throw.
    if (!digitsOnly || error != std::errc() || end != value.data() + value.size() || number < 1 || number > most) {
        const std::string range = std::to_string(most);
        throw SettingValueError(setting, value, "1 から " + range + " までの整数", "a whole number from 1 to " + range);
    }
    return number;
}

// The list for the message grows while the names are compared, so it is complete once none has
// matched. The comparison is case-sensitive.
std::string oneOfSetting(const char* setting, const std::string& value, std::initializer_list<const char*> names) {
    std::string japanese, english;
    for (const char* name : names) {
        if (value == name) return value;
        japanese += japanese.empty() ? name : std::string("、") + name;
        english += english.empty() ? name : std::string(", ") + name;
    }
    throw SettingValueError(setting, value, japanese + " のいずれか", "one of " + english);
}

std::string addressSetting(const char* setting, const std::string& value, bool folder) {
    // Index of the first character after the scheme, 8 or 7, or 0 when neither scheme starts the
    // value.
    const std::size_t hostAt = value.rfind("https://", 0) == 0 ? 8 : value.rfind("http://", 0) == 0 ? 7 : 0;
    const bool hasHost = hostAt > 0 && value.size() > hostAt && value[hostAt] != '/' && value[hostAt] != ':';
    const bool blank = value.find_first_of(" \t\r\n") != std::string::npos;
    // back() is reached only when hasHost holds, so the value is not empty there.
    if (!hasHost || blank || (folder && value.back() != '/')) {
        throw SettingValueError(setting, value,
                                folder ? "https:// で始まり / で終わるアドレス（例: https://vault.example:8200/v1/）"
                                       : "https:// で始まるアドレス",
                                folder ? "an address beginning with https:// (or http://) and ending in \"/\", "
                                         "such as https://vault.example:8200/v1/"
                                       : "an address beginning with https:// (or http://)");
    }
    return value;
}

}  // namespace pos
